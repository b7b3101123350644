/*
 * Owns the program's MIDI stack: clock, timer, UI post, device catalog, the one TMidiManager, the
 * score player, the play buffer and the recording data. It runs playback, recording and live note
 * entry through them. Play is CompilePlay, which fills the buffer, then StartPlay, which hands the
 * buffer to the manager. While playing, OnPlayTimer and OnSequencerMessage follow the position and
 * the recording, and HaltPlay ends it all. `playing` (the document) marks play in progress.
 * `liveHeld` counts sounding live notes, so that ports opened only for play stay open under held
 * keys. TShellMidiPortChoices gives the options dialog the same manager and catalog.
 */
#include "app/shell/shell_playback.h"

#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/shell/app_options.h"
#include "midi/devices/midi_manager.h"
#include "midi/import/import_data.h"
#include "midi/play/score_midi_player.h"
#include "notation/midi_events/midi_file_buf.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "platform/midi/posix_midi_timer.h"
#include "platform/midi/steady_midi_clock.h"
#include "platform/midi/system_midi_catalog.h"
#include "platform/qt_midi_ui_post.h"
#include "tools/message_box_service.h"

namespace kvt {

namespace {

// Segments of the play buffer, as the application holds it.
constexpr int kPlayBufferSegments = 16;
// Quick presses of Stop are at most this far apart.
constexpr int64_t kStopPressGapMs = 1500;

}  // namespace

TShellPlayback::TShellPlayback(TSysInfo& settings, TAlertLog& alerts, const TAppOptions& options,
                               std::unique_ptr<TMidiDeviceCatalog> devices)
    : settings(settings),
      alerts(alerts),
      options(options),
      clock(std::make_unique<TSteadyMidiClock>()),
      timer(std::make_unique<TPosixMidiTimer>()),
      post(std::make_unique<TQtMidiUiPost>()),
      catalog(std::move(devices)),
      player(std::make_unique<TScoreMidiPlayer>()),
      buffer(std::make_unique<TMidiFileBuf>(kPlayBufferSegments)),
      recording(std::make_unique<TKVTImportData>(&settings)) {
  // With no catalog given, the system catalog is made, and a raw pointer to it is kept for its WAV
  // output.
  if (!catalog) {
    auto system = std::make_unique<TSystemMidiCatalog>(*clock);
    // A non-empty KVT_SYNTH_WAV makes the built-in synthesizer render into that file.
    if (const char* wav = std::getenv("KVT_SYNTH_WAV"); wav != nullptr && *wav != '\0')
      system->RenderSynthInto(wav);
    systemCatalog = system.get();
    catalog = std::move(system);
  }
  // Made last, because it holds the catalog, clock, timer and post made above.
  manager = std::make_unique<TMidiManager>(*catalog, settings, alerts, *clock, *timer, *post);
  manager->LoadSettings();
}

// Play stops and the ports close before the devices, the post, the timer and the clock go.
TShellPlayback::~TShellPlayback() {
  // The current WAV take is ended while the manager still exists.
  if (TSynthWavOut* wav = systemCatalog != nullptr ? systemCatalog->GetWavOut() : nullptr)
    wav->EndTake();
  manager.reset();
}

void TShellPlayback::InstallPlaybackService(TServices& services) {
  services.playback = this;
  // The player asks the services where play stands and shows their wait cursor.
  player = std::make_unique<TScoreMidiPlayer>(services);
}

// Option value 1 means the ports are open only while playing.
bool TShellPlayback::PortsOnlyWhilePlaying() const { return options.Get(kOptMidiPortUsage) == 1; }

void TShellPlayback::OpenPortsAtStart() {
  if (!PortsOnlyWhilePlaying()) manager->SetPortsOpen(true);
}

void TShellPlayback::ApplicationActiveChanged(bool active) {
  // Only value 0 follows the application's activation. Leaving the application halts play and
  // closes the ports; coming back reopens them and offers the MIDI options page when a port
  // failed.
  if (options.Get(kOptMidiPortUsage) != 0) return;
  if (!active) {
    HaltPlay();
    manager->SetPortsOpen(false);
    return;
  }
  manager->SetPortsOpen(true);
  if ((manager->GetFailedPortMask() != 0 || manager->InPortFailed()) && frame != nullptr) {
    if (frame->MessageBox(MB_YESNO | MB_ICONQUESTION, "Midi Device Warning",
                          "One or more of your selected MIDI devices are failing to open.\n\n"
                          "Would you like to go to the MIDI options tab to investigate?") == IDYES)
      frame->ShowOptions(TOptionsPage::kMidiDevices);
  }
}

bool TShellPlayback::HasPlayDevices() {
  manager->LoadSettings();
  // With no port configured, port 0 plays on the built-in synthesizer.
  return !catalog->GetOutputNames().empty();
}

// inputFailed is set only when recording; the result is false when any output port failed to open.
bool TShellPlayback::OpenPlayDevices(bool record, bool& inputFailed) {
  manager->SetPortsOpen(true);
  const bool outputFailed = manager->GetFailedPortMask() != 0;
  inputFailed = record && manager->InPortFailed();
  return !outputFailed;
}

bool TShellPlayback::HasRecordSource() {
  manager->LoadSettings();
  return !manager->GetInPortName().empty();
}

bool TShellPlayback::RecordPlayedNote(uint32_t shortMsg) {
  // Notes are recorded only while a document plays.
  return playing != nullptr && manager->RecordPlayedNote(shortMsg);
}

bool TShellPlayback::CompilePlay(TMusicScore& score, int32_t startTick, int soloStaff) {
  // Staff play mutes every other staff for the compilation only.
  std::vector<bool> muted;
  // A negative soloStaff compiles every staff as it stands. Example: 3 staves, solo 1 mutes staves
  // 0 and 2 for the build only, and their earlier mute states come back right after.
  if (soloStaff >= 0) {
    for (int i = 0; i < score.GetStaffCount(); ++i) {
      TMusicStaff* staff = score.GetStaff(i);
      muted.push_back(staff->IsMuted());
      staff->SetMuted(i != soloStaff);
    }
  }
  player->SetScore(&score);
  player->BuildPlayBuffer(*buffer);
  for (size_t i = 0; i < muted.size(); ++i) score.GetStaff(static_cast<int>(i))->SetMuted(muted[i]);
  // Converts the start tick to milliseconds through the buffer; tick 0 gives 0.
  startMs = startTick > 0 ? buffer->GetPlayLength(static_cast<uint32_t>(startTick)) : 0;
  return !buffer->GetOverflow();
}

bool TShellPlayback::StartPlay(TScoreDocument& document, int32_t startTick, bool record) {
  // Set first, so the HaltPlay on a failed start below has a document to stop; HaltPlay does
  // nothing while this is null.
  playing = &document;
  if (record) {
    // Each recording starts with fresh import data.
    recording = std::make_unique<TKVTImportData>(&settings);
    recording->Reset(1);
    manager->StartRecording();
  }
  if (TSynthWavOut* wav = systemCatalog != nullptr ? systemCatalog->GetWavOut() : nullptr)
    wav->BeginTake();
  manager->SetStartCountdown(
      static_cast<uint16_t>(std::clamp(options.Get(kOptPlayDelay), 0, 60) * 1000));
  sounding.Rewind();
  if (frame != nullptr) frame->StartPlayTimer();
  if (!manager->PlayBuffer(this, *buffer, startTick)) {
    HaltPlay();
    return false;
  }
  NotifyStateChanged();
  return true;
}

int TShellPlayback::PlayedItem(const TMusicScore& score, int staffIndex) const {
  // -1 unless play is on, the player holds this very score and the staff index is within its
  // range.
  if (playing == nullptr || player->GetScore() != &score || staffIndex < 0 ||
      staffIndex >= player->GetIndexCount())
    return -1;
  return player->GetStaffPlayPos(staffIndex).index;
}

bool TShellPlayback::ChasesPlay() const { return options.Get(kOptChasePlayingNotes) != 0; }

bool TShellPlayback::IsRecording() const { return playing != nullptr && manager->IsRecording(); }

int32_t TShellPlayback::GetPlayTick() const { return manager->GetPlayTick(); }

int64_t TShellPlayback::GetSongTimeMs() const { return manager->GetSongTimeMs(); }

bool TShellPlayback::IsPlaying() const { return manager->IsPlaying(); }

bool TShellPlayback::IsPaused() const { return manager->IsPaused(); }

void TShellPlayback::TogglePause() {
  if (!manager->IsPlaying()) return;
  manager->TogglePause();
  NotifyStateChanged();
}

TKVTImportData* TShellPlayback::RecordingData() {
  const TSMFTrackData* take = recording->GetTrack(0);
  // Null when there is no track or the take holds no events.
  return take != nullptr && !take->GetEvents().IsEmpty() ? recording.get() : nullptr;
}

void TShellPlayback::DrainRecording() {
  if (TSMFTrackData* take = recording->GetTrack(0)) {
    manager->DrainRecording(take->GetEvents());
    take->SetEndTime(take->GetEvents().GetLastTime());
  }
}

// The order matters. The recording state is read before Stop, and the recording is drained before
// StopRecording so queued events land in the take. `playing` is cleared before the view follows
// the stopped document. The ports close only under option 1 with no live notes held.
// RecordingEnded is called only for a non-empty take.
void TShellPlayback::HaltPlay() {
  if (playing == nullptr) return;
  const bool wasRecording = manager->IsRecording();
  if (frame != nullptr) frame->RestoreIdleTimer();
  if (wasRecording) {
    DrainRecording();
    manager->StopRecording();
  }
  manager->Stop();
  if (frame != nullptr) frame->ShowStatus("Initiating halt procedures for MIDI play");
  if (TSynthWavOut* wav = systemCatalog != nullptr ? systemCatalog->GetWavOut() : nullptr)
    wav->EndTake();
  TScoreDocument* stopped = playing;
  playing = nullptr;
  sounding.Rewind();
  if (frame != nullptr) frame->FollowPlay(*stopped, true);
  if (PortsOnlyWhilePlaying() && liveHeld == 0) manager->SetPortsOpen(false);
  if (frame != nullptr) frame->ShowStatus("");
  NotifyStateChanged();
  if (wasRecording && RecordingData() != nullptr && frame != nullptr)
    frame->RecordingEnded(*stopped);
}

void TShellPlayback::CmStop(int64_t nowMs) {
  if (playing != nullptr) {
    HaltPlay();
    lastStopPress = nowMs;
    return;
  }
  // A press counts as quick when it is within 1500 ms of the one before. Example: presses while
  // stopped at 0, 1000 and 2000 ms count 1, 2 and 3, and the third asks about a reset.
  stopPresses = nowMs - lastStopPress > kStopPressGapMs ? 1 : stopPresses + 1;
  lastStopPress = nowMs;
  if (stopPresses < 3 || frame == nullptr) return;
  // The count goes back to 1, so the next question takes two more quick presses.
  stopPresses = 1;
  const int answer =
      frame->MessageBox(MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, "MIDI Reset",
                        "Do you want to send a full reset for all notes on all channels?");
  if (answer == IDCANCEL) return;
  frame->ShowStatus("Performing MIDI reset...");
  manager->SetPortsOpen(true);
  // Yes sends the full reset, No the lighter one, and Cancel returned above; the ports then close
  // again by the same rule as in HaltPlay.
  manager->ResetControllers(answer == IDYES);
  if (PortsOnlyWhilePlaying() && liveHeld == 0) manager->SetPortsOpen(false);
  frame->ShowStatus("");
}

void TShellPlayback::OnSequencerMessage(int message) {
  if (playing == nullptr) return;
  // The manager queues the next segment; it answers false once the data has ended.
  if (!manager->AnswerSeqMessage(message) && message == kSeqEndOfData) HaltPlay();
}

void TShellPlayback::FollowKeys() {
  if (playing != nullptr) sounding.Advance(*buffer, static_cast<uint32_t>(manager->GetPlayTick()));
}

void TShellPlayback::OnPlayTimer() {
  if (playing == nullptr) return;
  // A sequencer that stopped without saying so leaves nothing playing.
  if (!manager->IsPlaying()) {
    HaltPlay();
    return;
  }
  // Keeps the take filled while recording, so HaltPlay drains only what is left.
  if (manager->IsRecording()) DrainRecording();
  player->FollowPlayPosition();
  FollowKeys();
  if (frame != nullptr) frame->FollowPlay(*playing, false);
  NotifyPositionMoved();
}

TPlayState TShellPlayback::State() const {
  if (playing == nullptr) return TPlayState::kStopped;
  if (manager->IsRecording()) return TPlayState::kRecording;
  return manager->IsPaused() ? TPlayState::kPaused : TPlayState::kPlaying;
}

int64_t TShellPlayback::PlayTimeMs() const {
  if (playing == nullptr) return 0;
  // Before the sequencer's first step the position is the start.
  return std::max(manager->GetSongTimeMs(), startMs);
}

int64_t TShellPlayback::PlayLengthMs() const {
  return playing != nullptr ? player->GetPlayLengthMs() : 0;
}

int TShellPlayback::CountdownSeconds() const {
  return playing != nullptr ? manager->GetCountdownSeconds() : 0;
}

bool TShellPlayback::SeekToMs(int64_t ms) {
  if (playing == nullptr || buffer->IsEmpty()) return false;
  // The last tick whose time is not past ms (the buffer's times grow with the ticks).
  uint32_t low = 0, high = buffer->GetLastTime();
  // Finds the last tick whose time is at most ms. The upper midpoint makes each step shrink the
  // range: with low 4 and high 5, a lower midpoint of 4 would loop forever. When even tick 0 is
  // past ms, low stays 0.
  while (low < high) {
    const uint32_t middle = low + (high - low + 1) / 2;
    if (buffer->GetPlayLength(middle) <= ms)
      low = middle;
    else
      high = middle - 1;
  }
  // The sequencer moves only while paused.
  const bool wasPaused = manager->IsPaused();
  // Pausing is toggled around Reposition and put back afterwards, so a running play keeps running.
  if (!wasPaused) manager->TogglePause();
  const bool moved = manager->Reposition(static_cast<int32_t>(low));
  if (!wasPaused) manager->TogglePause();
  if (!moved) return false;
  // The play time counts from here now, also when that is before where play started.
  startMs = low > 0 ? buffer->GetPlayLength(low) : 0;
  sounding.Rewind();
  // The sounding notes are rebuilt from the start up to the new tick.
  sounding.Advance(*buffer, low);
  NotifyPositionMoved();
  return true;
}

bool TShellPlayback::EnsurePortsForLive() {
  // Opens the ports if they are closed and reports whether they are open now.
  if (!manager->ArePortsOpen()) manager->SetPortsOpen(true);
  return manager->ArePortsOpen();
}

void TShellPlayback::SendChannelMessage(int device, int channel, int command, int data1,
                                        int data2) {
  manager->SendShortMsg(TMidiMsg::Channel(command, device, channel, data1, data2));
}

void TShellPlayback::NoteOn(int device, int channel, int key, int velocity) {
  // A velocity of 0 is refused along with values out of range; a refused note changes no counts
  // and sends nothing.
  if (device < 0 || device > 15 || channel < 0 || channel > 15 || key < 0 || key > 127 ||
      velocity < 1 || velocity > 127 || !EnsurePortsForLive())
    return;
  ++liveHeld;
  // One counter per device, channel and key. Example: device 1, channel 2, key 60 gives (16 + 2) ×
  // 128 + 60 = 2364; the largest index is 32767.
  ++liveKeys[static_cast<size_t>((device * 16 + channel) * 128 + key)];
  SendChannelMessage(device, channel, kMidiNoteOn, key, velocity);
}

void TShellPlayback::NoteOff(int device, int channel, int key) {
  if (device < 0 || device > 15 || channel < 0 || channel > 15 || key < 0 || key > 127) return;
  // Only a key turned on here is turned off: one that playback holds keeps sounding.
  int& held = liveKeys[static_cast<size_t>((device * 16 + channel) * 128 + key)];
  if (held == 0) return;
  --held;
  SendChannelMessage(device, channel, kMidiNoteOff, key, 0);
  --liveHeld;
  // The last live note off, with nothing playing and option 1 set, closes the ports again.
  if (liveHeld == 0 && playing == nullptr && PortsOnlyWhilePlaying()) manager->SetPortsOpen(false);
}

void TShellPlayback::SetEnteredNotePatch(int device, int channel,
                                         const TInstrumentDef& instrument) {
  if (device < 0 || device > 15 || channel < 0 || channel > 15 || !instrument.HasPatch() ||
      !EnsurePortsForLive())
    return;
  if (instrument.HasBank()) {
    // Bank select, controller 0 with the MSB and controller 32 with the LSB, goes before the
    // program change, as MIDI requires.
    SendChannelMessage(device, channel, kMidiControlChange, 0, instrument.GetBankMSB());
    SendChannelMessage(device, channel, kMidiControlChange, 32, instrument.GetBankLSB());
  }
  SendChannelMessage(device, channel, kMidiProgramChange, instrument.GetPatch(), 0);
  // No note holds the ports here, so under option 1 they close again at once when nothing plays.
  if (liveHeld == 0 && playing == nullptr && PortsOnlyWhilePlaying()) manager->SetPortsOpen(false);
}

void TShellPlayback::PlayEnteredNote(int device, int channel, int key, int velocity,
                                     int milliseconds) {
  const int held = liveHeld;
  NoteOn(device, channel, key, velocity);
  // An unchanged count means NoteOn refused the note, so no note-off is scheduled.
  if (liveHeld == held) return;
  // The note ends by itself; a playback that has gone by then sends nothing.
  QTimer::singleShot(std::max(milliseconds, 0),
                     [this, weak = std::weak_ptr<int>(alive), device, channel, key] {
                       if (!weak.expired()) NoteOff(device, channel, key);
                     });
}

// --- the options dialog's device choices

TShellMidiPortChoices::TShellMidiPortChoices(TShellPlayback& playback)
    : playback(playback), wasOpen(playback.manager->ArePortsOpen()) {}

std::vector<std::string> TShellMidiPortChoices::OutputDevices() const {
  return playback.catalog->GetOutputNames();
}

std::vector<std::string> TShellMidiPortChoices::UsedOutputs() const {
  return playback.manager->GetPlayingOutputNames();
}

void TShellMidiPortChoices::ClosePorts() {
  // Records whether the ports were open, so ReopenPorts opens them only if they were.
  wasOpen = playback.manager->ArePortsOpen();
  playback.HaltPlay();
  playback.manager->SetPortsOpen(false);
}

void TShellMidiPortChoices::ReopenPorts(const std::vector<std::string>& used) {
  TMidiManager& manager = *playback.manager;
  manager.SetOutPortNames(used);
  manager.SaveSettings();
  // The new output names are saved before the ports open again as they were.
  manager.SetPortsOpen(wasOpen);
}

std::vector<std::string> TShellMidiPortChoices::InputDevices() const {
  return playback.catalog->GetInputNames();
}

TMidiInputChoice TShellMidiPortChoices::Input() const {
  const TMidiManager& manager = *playback.manager;
  TMidiInputChoice choice;
  choice.input = manager.GetInPortName();
  choice.echo = manager.IsEchoEnabled();
  if (choice.echo) {
    const std::vector<std::string> used = UsedOutputs();
    const int device = manager.GetEchoDevice();
    // The echo device is stored as an index into the used outputs; an index out of range leaves
    // the name at its default.
    if (device >= 0 && device < static_cast<int>(used.size())) choice.echoDevice = used[device];
    // Example: an override of 0 gives a channel of -1, and 5 gives 4.
    choice.echoChannel = manager.GetEchoOverride() - 1;
  }
  return choice;
}

std::string TShellMidiPortChoices::SoundFont() const { return playback.manager->GetSoundFont(); }

void TShellMidiPortChoices::SetSoundFont(const std::string& path) {
  TMidiManager& manager = *playback.manager;
  // The synthesizer opens again with the new soundfont: what plays stops first.
  if (path != manager.GetSoundFont()) playback.HaltPlay();
  manager.SetSoundFont(path);
  manager.SaveSettings();
}

void TShellMidiPortChoices::SetInput(const TMidiInputChoice& choice) {
  TMidiManager& manager = *playback.manager;
  // Cleared first, so a choice without echo leaves no echo set.
  manager.ClearEcho();
  manager.SetInPortName(choice.input);
  if (choice.echo) {
    const std::vector<std::string> used = UsedOutputs();
    const auto it = std::find(used.begin(), used.end(), choice.echoDevice);
    // Undoes Input: an unknown device name gives index 0, and the channel is clamped, so -1
    // becomes 0 and 15 becomes 16.
    const int device = it == used.end() ? 0 : static_cast<int>(it - used.begin());
    manager.SetEcho(device, std::clamp(choice.echoChannel + 1, 0, 16));
  }
  manager.SaveSettings();
}

}  // namespace kvt
