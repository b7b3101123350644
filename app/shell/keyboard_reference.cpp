/*
 * Builds the keyboard reference page as HTML: each binding of the program's table and of the score
 * window's table becomes a row with its keys and its command's name. The name links to the page
 * and anchor of the command's topic whenever the index knows one. The page carries the reference
 * topic's own anchor and a link back to the contents.
 */
#include "app/shell/keyboard_reference.h"

#include "app/editor/edit_command_texts.h"
#include "app/editor/edit_key_table.h"
#include "app/shell/help_topics.h"

namespace kvt {

namespace {

// A menu text as read: without the mnemonic mark and the key after the tab.
QString PlainMenuText(std::string_view text) {
  // Each byte is taken as one Latin-1 character.
  QString plain = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  const qsizetype tab = plain.indexOf(QLatin1Char('\t'));
  // For example, "&Copy\tCtrl+C" is cut to "&Copy" and then loses the mark, giving "Copy".
  if (tab >= 0) plain.truncate(tab);
  return plain.remove(QLatin1Char('&'));
}

QString CommandName(int id, const THelpIndex& index) {
  QString name = PlainMenuText(EditCommandText(id));
  // With no menu text, the command id is taken as a dialog resource id to find a topic, and the
  // heading that holds that topic's anchor names the command.
  if (name.isEmpty())
    name = QString::fromStdString(index.HeadingOf(HelpTopicAnchor(GetDialogHelpTopic(id))));
  // Example: id 4100 with neither a menu text nor a heading gives "Command 4100".
  if (name.isEmpty()) name = QStringLiteral("Command %1").arg(id);
  return name;
}

QString KeyRows(TKeyTable table, const THelpIndex& index) {
  QString rows;
  for (const TKeyBinding& binding : EditKeyBindings()) {
    if (binding.table != table) continue;
    const std::string anchor = HelpTopicAnchor(GetDialogHelpTopic(binding.id));
    const std::string page = index.PageOf(anchor);
    // Escaped before the link is wrapped around it, so a name holding < or & stays text and the
    // link markup is not escaped.
    QString name = CommandName(binding.id, index).toHtmlEscaped();
    if (!page.empty())
      name = QStringLiteral("<a href=\"%1#%2\">%3</a>")
                 .arg(QString::fromStdString(page), QString::fromStdString(anchor), name);
    rows += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>\n")
                .arg(QString::fromStdString(binding.keys).toHtmlEscaped(), name);
  }
  return rows;
}

}  // namespace

QString KeyboardReferenceHtml(const THelpIndex& index) {
  // One arg call fills %1 to %4: the reference topic's anchor, the program's rows, the score
  // window's rows and the contents page.
  return QStringLiteral(
             "<html><head><title>Keyboard Reference</title></head><body>\n"
             "<h1><a name=\"%1\"></a>Keyboard Reference</h1>\n"
             "<p>A letter or sign key works as typed, with or without Shift; it never works "
             "while Ctrl is held. Keys with Ctrl, Alt or Shift and the function keys work as "
             "written.</p>\n"
             "<h2>Keys of the program</h2>\n<p>These work wherever the main window has the "
             "keyboard.</p>\n<table cellpadding=\"3\">\n%2</table>\n"
             "<h2>Keys of a score window</h2>\n<p>These work while a score window's editor has "
             "the keyboard.</p>\n<table cellpadding=\"3\">\n%3</table>\n"
             "<p><a href=\"%4\">Contents</a></p>\n</body></html>\n")
      .arg(QString::fromStdString(HelpTopicAnchor(kKeyboardReferenceTopic)),
           KeyRows(TKeyTable::kApplication, index), KeyRows(TKeyTable::kEditMenu, index),
           QString::fromLatin1(kHelpContentsPage));
}

}  // namespace kvt
