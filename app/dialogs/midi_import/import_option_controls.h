#pragma once
// TImportOptionControls: the controls of the eight import options, made alike wherever they are
// edited (the "Import" options page, the wizard's Steps 1 and 2) and moved to and from the
// options in one place. Each page registers the controls under its own ids and lays them out
// in the layout it gives; a page makes only the group it shows, and only the controls made
// take part in Show and Read. The controls belong to the page's window (held weakly: the
// window is destroyed and remade).

#include <QCheckBox>
#include <QPointer>

#include <cstdint>

class QVBoxLayout;

namespace kvt {

class TEditNumber;
class TKRVComboBox;
class TKVPropertyPage;
struct TImportOptions;

class TImportOptionControls {
public:
  // The four notate options (ids firstFlagId on) and the two resolution lists.
  void AddNotateControls(TKVPropertyPage& page, QWidget& window, QVBoxLayout& layout,
                         int32_t firstFlagId, int32_t noteResolutionId, int32_t restResolutionId);
  // The channel box with its text and the chord size field (2 to 127).
  void AddScanControls(TKVPropertyPage& page, QWidget& window, QVBoxLayout& layout,
                       const char* channelText, int32_t extractChannelsId, int32_t maxChordSizeId);

  void Show(const TImportOptions& options) const;
  // The controls' values into options, held to their ranges.
  void Read(TImportOptions& options) const;

private:
  QPointer<QCheckBox> flags[4];
  QPointer<TKRVComboBox> noteResolution;
  QPointer<TKRVComboBox> restResolution;
  QPointer<QCheckBox> extractChannels;
  QPointer<TEditNumber> maxChordSize;
};

}  // namespace kvt
