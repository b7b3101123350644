/*
 * Lets the user pick a user-object type from the loaded types and acts on the plug-in file named
 * after it. Every action first resolves the typed text with ResolveUserTypeName against the loaded
 * types. OK also requires the resolved name to be one of the types; Find Online and New Type
 * accept any name that resolves. The help view is refreshed on every text change. NewType writes
 * the template as the type's file, reports it through typeAdded, and adds the name to the dialog's
 * own copy of the types.
 */
#include "app/dialogs/user_objects/add_user_object_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "app/dialogs/user_objects/edit_code_dialog.h"
#include "scripting/object_repository.h"
#include "scripting/user_object_plugins.h"
#include "scripting/user_object_type_text.h"
#include "tools/format_message_box.h"
#include "tools/message_box_service.h"
#include "tools/shell_utilities.h"
#include "utils/atomic_file_write.h"
#include "utils/stream.h"

namespace kvt {
namespace {

constexpr int kCmdInsertUserObject = 166;

}  // namespace

TAddUserObjectDialog::TAddUserObjectDialog(QWidget* parent, const std::vector<std::string>& types,
                                           const TAddObjectSources& sources,
                                           const std::string& typeName)
    : TKVTAppDialog(parent, kCmdInsertUserObject),
      types(types),
      sources(sources),
      typeBox(new QComboBox(this)),
      help(new QTextBrowser(this)) {
  setWindowTitle(QStringLiteral("Add Object"));
  SetControlId(typeBox, kTypeId);
  SetControlId(help, kHelpId);
  typeBox->setEditable(true);
  // NoInsert stops Enter from adding the typed name as an item, so the list holds only the given
  // types and those NewType adds.
  typeBox->setInsertPolicy(QComboBox::NoInsert);
  typeBox->lineEdit()->setMaxLength(63);
  for (const std::string& type : types) typeBox->addItem(QString::fromStdString(type));
  help->setOpenLinks(false);
  help->setPlainText(QString::fromLatin1(kIntroText));
  // Since setOpenLinks(false) stops the view following links itself, every clicked link reaches
  // OpenLink, which opens only web links.
  connect(help, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { OpenLink(url); });
  connect(typeBox, &QComboBox::currentTextChanged, this,
          [this](const QString& text) { ShowHelp(text); });
  // setCurrentText triggers ShowHelp only if the text actually changes. If the name equals the
  // first item, no signal fires, hence the explicit call below.
  typeBox->setCurrentText(QString::fromStdString(typeName));
  // Selected, so that what the user types replaces the last type instead of joining it.
  typeBox->lineEdit()->selectAll();
  ShowHelp(typeBox->currentText());

  auto* label = new QLabel(QStringLiteral("Object &Type:"), this);
  label->setBuddy(typeBox);
  auto* form = new QFormLayout;
  form->addRow(label, typeBox);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* viewSource =
      buttons->addButton(QStringLiteral("&View Source..."), QDialogButtonBox::ActionRole);
  auto* newType = buttons->addButton(QStringLiteral("&New Type..."), QDialogButtonBox::ActionRole);
  auto* findOnline =
      buttons->addButton(QStringLiteral("&Find Online..."), QDialogButtonBox::ActionRole);
  auto* manage =
      buttons->addButton(QStringLiteral("&Manage Objects..."), QDialogButtonBox::ActionRole);
  // New Type needs a template to write, so it is hidden without one; Find Online needs a site.
  newType->setVisible(!sources.templateText.empty());
  findOnline->setVisible(!sources.webSite.empty());
  SetControlId(findOnline, kFindOnlineId);
  connect(findOnline, &QPushButton::clicked, this, [this] { FindOnline(); });
  SetControlId(viewSource, kViewSourceId);
  SetControlId(newType, kNewTypeId);
  SetControlId(manage, kManageObjectsId);
  // Manage Objects closes with kManageObjectsId rather than accept, so the type is not checked and
  // Chosen() stays empty.
  connect(manage, &QPushButton::clicked, this, [this] { done(kManageObjectsId); });
  connect(viewSource, &QPushButton::clicked, this, [this] { ViewSource(); });
  connect(newType, &QPushButton::clicked, this, [this] { NewType(); });
  SetControlId(buttons->button(QDialogButtonBox::Ok), IDOK);
  SetControlId(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(help);
  layout->addWidget(buttons);
}

QString TAddUserObjectDialog::HelpHtml(const std::string& text) {
  // Escaped first, so nothing of the plug-in's text is taken as markup; only web addresses
  // become links.
  QString html = QString::fromStdString(text).toHtmlEscaped();
  static const QRegularExpression kWebAddress(QStringLiteral(R"((https?://[^\s<>"']+))"),
                                              QRegularExpression::CaseInsensitiveOption);
  html.replace(kWebAddress, QStringLiteral(R"(<a href="\1">\1</a>)"));
  // pre with pre-wrap keeps the plug-in text's line breaks and spacing while still wrapping long
  // lines.
  return QStringLiteral("<pre style=\"white-space: pre-wrap\">") + html + QStringLiteral("</pre>");
}

bool TAddUserObjectDialog::OpenLink(const QUrl& url) {
  if (!IsWebLink(url.toString().toStdString())) return false;
  return QDesktopServices::openUrl(url);
}

void TAddUserObjectDialog::ShowHelp(const QString& typeName) {
  // Both a name that does not resolve and a type whose help text is empty fall back to the intro
  // text.
  const std::optional<std::string> type = ResolveUserTypeName(typeName.toStdString(), types);
  const std::string text =
      type ? UserObjectHelpText(sources.pluginFolder, *type) : std::string();
  if (text.empty())
    help->setPlainText(QString::fromLatin1(kIntroText));
  else
    help->setHtml(HelpHtml(text));
}

void TAddUserObjectDialog::accept() {
  const std::string text = typeBox->currentText().toStdString();
  const std::optional<std::string> type = ResolveUserTypeName(text, types);
  if (!type) {
    FormatMessageBox(this, MB_OK | MB_ICONEXCLAMATION, "Add Object",
                     "'%s' is not a valid object type name.", text.c_str());
    return;
  }
  // An object of a type no plug-in provides would do and show nothing.
  if (std::find(types.begin(), types.end(), *type) == types.end()) {
    FormatMessageBox(this, MB_OK | MB_ICONEXCLAMATION, "Add Object",
                     "No plug-in provides the object type '%s'.", type->c_str());
    return;
  }
  // chosen is set only here, so Chosen() has a value only after both checks have passed.
  chosen = *type;
  TKVTAppDialog::accept();
}

std::string TAddUserObjectDialog::PluginPath(const std::string& typeName) const {
  if (sources.pluginFolder.empty()) return {};
  // The path is folder / (type + kPluginSuffix). An empty plug-in folder gives an empty path,
  // which every caller treats as having no file.
  return (std::filesystem::path(sources.pluginFolder) / (typeName + kPluginSuffix)).string();
}

void TAddUserObjectDialog::ViewSource() {
  const std::optional<std::string> type =
      ResolveUserTypeName(typeBox->currentText().toStdString(), types);
  const std::string path = type ? PluginPath(*type) : std::string();
  std::ifstream stream(path, std::ios::binary);
  // An empty path fails to open too; either way the user hears a beep and nothing is shown.
  if (path.empty() || !stream) {
    QApplication::beep();
    return;
  }
  // Reads the whole file as bytes, with no line-ending conversion.
  std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  TEditCodeRequest request;
  request.caption = *type + kPluginSuffix;
  request.readOnly = true;
  // Read-only with no button text and no question hides the first button, so this is a view closed
  // with Cancel.
  EditCode(this, request, text);
}

void TAddUserObjectDialog::FindOnline() {
  // A type not loaded here is what one looks for online: any valid name is asked.
  const std::optional<std::string> type =
      ResolveUserTypeName(typeBox->currentText().toStdString(), types);
  const std::string address =
      type ? ObjectLookupUrl(sources.webSite, *type, sources.version) : std::string();
  const bool opened = !address.empty() &&
                      (sources.openUrl ? sources.openUrl(address) : ShellOpenUrl(address));
  if (!opened) QApplication::beep();
}

void TAddUserObjectDialog::NewType() {
  const std::string typed = typeBox->currentText().toStdString();
  const std::optional<std::string> type = ResolveUserTypeName(typed, types);
  if (!type) {
    FormatMessageBox(this, MB_OK | MB_ICONEXCLAMATION, "Add Object",
                     "'%s' is not a valid object type name.", typed.c_str());
    return;
  }
  const std::string path = PluginPath(*type);
  std::error_code error;
  // An existing file is never overwritten; New Type only creates files that are not there yet.
  if (path.empty() || sources.templateText.empty() || std::filesystem::exists(path, error)) {
    QApplication::beep();
    return;
  }
  std::string text = sources.templateText;
  TEditCodeRequest request;
  request.caption = *type + kPluginSuffix;
  request.buttonText = "Create";
  // EditCode fills %s with the button label, so the user is asked "Are you sure that you want to
  // 'Create' this?".
  request.question = "Are you sure that you want to '%s' this?";
  // Cancelling the edit or the confirmation returns before anything is written.
  if (!EditCode(this, request, text)) return;
  // The text written is the user's edited template, not the original.
  const bool written = WriteFileAtomically(path, TSaveBackups{}, [&](TKRVStream& file) {
    file.Write(text.data(), static_cast<int>(text.size()));
    return true;
  });
  if (!written) {
    FormatMessageBox(this, MB_OK | MB_ICONEXCLAMATION, "Add Object",
                     "The file '%s' could not be written.", path.c_str());
    return;
  }
  // typeAdded runs before the dialog's own list is updated, so the caller can load the new file
  // first.
  if (sources.typeAdded) sources.typeAdded(*type);
  // A type that is already listed, for example one matched case-insensitively, is not added twice.
  if (std::find(types.begin(), types.end(), *type) == types.end()) {
    types.push_back(*type);
    typeBox->addItem(QString::fromStdString(*type));
  }
  typeBox->setCurrentText(QString::fromStdString(*type));
  // Called directly because setCurrentText does not signal when the text is unchanged, and the
  // help must now come from the new file.
  ShowHelp(typeBox->currentText());
}

int ChooseUserObjectType(QWidget* parent, const std::vector<std::string>& types,
                         const TAddObjectSources& sources, std::string& typeName) {
  TAddUserObjectDialog dialog(parent, types, sources, typeName);
  const int result = dialog.exec();
  // The caller's typeName changes only on IDOK.
  if (result == IDOK) typeName = dialog.Chosen();
  // Any other result, including a plain close, is reported as IDCANCEL.
  return result == IDOK || result == TAddUserObjectDialog::kManageObjectsId ? result : IDCANCEL;
}

}  // namespace kvt
