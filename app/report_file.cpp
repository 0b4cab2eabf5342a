/*
 * Turns report lines into the text of a text file, builds that file's name and writes it; a report
 * without lines gives an empty text.
 */
#include "app/report_file.h"

#include "platform/file_stream.h"

namespace velmora {

std::string ReportFileText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::string ReportFileName(const std::string& userName, const std::string& caption) {
  return userName + "_REPORTE " + caption + ".txt";
}

void SaveReport(const std::vector<std::string>& lines, const std::string& path) {
  platform::WriteWholeFile(path, ReportFileText(lines));
}

}  // namespace velmora
