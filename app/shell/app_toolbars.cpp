/*
 * Manages the frame's toolbars. It builds their buttons from command ids, loads and saves the
 * layout through the toolbar file in the Config folder, and serves glyphs, the piano bar and the
 * button context menus. Construction registers the Toolbars command and a refresh hook on the
 * application's command table, and the destructor removes the command before deleting the list.
 * Load replaces the current toolbars from the file and falls back to the defaults. Refresh
 * recolours the item-colour button and swaps the glyphs of the three note selector buttons to
 * follow the insertion state. The piano bar is made once through a factory.
 */
#include "app/shell/app_toolbars.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMenu>
#include <QStatusBar>

#include <filesystem>

#include "app/dialogs/toolbars/customize_toolbars_dialog.h"
#include "app/dialogs/toolbars/toolbar_catalog.h"
#include "app/dialogs/toolbars/toolbars_dialog.h"
#include "app/editor/insertion_state.h"
#include "app/editor/note_tool_commands.h"
#include "app/program_entry.h"
#include "app/shell/app_folders.h"
#include "app/shell/app_options.h"
#include "app/shell/main_frame.h"
#include "app/shell/piano_bar.h"
#include "app/shell/piano_setup.h"
#include "app/shell/selector_edit.h"
#include "app/shell/selector_menu.h"
#include "app/shell/selector_set.h"
#include "app/shell/tarlowmede_app.h"
#include "app/shell/toolbar_app_gadgets.h"
#include "app/shell/toolbar_export.h"
#include "app/shell/toolbar_file.h"
#include "app/shell/toolbar_hints.h"
#include "tools/command_table.h"
#include "tools/format_message_box.h"
#include "tools/message_box_service.h"
#include "tools/toolbar.h"
#include "tools/toolbar_gadgets.h"
#include "tools/toolbar_list.h"
#include "utils/ini_file_io.h"
#include "utils/ini_profile.h"
#include "utils/path_utils.h"
#include "utils/sys_info.h"

namespace kvt {

namespace {

// The glyph shown for a command id that the catalog does not know.
constexpr int32_t kUnknownGlyph = 1;
// The style of a toolbar made from the toolbar file: the top edge, a bottom border.
constexpr uint16_t kLoadedToolbarStyle = 0x2800;
// Button heights of the context menu: item n chooses n x 6 pixels.
constexpr int kButtonHeightItems[] = {2, 3, 4, 5, 6};

// Pairs each note selector button with the first command of its drop-down menu. MenuPoint falls
// back from the selector to that command's button, and SelectorOfMenu maps the command back to its
// selector.
struct TMenuFallback {
  int32_t command;
  int32_t fallback;
};
constexpr TMenuFallback kMenuFallbacks[] = {{84, 96}, {85, 101}, {86, 241}};

// Returns a copy of the product key, or an empty key when the settings cannot open it.
TKey ProductKey(TSysInfo& settings) {
  const std::unique_ptr<TKey> key = settings.OpenProductKey();
  return key ? *key : TKey();
}

// A button's picture: the glyph, or an empty square for a command whose glyph shows nothing
// (the blank note head), so its button keeps its size.
QImage ButtonPicture(const QPixmap& glyph) {
  if (!glyph.isNull()) return glyph.toImage();
  QImage blank(kMenuGlyphSize, kMenuGlyphSize, QImage::Format_ARGB32_Premultiplied);
  blank.fill(Qt::transparent);
  return blank;
}

}  // namespace

std::string TAppToolbars::ToolbarFilePath(TTarlowmedeFrame& frame) {
  std::string name = kToolbarFileName;
  // Without the application object there is no executable path to find the ini file from, so the
  // built-in name is used.
  if (QCoreApplication::instance() != nullptr) {
    const std::string ini = GetProgramIniPath(
        GetProgramFilePath(QCoreApplication::applicationFilePath().toStdString()));
    name = GetProgramIniString("ToolbarFile", kToolbarFileName, "Config", ini);
  }
  // A name from the ini file stays inside the Config folder.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
    name = kToolbarFileName;
  std::string path = frame.App().GetFolder(kFolderConfig);
  AppendPathComponent(path, name);
  return path;
}

TAppToolbars::TAppToolbars(TTarlowmedeFrame& frame, std::string toolbarFile)
    : frame(frame),
      toolbarFile(std::move(toolbarFile)),
      glyphs(frame.App().GetFolder(kFolderConfig), BuiltInGlyphFolder()),
      contextMenu(std::make_unique<QMenu>()),
      list(std::make_unique<TToolbarList>(frame, ProductKey(frame.App().Settings()),
                                          frame.App().Commands())) {
  // Each item's data is its height index, so 4 is labelled Button Height 24. The Toolbars item
  // carries the command id instead.
  for (const int item : kButtonHeightItems) {
    contextMenu->addAction(QStringLiteral("Button Height %1").arg(item * 6))->setData(item);
  }
  contextMenu->addSeparator();
  contextMenu->addAction(QStringLiteral("&Toolbars..."))->setData(kCustomizeToolbarsCommand);
  list->SetContextMenu(contextMenu.get());
  // For an id that has a selector menu, the hint includes that menu's title passed through
  // PlainMenuText.
  list->SetHintSource([this](int32_t id) {
    std::string title;
    if (const TKVTMenuSelector* menu = this->frame.App().Selectors().GetSelectorMenu(id))
      title = PlainMenuText(menu->Title());
    return QString::fromStdString(CommandHint(id, title));
  });
  // QFileDialog gives an empty string on Cancel, which ends ExpertExport.
  chooseFolder = [](QWidget* parent) {
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Expert Export")).toStdString();
  };
  frame.App().Commands().Register(kCustomizeToolbarsCommand,
                                  [this](int32_t) { RunToolbarsDialog(&this->frame, *this); });
  frame.App().Commands().AddRefreshHook(list.get(), [this] { Refresh(); });
}

TAppToolbars::~TAppToolbars() {
  frame.App().Commands().Unregister(kCustomizeToolbarsCommand);
  // The list is deleted in the destructor body, so it goes before any member is destroyed.
  list.reset();
}

void TAppToolbars::Refresh() {
  // The status bar may be made after the toolbars.
  if (list->StatusBar() == nullptr)
    list->SetStatusBar(frame.findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly));
  // -1 and null stand for a hook that is not set. Without note tools, the selector glyphs are left
  // as they are.
  const int color = itemColor ? itemColor() : -1;
  const TInsertionState* state = noteTools ? noteTools() : nullptr;
  for (TToolbar* toolbar : list->Toolbars()) {
    for (QWidget* gadget : toolbar->Gadgets().Gadgets()) {
      if (auto* button = dynamic_cast<TKVTItemColorGadget*>(gadget)) {
        button->SetColorIndex(color);
      } else if (auto* selector = dynamic_cast<TToolbarButtonGadget*>(gadget);
                 selector != nullptr && state != nullptr && selector->CommandId() >= 84 &&
                 selector->CommandId() <= 86) {
        // Only selectors 84 to 86 change glyph, each to the glyph of its current choice. Example:
        // selector 85 with duration 2 shows 103.
        selector->SetGlyph(TGlyphResource{NoteSelectorGlyph(selector->CommandId(), *state), {}});
      }
    }
  }
}

QImage TAppToolbars::LoadGlyph(int32_t id) const {
  const QColor ink = frame.palette().color(QPalette::ButtonText);
  return ButtonPicture(glyphs.Glyph(id, ink));
}

QWidget* TAppToolbars::CreateGadget(int32_t id) {
  // Negative ids stand for separators.
  if (id < 0) return new TKVToolbarSeparatorGadget;
  const TGlyphLoader loader = [this](const TGlyphResource& glyph) { return LoadGlyph(glyph.id); };
  const bool known = ToolbarCatalogText(id) != nullptr;
  // Only one piano bar is made. Once it exists, a later request falls through to a plain button,
  // and so does a factory that returns null.
  if (id == kPianoControlCommand && pianoFactory && !piano) {
    if (QWidget* bar = pianoFactory()) {
      SetGadgetCommandId(bar, id);
      piano = bar;
      return bar;
    }
  }
  TKVTToolbarButtonGadget* button = nullptr;
  if (id == kItemColorCommand) {
    auto* color = new TKVTItemColorGadget(colors, loader);
    if (itemColor) color->SetColorIndex(itemColor());
    button = color;
  } else if (id >= kFirstSelectorCommand && id <= kLastSelectorCommand) {
    button = new TKVTSelectorGadget(
        id, [this, id] { return frame.App().Selectors().GetSelectorMenu(id); }, loader);
  } else if (id == 84 || id == 85 || id == 86) {
    // The note selectors are drop-down buttons whose glyph Refresh replaces later.
    button = new TKVTToolbarButtonGadget(id, id, TToolbarButtonGadget::DropDown, loader);
  } else {
    // An id without catalog text gets the unknown glyph but keeps its command id.
    button = new TKVTToolbarButtonGadget(id, known ? id : kUnknownGlyph,
                                         TToolbarButtonGadget::Plain, loader);
  }
  button->SetCommandPopup([this](int32_t command, const QPoint& at) { CommandPopup(command, at); });
  return button;
}

bool TAppToolbars::HasPiano() const { return piano != nullptr && piano->parentWidget() != nullptr; }

void TAppToolbars::Load() {
  // In place of the toolbars there are; each saves its place as it goes.
  while (!list->Toolbars().empty()) delete list->Toolbars().back();
  const std::optional<std::vector<TToolbarFileRecord>> records = ReadToolbarFile(toolbarFile);
  if (records) {
    for (const TToolbarFileRecord& record : *records) {
      TToolbar* toolbar = nullptr;
      for (const int32_t id : record.ids) {
        // Ids without catalog text become placeholder buttons that carry their id, so Save writes
        // them back unchanged.
        const bool gadget = id < 0 || ToolbarCatalogText(id) != nullptr;
        QWidget* made = gadget ? CreateGadget(id) : nullptr;
        if (made == nullptr) {
          auto* placeholder = new TKVTToolbarButtonGadget(
              id, kUnknownGlyph, TToolbarButtonGadget::Plain,
              [this](const TGlyphResource& glyph) { return LoadGlyph(glyph.id); });
          placeholder->SetCommandPopup(
              [this](int32_t command, const QPoint& at) { CommandPopup(command, at); });
          made = placeholder;
        }
        // A toolbar is added only with its first gadget, so a record without ids makes no toolbar.
        // If Add fails, the made gadget is deleted and the rest of that record is dropped.
        if (toolbar == nullptr) {
          toolbar = list->Add(QString::fromStdString(record.title), kLoadedToolbarStyle, true);
          if (toolbar == nullptr) {
            delete made;
            break;
          }
        }
        toolbar->AddGadget(made);
        if (id == kPianoControlCommand && made == piano)
          toolbar->SetAllowedPositions(kPianoAllowedPositions);
      }
    }
  }
  // An unreadable file, or one that made no toolbar, gives the default set.
  if (list->Toolbars().empty()) MakeDefaultToolbars();
}

void TAppToolbars::MakeDefaultToolbars() {
  for (const TDefaultToolbar& defaults : DefaultToolbars()) {
    TToolbar* toolbar = list->Add(QString::fromLatin1(defaults.title), defaults.style, true);
    // A toolbar that cannot be added stops the defaults there, and the ones added before it stay.
    if (toolbar == nullptr) return;
    toolbar->SetAllowedPositions(defaults.allowed);
    for (const int32_t id : defaults.commands) toolbar->AddGadget(CreateGadget(id));
  }
}

void TAppToolbars::RestoreDefaults() {
  while (!list->Toolbars().empty()) {
    TToolbar* toolbar = list->Toolbars().back();
    toolbar->SetStyle(toolbar->Style() | TBRS_HIDDEN, false);
    delete toolbar;
  }
  list->DeleteSavedLayout();
  MakeDefaultToolbars();
  // A file that is missing or cannot be removed is not reported; the error code is ignored.
  std::error_code error;
  std::filesystem::remove(toolbarFile, error);
}

bool TAppToolbars::Save() {
  std::vector<TToolbarFileRecord> records;
  for (const TToolbar* toolbar : list->Toolbars()) {
    TToolbarFileRecord record;
    record.title = toolbar->Title().toStdString();
    for (const QWidget* gadget : toolbar->Gadgets().Gadgets())
      record.ids.push_back(GadgetCommandId(gadget));
    records.push_back(std::move(record));
  }
  return WriteToolbarFile(toolbarFile, records);
}

void TAppToolbars::ExpertExport(QWidget* parent) {
  // Any answer but Yes, including Cancel, ends the export.
  if (FormatMessageBox(parent, MB_YESNOCANCEL | MB_ICONQUESTION,
                       "Expert Export of KVT Command Buttons",
                       "This will export all of the source files used for the toolbar buttons "
                       "to a new KVT-Commands folder.\n\nContinue?") != IDYES)
    return;
  const std::string folder = chooseFolder ? chooseFolder(parent) : std::string();
  if (folder.empty()) return;
  const TToolbarExportResult result = WriteToolbarExport(
      folder, [this](int id) { return frame.App().Selectors().SelectorScore(id); },
      [this](int id) { return ButtonPicture(glyphs.BuiltInGlyph(id, Qt::black)); });
  if (result == TToolbarExportResult::kFolderExists) {
    FormatMessageBox(parent, MB_OK | MB_ICONEXCLAMATION, "Expert Export of KVT Command Buttons",
                     "A KVT-Commands folder already exists in this location.");
  } else if (result == TToolbarExportResult::kFailed) {
    FormatMessageBox(parent, MB_OK | MB_ICONEXCLAMATION, "Expert Export of KVT Command Buttons",
                     "Not every file of the export could be written in %s.", folder.c_str());
  }
}

std::string TAppToolbars::PianoConfigPath() const {
  // The Config folder's piano file comes before the data folder's. An empty result means neither
  // is a regular file.
  for (std::string path : {frame.App().GetFolder(kFolderConfig), GetProgramDataFolder()}) {
    AppendPathComponent(path, kPianoConfigFile);
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return path;
  }
  return std::string();
}

QStringList TAppToolbars::PianoStyles() const {
  QStringList styles;
  const std::string path = PianoConfigPath();
  if (path.empty()) return styles;
  TIniProfile profile(path, DefaultIniFileIo(), false);
  // Each section name of the piano file is one style.
  for (const std::string& section : profile.SectionNames())
    styles.append(QString::fromStdString(section));
  return styles;
}

QString TAppToolbars::PianoStyle() const {
  return QString::fromStdString(ChosenPianoStyle(frame.App().Settings()));
}

void TAppToolbars::SetPianoStyle(const QString& style) {
  // The style is stored first, even when no piano is on a toolbar, no piano file exists or no
  // handler is set.
  frame.App().Settings().WriteProfileString(kOptionsSection, kPianoConfigKey,
                                            style.toUtf8().constData());
  if (!HasPiano() || PianoConfigPath().empty() || !pianoStyleHandler) return;
  pianoStyleHandler(style);
  for (TToolbar* toolbar : list->Toolbars()) {
    // Only the toolbar whose gadgets hold the piano is laid out again.
    if (piano->parentWidget() == &toolbar->Gadgets()) toolbar->Relayout();
  }
}

void ConnectAppPiano(TAppToolbars& toolbars, TTarlowmedeApp& app) {
  toolbars.SetPianoFactory([&app]() -> QWidget* { return &app.MakePianoBar(nullptr); });
  // The chosen style is in the settings by the time the handler hears of it.
  toolbars.SetPianoStyleHandler([&app](const QString&) {
    // Until a piano bar has been made, the handler does nothing.
    if (TPianoBar* bar = app.PianoBar())
      LoadChosenPianoStyle(*bar, app.Settings(), app.GetFolder(kFolderConfig),
                           GetProgramDataFolder());
  });
}

void TAppToolbars::CommandPopup(int32_t id, const QPoint& globalPos) {
  QMenu menu(&frame);
  // The item data is 1 for Customize and 2 for View source; CommandPopupChoice reads it back.
  menu.addAction(QStringLiteral("Customize..."))->setData(1);
  if (id >= kFirstSelectorCommand && id <= kLastSelectorCommand)
    menu.addAction(QStringLiteral("View source..."))->setData(2);
  const QAction* chosen = menu.exec(globalPos);
  if (chosen != nullptr) CommandPopupChoice(id, chosen->data().toInt());
}

void TAppToolbars::CommandPopupChoice(int32_t id, int choice) {
  // Selector buttons open the selector editor, as text for View source. Other commands from the
  // first picture command up open it for Customize, and any other Customize opens the Customize
  // Toolbars dialog.
  if (id >= kFirstSelectorCommand && id <= kLastSelectorCommand) {
    if (choice == 1 || choice == 2) EditSelector(frame, id, choice == 2 ? kEditSelectorAsText : 0);
    return;
  }
  if (choice == 1 && id >= kFirstPictureCommand) {
    EditSelector(frame, id, 0);
    return;
  }
  if (choice == 1) RunCustomizeToolbarsDialog(&frame, *this);
}

QImage TAppToolbars::BuiltInPicture(int32_t id) const {
  const QPixmap glyph = glyphs.BuiltInGlyph(id, Qt::black);
  // A missing built-in glyph gives a null image here, not the blank square.
  return glyph.isNull() ? QImage() : ButtonPicture(glyph);
}

void TAppToolbars::MoveToConfigFolder() {
  // The glyphs and the toolbar file follow the current Config folder. The layout is saved there,
  // then loaded back from it.
  glyphs = TMenuGlyphs(frame.App().GetFolder(kFolderConfig), BuiltInGlyphFolder());
  toolbarFile = ToolbarFilePath(frame);
  Save();
  Load();
}

void TAppToolbars::WatchUserPicture(const std::string& path) {
  // One watcher serves every picture, and any change reloads all toolbars.
  if (!pictureWatcher) {
    pictureWatcher = std::make_unique<QFileSystemWatcher>();
    connect(pictureWatcher.get(), &QFileSystemWatcher::fileChanged, this, [this](const QString& file) {
      // An editor that saves by replacing the file ends the watch: watch the new one.
      if (!pictureWatcher->files().contains(file) && QFileInfo::exists(file))
        pictureWatcher->addPath(file);
      Load();
    });
  }
  const QString file = QString::fromStdString(path);
  // A path that is already watched is not added again.
  if (!pictureWatcher->files().contains(file)) pictureWatcher->addPath(file);
}

QPoint TAppToolbars::MenuPoint(int32_t command) {
  QRect rect;
  QPoint point;
  // When a selector's button is absent, the button of its menu's first command is used instead,
  // for example 96 for selector 84. Otherwise the mouse position is used.
  if (list->LocateButton(command, rect, point, false)) return point;
  for (const TMenuFallback& fallback : kMenuFallbacks) {
    if (fallback.command == command && list->LocateButton(fallback.fallback, rect, point, false))
      return point;
  }
  return QCursor::pos();
}

int32_t NoteSelectorGlyph(int32_t selector, const TInsertionState& state) {
  const auto within = [selector](int value, int count, int32_t first) {
    // A value outside 0 to count-1 falls back to the selector's own glyph. Example: duration 7
    // gives 85.
    return value >= 0 && value < count ? first + value : selector;
  };
  switch (selector) {
    case 84:
      // The first accidental command from 96 to 100 whose accidental matches the state wins.
      for (int32_t command = 96; command <= 100; ++command) {
        if (AccidentalOfCommand(command) == state.accidental) return command;
      }
      return selector;
    case 85: return within(state.duration, 7, 101);
    case 86: return within(state.noteHead, 14, 241);
    default: return selector;
  }
}

int32_t SelectorOfMenu(int32_t firstCommand) {
  for (const TMenuFallback& fallback : kMenuFallbacks) {
    // The reverse of MenuPoint's fallback: 101 gives 85, and an id without an entry gives itself.
    if (fallback.fallback == firstCommand) return fallback.command;
  }
  return firstCommand;
}

QPoint MenuPointAtButton(QWidget* frame, int32_t command) {
  // Any other widget, or null, gives the mouse position.
  if (auto* main = dynamic_cast<TTarlowmedeFrame*>(frame))
    return main->Toolbars().MenuPoint(command);
  return QCursor::pos();
}

}  // namespace kvt
