#pragma once
// The staff properties dialog ("Staff Properties", 589): the pages General (586: names, group,
// ending bar), Visual (587: boundaries, lines, colour, connections to the next staff), Midi
// (588: port, channel, muted, volume, pan) and Instrument. The pages edit a working copy of the
// staff; the caller applies the copy after OK, so Cancel changes nothing.
//
// Refusals keep the dialog open with the control focused: an empty or duplicate name ("Staff
// Name Problem"), boundaries below the line count ("Problem"), numbers out of range.

#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/base/app_property_dialog.h"
#include "app/dialogs/base/app_property_page.h"
#include "midi/import/instrument_values.h"

class QCheckBox;

namespace kvt {

class TEditNumber;
class TInstrumentTreeStore;
class TKRVComboBox;
class TKRVEdit;
class TMusicScore;
class TMusicStaff;
class TNtnPropInstrumentPage;

class TStaffPropGeneralTab : public TKVTPropertyPage {
public:
  static constexpr int32_t kPageId = 586;
  static constexpr int32_t kNameId = 100;
  static constexpr int32_t kGroupId = 101;
  static constexpr int32_t kEndingBarId = 102;
  static constexpr int32_t kLabelId = 103;
  static constexpr int32_t kAbbreviationId = 104;

  TStaffPropGeneralTab(TKVPropertyDialog* dialog, const TMusicScore& score, TMusicStaff& staff,
                       int index)
      : TKVTPropertyPage(dialog, kPageId), score(score), staff(staff), index(index) {}
  void TransferData(TTransferDirection direction) override;
  bool IsPageValid() override;

protected:
  void CreateControls(QWidget& window) override;

private:
  const TMusicScore& score;
  TMusicStaff& staff;
  int index;
};

class TStaffPropVisualTab : public TKVTPropertyPage {
public:
  static constexpr int32_t kPageId = 587;
  static constexpr int32_t kBracketId = 101;  // then brace, bars, layer
  static constexpr int32_t kUpperId = 106;
  static constexpr int32_t kLowerId = 107;
  static constexpr int32_t kLinesId = 110;
  static constexpr int32_t kDotPlacementId = 111;
  static constexpr int32_t kColorId = 115;

  TStaffPropVisualTab(TKVPropertyDialog* dialog, const TMusicScore& score, TMusicStaff& staff,
                      bool experimentation)
      : TKVTPropertyPage(dialog, kPageId),
        score(score),
        staff(staff),
        experimentation(experimentation) {}
  void TransferData(TTransferDirection direction) override;
  bool IsPageValid() override;

protected:
  void CreateControls(QWidget& window) override;

private:
  bool DotOffered() const;

  const TMusicScore& score;
  TMusicStaff& staff;
  bool experimentation;
};

class TStaffPropMidiTab : public TKVTPropertyPage {
public:
  static constexpr int32_t kPageId = 588;
  static constexpr int32_t kDeviceId = 101;
  static constexpr int32_t kChannelId = 102;
  static constexpr int32_t kMutedId = 103;
  static constexpr int32_t kVolumeId = 120;
  static constexpr int32_t kPanId = 121;

  // portSlots: the names the output port slots show, in port order.
  TStaffPropMidiTab(TKVPropertyDialog* dialog, TMusicStaff& staff,
                    std::vector<std::string> portSlots)
      : TKVTPropertyPage(dialog, kPageId), staff(staff), portSlots(std::move(portSlots)) {}
  void TransferData(TTransferDirection direction) override;

protected:
  void CreateControls(QWidget& window) override;

private:
  TMusicStaff& staff;
  std::vector<std::string> portSlots;
};

class TStaffPropertiesDlg : public TKVTPropertyDlg {
public:
  static constexpr int32_t kDialogId = 589;
  // instrumentTrees: the program's, for "&Predefined instruments..." (null: grey).
  TStaffPropertiesDlg(QWidget* parent, const TMusicScore& score, TMusicStaff& staff, int index,
                      bool experimentation, std::vector<std::string> portSlots,
                      TInstrumentTreeStore* instrumentTrees = nullptr);
  ~TStaffPropertiesDlg() override;
  // After OK: the instrument page's values into the staff's instrument.
  void ApplyInstrument();

private:
  TMusicStaff& staff;
  TInstrumentValues instrument;
  std::unique_ptr<TStaffPropGeneralTab> general;
  std::unique_ptr<TStaffPropVisualTab> visual;
  std::unique_ptr<TStaffPropMidiTab> midi;
  std::unique_ptr<TNtnPropInstrumentPage> instrumentPage;
};

// Runs the dialog over `staff` (a working copy of the score's staff `index`); true on OK.
// portSlots names the 16 output port slots with their devices (the MIDI manager's list);
// instrumentTrees are the program's instrument trees (null: no predefined instruments).
bool RunStaffPropertiesDialog(QWidget* parent, const TMusicScore& score, TMusicStaff& staff,
                              int index, bool experimentation, std::vector<std::string> portSlots,
                              TInstrumentTreeStore* instrumentTrees = nullptr);

}  // namespace kvt
