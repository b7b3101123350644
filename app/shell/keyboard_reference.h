#pragma once
// The manual's keyboard reference: every key of the score window's and the program's key
// tables (edit_key_table.h) with the command it runs, linked to that command's topic. It is
// made from the tables the program matches keys against, so it cannot drift from the keys.

#include <QString>

namespace kvt {

class THelpIndex;

// The page as HTML; commands are named by their menu text, else by the heading of their topic
// in the manual, else by their number.
QString KeyboardReferenceHtml(const THelpIndex& index);

}  // namespace kvt
