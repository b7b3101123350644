/*
 * Builds the scores that a new document starts from, without opening any window: a template file
 * read as a text or binary score, a browsed template cut back to its set-up, and a score taken
 * from the clipboard. The clipboard path picks a format, gets its bytes, decompresses them and
 * parses the result as score text.
 */
#include "app/shell/new_score.h"

#include <optional>
#include <vector>

#include "app/editor/clipboard_service.h"
#include "notation/files/binary/binary_score_file.h"
#include "notation/files/binary/score_file_header.h"
#include "notation/files/text/clip_exchange.h"
#include "notation/files/text/score_text_file.h"
#include "notation/files/text/score_text_reader.h"
#include "notation/items/notated_item.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "platform/clipboard_stream.h"
#include "utils/char_class.h"
#include "utils/flat_ram_stream.h"

namespace kvt {

namespace {

// Lowers each of the last characters with AsciiLower before comparing, so "SONG.KVTTXT" matches; a
// path shorter than the extension is rejected before substr could be given a negative offset.
bool HasTextScoreExtension(const std::string& path) {
  static constexpr std::string_view kTextExtension = ".kvttxt";
  if (path.size() < kTextExtension.size()) return false;
  const std::string_view tail = std::string_view(path).substr(path.size() - kTextExtension.size());
  for (size_t i = 0; i < tail.size(); ++i) {
    if (AsciiLower(tail[i]) != kTextExtension[i]) return false;
  }
  return true;
}

bool StartsTheMusic(TNotatedItemType type) {
  return type == kItemNote || type == kItemRest || type == kItemChord || type == kItemRestChord ||
         type == kItemMultiBarRest;
}

// Decompression yielding nothing, an empty text, or one longer than INT32_MAX gives null, because
// the flat stream takes its size as an int.
std::unique_ptr<TMusicScore> ReadClipboardScoreBytes(const std::vector<uint8_t>& bytes,
                                                     const TServices& services) {
  std::optional<std::vector<uint8_t>> text = DecompressPastedClip(bytes);
  if (!text || text->empty() || text->size() > static_cast<size_t>(INT32_MAX)) return nullptr;
  const int size = static_cast<int>(text->size());
  TKRVFlatRamStream stream(text->data(), size, size);
  TScoreLoadResult result = ReadScoreText(stream, services);
  return std::move(result.score);
}

}  // namespace

std::unique_ptr<TMusicScore> LoadTemplateScore(const std::string& path, const TServices& services) {
  if (HasTextScoreExtension(path)) return std::move(LoadTextScoreFile(path, services).score);
  TScoreFileHeader header;
  TScoreLoadResult result = ReadScoreFromFile(path.c_str(), header, services);
  // Any status whose numeric value is above kOlder's drops the score, even one that was read in
  // part; kOlder and the statuses numbered below it keep it.
  if (static_cast<int>(result.status) > static_cast<int>(TLoadStatus::kOlder)) return nullptr;
  return std::move(result.score);
}

void EmptyBrowsedTemplate(TMusicScore& score) {
  for (int s = 0; s < score.GetStaffCount(); ++s) {
    TMusicStaff* staff = score.GetStaff(s);
    if (staff == nullptr) continue;
    // A staff of one item has nothing to cut; item 0 is never examined, and the scan stops before
    // GetLastIndex, so the first item stays and the cut starts only at a note, rest, chord, rest
    // chord or multi-bar rest.
    if (staff->GetItemCount() > 1) {
      for (int i = 1; i < staff->GetLastIndex(); ++i) {
        if (StartsTheMusic(staff->GetItem(i)->GetType())) {
          staff->DeleteItems(i, staff->GetLastIndex());
          break;
        }
      }
    }
    // Lyrics are cleared on every staff, including staves that kept all their items.
    staff->ClearLyrics();
  }
}

bool ClipboardOffersScore(const TClipboardService& clipboard) {
  return clipboard.HasFormat(kClipboardFormatScore) || clipboard.HasFormat(kClipboardFormatText);
}

std::unique_ptr<TMusicScore> ReadClipboardScore(const TClipboardService& clipboard,
                                                const TServices& services) {
  if (clipboard.HasFormat(kClipboardFormatScore)) {
    // The program's own copy is read as it was written, not as the clipboard renders it.
    if (clipboard.OwnsClipboard() && !clipboard.StoredClip().empty())
      return ReadClipboardScoreBytes(clipboard.StoredClip(), services);
    return ReadClipboardScoreBytes(
        clipboard.ReadFormat(kClipboardFormatScore).value_or(std::vector<uint8_t>()), services);
  }
  // Text is tried only when the score format is absent; a score format that fails to read gives
  // null without falling back to text.
  if (clipboard.HasFormat(kClipboardFormatText))
    return ReadClipboardScoreBytes(
        clipboard.ReadFormat(kClipboardFormatText).value_or(std::vector<uint8_t>()), services);
  return nullptr;
}

}  // namespace kvt
