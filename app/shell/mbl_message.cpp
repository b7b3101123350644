/*
 * Shows a message box whose caption and text come from the program's string table, the text being
 * a printf format filled from the caller's arguments. MBLMessage uses one text string; MBLMessageN
 * joins `count` strings with consecutive ids into one format. Both pass their va_list to
 * xMBLMessage, which formats it with FormatAll.
 */
#include "app/shell/mbl_message.h"

#include <QString>
#include <cstdio>
#include <string>

#include "app/string_table.h"
#include "tools/format_message_box.h"

namespace kvt {

namespace {

// printf into a string of whatever length the text needs.
std::string FormatAll(const char* format, va_list args) {
  // Measuring consumes a va_list, so it uses a copy and `args` stays usable for the real write.
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length <= 0) return std::string();
  // One extra byte for the terminator vsnprintf writes, cut off by the resize: "%d items" with 12
  // gives length 8 and a 9-byte buffer.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace

int xMBLMessage(QWidget* parent, uint32_t type, int captionId, int firstTextId, int count,
                va_list args) {
  const char* caption = LoadProgramString(captionId);
  // Nothing is shown and 0 returned when the caption or any text piece is missing, or when count
  // is not positive.
  if (caption == nullptr || count <= 0) return 0;
  std::string format;
  for (int i = 0; i < count; ++i) {
    const char* piece = LoadProgramString(firstTextId + i);
    if (piece == nullptr) return 0;
    format += piece;
  }
  return ShowOwnedMessageBox(parent, type, QString::fromUtf8(caption),
                             QString::fromStdString(FormatAll(format.c_str(), args)));
}

int MBLMessage(QWidget* parent, uint32_t type, int captionId, int textId, ...) {
  va_list args;
  va_start(args, textId);
  const int result = xMBLMessage(parent, type, captionId, textId, 1, args);
  va_end(args);
  return result;
}

int MBLMessageN(QWidget* parent, uint32_t type, int captionId, int firstTextId, int count, ...) {
  va_list args;
  va_start(args, count);
  const int result = xMBLMessage(parent, type, captionId, firstTextId, count, args);
  va_end(args);
  return result;
}

}  // namespace kvt
