// The saved report: one line of the file per report line, each followed by CR LF,
// UTF-8 without byte-order mark.
#pragma once

#include <string>
#include <vector>

namespace velmora {

std::string ReportFileText(const std::vector<std::string>& lines);

// The report file's name: the user's name, "_REPORTE ", the window's caption, ".txt".
std::string ReportFileName(const std::string& userName, const std::string& caption);

// Writes the file in one write, replacing an existing one. Throws
// platform::EFCreateError or platform::EWriteError.
void SaveReport(const std::vector<std::string>& lines, const std::string& path);

}  // namespace velmora
