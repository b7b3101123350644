#pragma once
// The scores File > New and Paste as New File make, without any window: the template read
// silently, a browsed template emptied of its music, the clipboard's score, and the numbered
// titles "SONG%d" and "CLIP%d" of untitled scores.

#include <memory>
#include <string>

namespace kvt {

class TClipboardService;
class TMusicScore;
struct TServices;

// The template's score: a ".kvttxt" name (in any case) is read as a text score, plain or
// compressed; any other as a binary score, kept only when it loaded whole (an older format
// counts). Null when it did not load; no message here.
std::unique_ptr<TMusicScore> LoadTemplateScore(const std::string& path, const TServices& services);

// Keeps a browsed score's staves, their set-up and the song information but not its music:
// in each staff with more than one item, the items from its first note, rest, chord, rest
// chord or multi-bar rest up to the closing bar line go; every lyric line is emptied.
void EmptyBrowsedTemplate(TMusicScore& score);

// Whether the clipboard offers what Paste as New File reads: the score format or text.
bool ClipboardOffersScore(const TClipboardService& clipboard);
// The score (or clip, as a one-staff score) on the clipboard: the score format first (the
// program's own stored clip while it owns the clipboard), else the text. Null when neither
// holds a score.
std::unique_ptr<TMusicScore> ReadClipboardScore(const TClipboardService& clipboard,
                                                const TServices& services);

// Titles "<prefix><n>" with n from 1 for each program run.
class TTitleCounter {
public:
  explicit TTitleCounter(const char* prefix) : prefix(prefix) {}
  std::string Next() { return prefix + std::to_string(next++); }

private:
  std::string prefix;
  int next = 1;
};

}  // namespace kvt
