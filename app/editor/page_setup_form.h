#pragma once
// What the page setup dialog edits of a score: the page options, the margins, whether layering
// is allowed and which staves the view shows. From() takes
// them from the score as the dialog shows them (each brought into its field's range); WriteTo()
// writes back only what differs from the form the dialog started with, so a value out of the
// fields' range that another program wrote survives an OK that did not touch it. No Qt.

#include <string>
#include <vector>

#include "app/editor/margin_form.h"
#include "notation/staff/music_fonts_data.h"

namespace kvt {

class TMusicScore;

inline constexpr int kPageNumbersMax = 10000;
inline constexpr int kStartingBarMax = 1000;

struct TPageSetupForm {
  bool pageNumbering = false;  // PageNumbers is not 0
  int firstPage = 1;           // 1..10000, shown when numbering is off as 1
  bool titlePage = false;
  bool extendLastSystem = false;
  bool durationPadding = false;
  bool justifyVertically = false;
  bool printSystemSepMark = false;
  int staffLabels = 0;  // None, First System, Top Systems, All Systems
  int barNumbers = 0;   // None, Plain, Circled, Boxed
  int startingBar = 0;  // 0..1000
  TMarginForm margins;
  bool allowLayering = false;
  std::vector<bool> visible;               // per score staff: shown in the view
  std::vector<std::u16string> staffNames;  // for the lists, not written back
  std::vector<std::u16string> staffGroups;
  TMusicFontsData fonts;  // the staff size, the music face and the text fonts
  int zoom = 0;           // the editor's display size kept with the score

  // unit: the program's "PrintMarginUnits".
  static TPageSetupForm From(const TMusicScore& score, int unit);
  // Writes the fields that differ from `before` into the score; true when any did.
  bool WriteTo(TMusicScore& score, const TPageSetupForm& before) const;
  bool operator==(const TPageSetupForm&) const = default;
};

}  // namespace kvt
