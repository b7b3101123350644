#pragma once
// TAppToolbars: the frame's application toolbars. It owns the toolbar list, makes the gadgets
// of commands (CreateGadget), loads the toolbars from the toolbar file (the default toolbars
// when the file gives none), writes that file, runs the "Toolbars..." command (20304), opens
// the command popup of a right-clicked button and finds where drop-down menus open.
//
// The toolbar file is "ToolbarFile" of section "Config" of the program's ini file (default
// "kvt2toolbars.dat") in the Config folder. Loading reads it once; an id with its top bit set
// or one the catalogue holds becomes CreateGadget(id), any other a plain placeholder button
// that keeps its id; a toolbar (top edge, starting a row) is made at a record's first gadget.
//
// The piano bar is made by the factory the application hands over (SetPianoFactory, see
// ConnectAppPiano), once; without one the piano's command is a plain button.
//
// UI thread only; made by the frame, which it outlives only within the frame's destructor.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "app/dialogs/toolbars/toolbar_set.h"
#include "app/shell/menu_glyphs.h"
#include "draw/staff_color_handles.h"

class QMenu;
class QFileSystemWatcher;
class QPoint;

namespace kvt {

class TTarlowmedeApp;
class TTarlowmedeFrame;
class TToolbarList;
struct TInsertionState;

class TAppToolbars final : public QObject, public TToolbarSet {
public:
  // toolbarFile: the toolbar file's path.
  TAppToolbars(TTarlowmedeFrame& frame, std::string toolbarFile);
  ~TAppToolbars() override;

  // The toolbar file's path from the program's ini file and the Config folder.
  static std::string ToolbarFilePath(TTarlowmedeFrame& frame);

  const std::string& ToolbarFile() const { return toolbarFile; }
  // Makes the toolbars from the file, or the default ones, in place of those there are.
  void Load();
  void MakeDefaultToolbars();

  // The piano bar's maker; the widget it answers goes into a control gadget.
  void SetPianoFactory(std::function<QWidget*()> factory) { pianoFactory = std::move(factory); }
  // What takes a newly chosen piano style (the piano bar's maker); the piano's toolbar lays
  // itself out again afterwards.
  void SetPianoStyleHandler(std::function<void(const QString& style)> handler) {
    pianoStyleHandler = std::move(handler);
  }
  // The current item colour for the colour button (-1: none), asked at each refresh.
  void SetItemColorSource(std::function<int()> source) { itemColor = std::move(source); }
  // The active editor's insertion state (null without one): the buttons of the accidental,
  // duration and note-head selectors (84, 85, 86) show its accidental, duration and head.
  void SetNoteToolSource(std::function<const TInsertionState*()> source) {
    noteTools = std::move(source);
  }
  // The folder the expert export goes into, asked of the user (empty: cancelled).
  void SetFolderChooser(std::function<std::string(QWidget*)> chooser) {
    chooseFolder = std::move(chooser);
  }

  // The command popup of a button: "Customize..." (1), and "View source..." (2) for selectors;
  // the choice goes to CommandPopupChoice.
  void CommandPopup(int32_t id, const QPoint& globalPos);
  // 1 on a selector edits its score, 2 shows it as text; 1 on a button of id 272 and above
  // hands its picture out for editing (selector_edit.h); 1 on another button opens the
  // customise dialog.
  void CommandPopupChoice(int32_t id, int choice);

  // The button's built-in picture (a null image when it has none).
  QImage BuiltInPicture(int32_t id) const;
  // The Config folder changed: the toolbars are written to their file there and made again,
  // so they are kept there from now on and every button shows the user's picture there.
  void MoveToConfigFolder();
  // Watches the user's picture at path: when it changes, the toolbars are made again, so the
  // buttons show it.
  void WatchUserPicture(const std::string& path);

  // Where the drop-down menu of a command opens: under its visible toolbar button, else under
  // the button of its fallback command (84: 96, 85: 101, 86: 241), else at the mouse.
  QPoint MenuPoint(int32_t command);

  // --- TToolbarSet
  TToolbarList& List() override { return *list; }
  QWidget* CreateGadget(int32_t id) override;
  bool HasPiano() const override;
  void RestoreDefaults() override;
  bool Save() override;
  void ExpertExport(QWidget* parent) override;
  QStringList PianoStyles() const override;
  QString PianoStyle() const override;
  void SetPianoStyle(const QString& style) override;

private:
  QImage LoadGlyph(int32_t id) const;
  void Refresh();
  std::string PianoConfigPath() const;

  TTarlowmedeFrame& frame;
  std::string toolbarFile;
  TMenuGlyphs glyphs;
  TStaffColorHandles colors;
  std::unique_ptr<QMenu> contextMenu;
  std::unique_ptr<TToolbarList> list;
  std::function<QWidget*()> pianoFactory;
  QPointer<QWidget> piano;
  std::function<void(const QString&)> pianoStyleHandler;
  std::function<int()> itemColor;
  std::function<const TInsertionState*()> noteTools;
  std::function<std::string(QWidget*)> chooseFolder;
  std::unique_ptr<QFileSystemWatcher> pictureWatcher;
};

// The piano's command makes the application's piano bar (TTarlowmedeApp::MakePianoBar), and a
// newly chosen style is loaded into it.
void ConnectAppPiano(TAppToolbars& toolbars, TTarlowmedeApp& app);

// The command whose glyph the button of a note selector (84, 85, 86) shows for the insertion
// state: the accidental (96-100), the duration (101-107) or the note head (241-254); the
// selector itself for another id, or for no accidental or a value out of range.
int32_t NoteSelectorGlyph(int32_t selector, const TInsertionState& state);
// The selector command whose drop-down menu starts with the command (96: 84, 101: 85, 241:
// 86); the command itself for others.
int32_t SelectorOfMenu(int32_t firstCommand);
// Where the drop-down menu of a command opens in the frame `frame` (its application toolbars'
// MenuPoint); at the mouse without them.
QPoint MenuPointAtButton(QWidget* frame, int32_t command);

}  // namespace kvt
