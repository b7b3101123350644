/*
 * Turns a load's repair flags into warning lines, in table order: each flagged kind gives one line
 * naming the file in quotes and ending with that kind's fixed text.
 */
#include "notation/files/load_left_out_report.h"

#include <string>

#include "utils/alert_log.h"

namespace kvt {

void ReportLeftOutParts(const TLoadRepairs& repairs, std::string_view path, TAlertLog& log) {
  // Each row pairs a pointer to a TLoadRepairs flag with its text, so a new kind needs only a new
  // row.
  const struct {
    bool TLoadRepairs::*kind;
    const char* text;
  } kWarnings[] = {
      {&TLoadRepairs::stavesLeftOut,
       "has more than 255 staves: the staves after the 255th were left out."},
      {&TLoadRepairs::propertiesLeftOut,
       "has user objects of more than 16 properties: the properties after the 16th were left out."},
      {&TLoadRepairs::textsCut,
       "has texts of more than 254 characters: they keep their first 254."},
  };
  for (const auto& warning : kWarnings) {
    if (!(repairs.*warning.kind)) continue;
    std::string line = "Warning: The file \"";
    line.append(path);
    line += "\" ";
    line += warning.text;
    log.AddLine(line);
  }
}

}  // namespace kvt
