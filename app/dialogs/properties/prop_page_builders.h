#pragma once
// The builders of the notation property pages: each makes its page's controls on a field page
// and binds them to its block of the values (which outlive the page). Called by the page set
// (prop_pages.h) only.

namespace kvt {

class TMusicFontsData;
class TNtnPropFieldPage;
struct TNtnPropValues;

void BuildClefPage(TNtnPropFieldPage& page, TNtnPropValues& values);
void BuildKeySigPage(TNtnPropFieldPage& page, TNtnPropValues& values);
void BuildTimeSigPage(TNtnPropFieldPage& page, TNtnPropValues& values);
void BuildBarPage(TNtnPropFieldPage& page, TNtnPropValues& values);
void BuildEndingsPage(TNtnPropFieldPage& page, TNtnPropValues& values);
void BuildTempoPage(TNtnPropFieldPage& page, TNtnPropValues& values);
void BuildTempoVariancePage(TNtnPropFieldPage& page, TNtnPropValues& values);
void BuildPerfStylePage(TNtnPropFieldPage& page, TNtnPropValues& values);
void BuildFlowPage(TNtnPropFieldPage& page, TNtnPropValues& values);
void BuildDynamicPage(TNtnPropFieldPage& page, TNtnPropValues& values);
void BuildDynamicVariancePage(TNtnPropFieldPage& page, TNtnPropValues& values);
void BuildPedalPage(TNtnPropFieldPage& page, TNtnPropValues& values);
void BuildMpcPage(TNtnPropFieldPage& page, TNtnPropValues& values);
void BuildTextPage(TNtnPropFieldPage& page, TNtnPropValues& values, const TMusicFontsData* fonts);
void BuildMarkerPage(TNtnPropFieldPage& page, TNtnPropValues& values);
void BuildPlacementPage(TNtnPropFieldPage& page, TNtnPropValues& values);
void BuildNotesPage(TNtnPropFieldPage& page, TNtnPropValues& values);
void BuildRestsPage(TNtnPropFieldPage& page, TNtnPropValues& values);
void BuildRestChordPage(TNtnPropFieldPage& page, TNtnPropValues& values);
void BuildMultiRestPage(TNtnPropFieldPage& page, TNtnPropValues& values);
void BuildBoundaryPage(TNtnPropFieldPage& page, TNtnPropValues& values);
void BuildSpacerPage(TNtnPropFieldPage& page, TNtnPropValues& values);
void BuildVisibilityPage(TNtnPropFieldPage& page, TNtnPropValues& values);

}  // namespace kvt
