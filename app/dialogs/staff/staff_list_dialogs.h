#pragma once
// The dialogs that work on the list of staves: "Move Staff" (590) picks a new place for a staff,
// "Layering Tool" (550) sets which neighbouring shown staves are layered, "Mute List" (545)
// mutes staves one by one or by group. Each edits a copy handed in and gives it back on OK only.

#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "app/dialogs/base/app_dialog.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace kvt {

class TMusicScore;

class TMoveStaffDlg : public TKVTAppDialog {
public:
  static constexpr int32_t kDialogId = 590;
  static constexpr int32_t kStaffId = 101;
  static constexpr int32_t kListId = 102;
  TMoveStaffDlg(QWidget* parent, const TMusicScore& score, int index);
  int Chosen() const;

private:
  QPointer<QListWidget> list;
};

class TLayeringToolDlg : public TKVTAppDialog {
public:
  static constexpr int32_t kDialogId = 550;
  static constexpr int32_t kListId = 101;
  static constexpr int32_t kMakeLayerId = 110;
  static constexpr int32_t kUnlayerId = 111;
  static constexpr int32_t kReasonId = 120;  // why the tool can do nothing, when it cannot
  TLayeringToolDlg(QWidget* parent, const std::vector<std::u16string>& names,
                   const std::vector<bool>& links, int active);
  const std::vector<bool>& Links() const { return links; }
  void MakeLayer();
  void Unlayer();

private:
  std::vector<bool> Selected() const;
  void Rewrite(const std::vector<int>& entries);
  void UpdateButtons();

  std::vector<std::u16string> names;
  std::vector<bool> links;
  QPointer<QListWidget> list;
  QPointer<QPushButton> makeLayer;
  QPointer<QPushButton> unlayer;
};

class TMuteListDlg : public TKVTAppDialog {
public:
  static constexpr int32_t kDialogId = 545;
  static constexpr int32_t kGroupsId = 101;
  static constexpr int32_t kPartsId = 102;
  static constexpr int32_t kPlayAllId = 110;
  static constexpr int32_t kMuteAllId = 111;
  static constexpr int32_t kReverseAllId = 112;
  TMuteListDlg(QWidget* parent, const TMusicScore& score, const std::vector<bool>& muted);
  std::vector<bool> Muted() const;

private:
  void GroupsChanged();
  void ShowGroupStates();

  std::vector<std::u16string> staffGroups;
  std::vector<std::u16string> groups;
  std::vector<bool> groupStates;
  bool updating = false;
  QPointer<QListWidget> groupList;
  QPointer<QListWidget> parts;
};

bool RunMoveStaffDialog(QWidget* parent, const TMusicScore& score, int& index);
bool RunLayeringTool(QWidget* parent, const std::vector<std::u16string>& names,
                     std::vector<bool>& links, int active);
bool RunMuteList(QWidget* parent, const TMusicScore& score, std::vector<bool>& muted);

}  // namespace kvt
