/*
 * Holds a staff's playing context packed into a byte array at fixed offsets, so a state is copied,
 * restored and compared as plain bytes. Small fields are bit fields read and written through
 * GetBits and SetBits, and 16-bit fields are stored low byte first. The song position takes four
 * bytes, also low byte first. Setters clamp or mask each value to its field, so an argument out of
 * range never spills into a neighbouring field. The key's masks seed the running-accidental masks,
 * which SetRunningAccidental then edits one letter at a time.
 */
#include "notation/context/staff_context_state.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "notation/items/key_data.h"

namespace kvt {

namespace {

// Byte offsets of the fields.
constexpr int kSongPos = 0;
// Several bytes are shared. Byte 7 holds beats - 1 and the dynamic-changed bit 7. Byte 8 holds the
// performance style and two flow bits. Byte 9 holds walk mode, slur state and clef octave shift.
// Byte 12 holds the ramp target and the coda bit. Byte 17 holds the grace count and clef. Byte 18
// holds the beat exponent, the first-ending bit and the tonic. Two-byte fields start at 10, 13 and
// 19 to 29.
constexpr int kChanPort = 4;
constexpr int kTranspose = 5;
constexpr int kVelocity = 6;
constexpr int kBeats = 7;
constexpr int kStyleFlags = 8;
constexpr int kWalkSlurOctave = 9;
constexpr int kRampTicks = 10;
constexpr int kRampTarget = 12;
constexpr int kLocalPass = 13;
constexpr int kMasterPass = 15;
constexpr int kMasterCount = 16;
constexpr int kGraceClef = 17;
constexpr int kExpTonic = 18;
constexpr int kKeyFlats = 19;
constexpr int kKeySharps = 21;
constexpr int kRunFlats = 23;
constexpr int kRunSharps = 25;
constexpr int kRunDoubleFlats = 27;
constexpr int kRunDoubleSharps = 29;

// The longest ramp kept; it fits the 16-bit tick field.
constexpr int kMaxRampTicks = 65534;
constexpr int kLetterMask = 0x7F;

}  // namespace

TStaffContextState::TStaffContextState() {
  // Zeroed first because Reset reads the channel-port byte and the dynamic-changed bit before it
  // clears, so a new state starts with both at 0.
  std::memset(bytes, 0, sizeof bytes);
  Reset();
}

// Clears every field except the channel-port byte and the dynamic-changed flag, then sets the
// defaults: velocity 110, four beats with exponent 2, performance style none, both repeat passes
// 1, master count 2, and tonic value 4 with empty key masks.
void TStaffContextState::Reset() {
  const uint8_t chanPort = bytes[kChanPort];
  const bool dynamicChanged = IsDynamicChanged();
  std::memset(bytes, 0, sizeof bytes);
  bytes[kChanPort] = chanPort;
  SetDynamicChanged(dynamicChanged);
  SetNoteVelocity(110);
  SetTimeSig(4, 2);
  SetPerfStyle(kPerfStyleNone);
  SetLocalRepeatPass(1);
  SetMasterRepeatPass(1);
  SetMasterRepeatCount(2);
  SetBits(kExpTonic, 4, 4, 2);  // tonic C
}

// Example: byte 0xB6 with shift 4 and width 2 gives (0xB6 >> 4) & 3 = 3.
unsigned TStaffContextState::GetBits(int byte, int shift, int width) const {
  return (bytes[byte] >> shift) & ((1u << width) - 1);
}

void TStaffContextState::SetBits(int byte, int shift, int width, unsigned value) {
  const unsigned mask = ((1u << width) - 1) << shift;
  // Bits of value above width are dropped, so width 2 with value 5 stores 1; the byte's other bits
  // stay.
  bytes[byte] = static_cast<uint8_t>((bytes[byte] & ~mask) | ((value << shift) & mask));
}

int TStaffContextState::GetSignedBits(int byte, int shift, int width) const {
  const int value = static_cast<int>(GetBits(byte, shift, width));
  const int sign = 1 << (width - 1);
  // Two's complement in width bits: a 4-bit 12 reads as 12 - 16 = -4, so a 4-bit field spans
  // -8..7.
  return value >= sign ? value - (1 << width) : value;
}

unsigned TStaffContextState::GetU16(int byte) const {
  return bytes[byte] | (static_cast<unsigned>(bytes[byte + 1]) << 8);
}

void TStaffContextState::SetU16(int byte, unsigned value) {
  bytes[byte] = static_cast<uint8_t>(value & 0xFF);
  bytes[byte + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

bool operator==(const TStaffContextState& a, const TStaffContextState& b) {
  // Compares every byte, so states are equal only when they match bit for bit.
  return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
}

// --- song position ---

int32_t TStaffContextState::GetSongPosition() const {
  uint32_t value = 0;
  // Assembles the bytes from high to low, so bytes 10 00 00 00 (hex) read as 16.
  for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[kSongPos + i];
  return static_cast<int32_t>(value);
}

void TStaffContextState::SetSongPosition(int32_t ticks) {
  const uint32_t value = static_cast<uint32_t>(ticks);
  for (int i = 0; i < 4; ++i) bytes[kSongPos + i] = static_cast<uint8_t>(value >> (8 * i));
}

void TStaffContextState::StepVelocityRamp(int32_t ticks) {
  // Moves the velocity a linear share of the way to the target. For example, velocity 60, target
  // 100, 80 ticks left and 20 passed give fraction 0.25, change 10, velocity 70 and 60 ticks left.
  // Passing at least the remaining ticks reaches the target, and the change is truncated toward
  // zero.
  const int remaining = GetVelocityRampTicks();
  if (remaining == 0 || ticks <= 0) return;
  const int velocity = GetNoteVelocity();
  const int target = GetVelocityRampTarget();
  if (velocity == target) {
    SetU16(kRampTicks, 0);
    return;
  }
  const int step = std::min<int32_t>(ticks, remaining);
  const float fraction = static_cast<float>(step) / static_cast<float>(remaining);
  const int change = static_cast<int>(static_cast<float>(target - velocity) * fraction);
  SetNoteVelocity(velocity + change);
  SetU16(kRampTicks, static_cast<unsigned>(remaining - step));
}

void TStaffContextState::AdvanceSongPosition(int32_t ticks) {
  // A zero or negative advance leaves the ramp as it is.
  StepVelocityRamp(ticks);
  // A very long walk stops at the largest position instead of wrapping to a negative one.
  const int64_t sum = static_cast<int64_t>(GetSongPosition()) + ticks;
  SetSongPosition(static_cast<int32_t>(std::clamp<int64_t>(
      sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
}

// --- MIDI ---

int TStaffContextState::GetChannel() const { return static_cast<int>(GetBits(kChanPort, 0, 4)); }
// Channel is the low nibble and port the high nibble of one byte; each is masked to four bits, so
// 16 stores 0.
void TStaffContextState::SetChannel(int channel) {
  SetBits(kChanPort, 0, 4, static_cast<unsigned>(channel));
}
int TStaffContextState::GetPort() const { return static_cast<int>(GetBits(kChanPort, 4, 4)); }
void TStaffContextState::SetPort(int port) { SetBits(kChanPort, 4, 4, static_cast<unsigned>(port)); }

int TStaffContextState::GetTransposition() const { return static_cast<int8_t>(bytes[kTranspose]); }
// Stored as a signed byte; semitones outside -128..127 are clamped.
void TStaffContextState::SetTransposition(int semitones) {
  bytes[kTranspose] = static_cast<uint8_t>(static_cast<int8_t>(std::clamp(semitones, -128, 127)));
}

int TStaffContextState::GetNoteVelocity() const { return bytes[kVelocity]; }
void TStaffContextState::SetNoteVelocity(int velocity) {
  bytes[kVelocity] = static_cast<uint8_t>(std::clamp(velocity, 0, 127));
}

// --- velocity ramp and dynamics ---

void TStaffContextState::StartVelocityRamp(int current, int target, int ticks) {
  // Equal current and target start no ramp (0 ticks), and StepVelocityRamp returns at once on 0
  // ticks. Ticks are clamped to 0..65534 and the target to 0..127.
  const int clampedTarget = std::clamp(target, 0, 127);
  SetBits(kRampTarget, 0, 7, static_cast<unsigned>(clampedTarget));
  const int remaining = current == target ? 0 : std::clamp(ticks, 0, kMaxRampTicks);
  SetU16(kRampTicks, static_cast<unsigned>(remaining));
}

int TStaffContextState::GetVelocityRampTicks() const { return static_cast<int>(GetU16(kRampTicks)); }
int TStaffContextState::GetVelocityRampTarget() const {
  return static_cast<int>(GetBits(kRampTarget, 0, 7));
}

void TStaffContextState::MarkDynamicChanged() {
  // A new dynamic ends any ramp in progress.
  SetU16(kRampTicks, 0);
  SetDynamicChanged(true);
}

void TStaffContextState::SetDynamicChanged(bool flag) { SetBits(kBeats, 7, 1, flag ? 1 : 0); }
bool TStaffContextState::IsDynamicChanged() const { return GetBits(kBeats, 7, 1) != 0; }

// --- time signature ---

int TStaffContextState::GetTimeSigBeats() const { return static_cast<int>(GetBits(kBeats, 0, 7)) + 1; }
int TStaffContextState::GetTimeSigBeatExponent() const {
  return static_cast<int>(GetBits(kExpTonic, 0, 3));
}

void TStaffContextState::SetTimeSig(int beats, int exponent) {
  // Beats are kept as beats - 1 in seven bits, so 1..128 fit; 6/8 stores 5 with exponent 3.
  SetBits(kBeats, 0, 7, static_cast<unsigned>(std::clamp(beats, 1, 128) - 1));
  SetBits(kExpTonic, 0, 3, static_cast<unsigned>(std::clamp(exponent, 0, 7)));
}

int TStaffContextState::GetBeatValue() const { return 1 << GetTimeSigBeatExponent(); }

int TStaffContextState::GetBarLength() const {
  // Beats times 768 >> exponent: three beats of exponent 2 give 3 * 192 = 576.
  return std::max(GetTimeSigBeats(), 1) * (768 >> GetTimeSigBeatExponent());
}

// --- performance style ---

int TStaffContextState::GetPerfStyle() const { return GetSignedBits(kStyleFlags, 0, 6); }
// Six signed bits, so styles outside -32..31 are clamped.
void TStaffContextState::SetPerfStyle(int style) {
  SetBits(kStyleFlags, 0, 6, static_cast<unsigned>(std::clamp(style, -32, 31)));
}

// --- walk mode ---

int TStaffContextState::GetWalkMode() const { return static_cast<int>(GetBits(kWalkSlurOctave, 0, 4)); }
void TStaffContextState::SetWalkMode(int mode) {
  SetBits(kWalkSlurOctave, 0, 4, static_cast<unsigned>(mode));
}
bool TStaffContextState::IsWalkModeSet() const { return GetWalkMode() != 0; }
// Walk mode 1 is the audit walk and 2 the linear walk; 0 means none is set.
void TStaffContextState::SetAuditWalkMode() { SetWalkMode(1); }
void TStaffContextState::SetLinearWalkMode() { SetWalkMode(2); }
bool TStaffContextState::IsLinearWalk() const { return GetWalkMode() == 2; }

// --- slur state ---

bool TStaffContextState::HasSlurState() const { return GetBits(kWalkSlurOctave, 4, 2) != 0; }
bool TStaffContextState::IsSlurBit5() const { return GetBits(kWalkSlurOctave, 5, 1) != 0; }
void TStaffContextState::SetSlurState(int bit5) {
  // Bit 4 marks that a slur state is set and bit 5 carries the flag: an argument of 1 stores both
  // bits, any other value only bit 4.
  SetBits(kWalkSlurOctave, 4, 2, bit5 == 1 ? 3u : 1u);
}
void TStaffContextState::ClearSlurState() { SetBits(kWalkSlurOctave, 4, 2, 0); }

// --- clef ---

int TStaffContextState::GetClef() const { return static_cast<int>(GetBits(kGraceClef, 4, 4)); }
int TStaffContextState::GetClefOctaveShift() const {
  return static_cast<int>(GetBits(kWalkSlurOctave, 6, 2));
}
void TStaffContextState::SetClef(int clef, int octaveShift) {
  SetBits(kGraceClef, 4, 4, static_cast<unsigned>(std::clamp(clef, 0, 15)));
  SetBits(kWalkSlurOctave, 6, 2, static_cast<unsigned>(std::clamp(octaveShift, 0, 3)));
}

int TStaffContextState::GetClefBase(int clef) {
  switch (clef) {
    case kClefTreble:
      return 29;
    case kClefAlto:
      return 23;
    case kClefTenor:
      return 21;
    default:
      return 17;  // bass, drum
  }
}

int TStaffContextState::GetLetterAt(int staffPos) const {
  // Counts letter steps from the clef's base down to staffPos and folds them into 0..6, negative
  // counts included: base 29 and position 31 give -2, which folds to 5. The 64-bit difference
  // keeps extreme positions from overflowing.
  const int64_t steps = static_cast<int64_t>(GetClefBase(GetClef())) - staffPos;
  return static_cast<int>(((steps % 7) + 7) % 7);
}

// --- repeats ---

int TStaffContextState::GetLocalRepeatPass() const { return static_cast<int16_t>(GetU16(kLocalPass)); }
void TStaffContextState::SetLocalRepeatPass(int pass) {
  // Signed 16 bits across two bytes; NextLocalRepeatPass stops at 32767 and NextMasterRepeatPass
  // at 127.
  SetU16(kLocalPass, static_cast<uint16_t>(static_cast<int16_t>(std::clamp(pass, -32768, 32767))));
}
void TStaffContextState::NextLocalRepeatPass() {
  SetLocalRepeatPass(std::min(GetLocalRepeatPass() + 1, 32767));
}

int TStaffContextState::GetMasterRepeatPass() const { return static_cast<int8_t>(bytes[kMasterPass]); }
void TStaffContextState::SetMasterRepeatPass(int pass) {
  bytes[kMasterPass] = static_cast<uint8_t>(static_cast<int8_t>(std::clamp(pass, -128, 127)));
}
void TStaffContextState::NextMasterRepeatPass() {
  SetMasterRepeatPass(std::min(GetMasterRepeatPass() + 1, 127));
}

int TStaffContextState::GetMasterRepeatCount() const { return bytes[kMasterCount]; }
void TStaffContextState::SetMasterRepeatCount(int count) {
  bytes[kMasterCount] = static_cast<uint8_t>(std::clamp(count, 0, 255));
}

int TStaffContextState::GetRepeatPass() const {
  // The larger of the two passes: local 1 and master 3 give 3.
  return std::max(GetLocalRepeatPass(), GetMasterRepeatPass());
}

// --- flow ---

void TStaffContextState::SetFlowJumped() { SetBits(kStyleFlags, 6, 2, 3); }
void TStaffContextState::EnterCoda() {
  // Sets the coda bit and clears style bit 6, so RepeatsActive holds again. Bit 7, set along with
  // bit 6 by SetFlowJumped, stays, so HasFlowJumped remains true in the coda.
  SetBits(kRampTarget, 7, 1, 1);
  SetBits(kStyleFlags, 6, 1, 0);
}
bool TStaffContextState::HasFlowJumped() const { return GetBits(kStyleFlags, 7, 1) != 0; }
bool TStaffContextState::IsInCoda() const { return GetBits(kRampTarget, 7, 1) != 0; }
bool TStaffContextState::RepeatsActive() const { return GetBits(kStyleFlags, 6, 1) == 0; }
void TStaffContextState::SetFirstEndingSeen(bool flag) { SetBits(kExpTonic, 3, 1, flag ? 1 : 0); }
bool TStaffContextState::IsFirstEndingSeen() const { return GetBits(kExpTonic, 3, 1) != 0; }

// --- grace count ---

int TStaffContextState::GetGraceCount() const { return static_cast<int>(GetBits(kGraceClef, 0, 4)); }
void TStaffContextState::IncGraceCount() {
  // A long run of grace notes stays counted as many rather than wrapping to none.
  SetBits(kGraceClef, 0, 4, static_cast<unsigned>(std::min(GetGraceCount() + 1, 15)));
}
void TStaffContextState::ClearGraceCount() { SetBits(kGraceClef, 0, 4, 0); }

// --- key ---

void TStaffContextState::SetKey(int flatsMask, int sharpsMask, int tonic) {
  // The masks keep seven bits, the tonic is clamped to the signed four-bit range, and the running
  // accidentals restart from the new key.
  SetU16(kKeyFlats, static_cast<unsigned>(flatsMask) & kLetterMask);
  SetU16(kKeySharps, static_cast<unsigned>(sharpsMask) & kLetterMask);
  SetBits(kExpTonic, 4, 4, static_cast<unsigned>(std::clamp(tonic, -8, 7)));
  ResetRunningKey();
}

int TStaffContextState::GetKeyFlatsMask() const { return static_cast<int>(GetU16(kKeyFlats)); }
int TStaffContextState::GetKeySharpsMask() const { return static_cast<int>(GetU16(kKeySharps)); }
int TStaffContextState::GetKeyTonic() const { return GetSignedBits(kExpTonic, 4, 4); }

int TStaffContextState::GetKeySigCount() const {
  const int sharps = TKeyData::SharpCount(GetU16(kKeySharps));
  const int flats = TKeyData::FlatCount(GetU16(kKeyFlats));
  // More flats than sharps gives a negative count, and a tie goes to the sharps: two sharps give
  // 2, three flats give -3.
  return flats > sharps ? -flats : sharps;
}

int TStaffContextState::GetKeyAccidental(int letter) const {
  if (!TKeyData::IsLetter(letter)) return kAccNatural;
  const unsigned bit = 1u << letter;
  if (GetU16(kKeySharps) & bit) return kAccSharp;
  if (GetU16(kKeyFlats) & bit) return kAccFlat;
  return kAccNatural;
}

void TStaffContextState::ResetRunningKey() {
  SetU16(kRunFlats, GetU16(kKeyFlats));
  SetU16(kRunSharps, GetU16(kKeySharps));
  // The double masks start empty, since a key sets only single sharps and flats.
  SetU16(kRunDoubleFlats, 0);
  SetU16(kRunDoubleSharps, 0);
}

// --- running accidentals ---

int TStaffContextState::GetRunningAccidental(int letter) const {
  if (!TKeyData::IsLetter(letter)) return kAccNatural;
  const unsigned bit = 1u << letter;
  // Checked in the order sharp, flat, double sharp, double flat; the order matters only for a
  // letter left in two masks by a key.
  if (GetU16(kRunSharps) & bit) return kAccSharp;
  if (GetU16(kRunFlats) & bit) return kAccFlat;
  if (GetU16(kRunDoubleSharps) & bit) return kAccDoubleSharp;
  if (GetU16(kRunDoubleFlats) & bit) return kAccDoubleFlat;
  return kAccNatural;
}

void TStaffContextState::SetRunningAccidental(int letter, int code) {
  if (!TKeyData::IsLetter(letter)) return;
  int field;
  // Natural selects no mask, so the loop clears the letter from all four; an unknown code changes
  // nothing.
  switch (code) {
    case kAccSharp:
      field = kRunSharps;
      break;
    case kAccFlat:
      field = kRunFlats;
      break;
    case kAccDoubleSharp:
      field = kRunDoubleSharps;
      break;
    case kAccDoubleFlat:
      field = kRunDoubleFlats;
      break;
    case kAccNatural:
      field = -1;
      break;
    default:
      return;
  }
  const unsigned bit = 1u << letter;
  for (int f : {kRunFlats, kRunSharps, kRunDoubleFlats, kRunDoubleSharps})
    SetU16(f, f == field ? (GetU16(f) | bit) : (GetU16(f) & ~bit));
}

int TStaffContextState::GetRunningFlatsMask() const { return static_cast<int>(GetU16(kRunFlats)); }
int TStaffContextState::GetRunningSharpsMask() const { return static_cast<int>(GetU16(kRunSharps)); }
int TStaffContextState::GetRunningDoubleFlatsMask() const {
  return static_cast<int>(GetU16(kRunDoubleFlats));
}
int TStaffContextState::GetRunningDoubleSharpsMask() const {
  return static_cast<int>(GetU16(kRunDoubleSharps));
}

}  // namespace kvt
