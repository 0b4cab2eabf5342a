/*
 * Reads the system's name and version from the first os-release file that can be read, line by
 * line, and ignores the other keys.
 */
#include "platform/os_release.h"

#include <sstream>

#include "platform/file_reader.h"

namespace velmora::platform {

namespace {

// A value as os-release(5) writes it: bare, or in quotes with backslash escapes.
std::string Unquoted(std::string value) {
  // A lone quote is shorter than 2 and stays as it is.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    std::string plain;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
      // The backslash is dropped and the next character kept: "a\$b" gives a$b. One right before
      // the closing quote stays.
      if (value[i] == '\\' && i + 2 < value.size()) {
        ++i;
      }
      plain += value[i];
    }
    return plain;
  }
  return value;
}

}  // namespace

TSystemName OsRelease(const std::string& root) {
  for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
    TFileContents contents;
    try {
      contents = ReadSmallFile(root + file, 64 * 1024, TMissingFile::kReturnNothing);
    } catch (const EFileError&) {
      // A file that is unreadable or over 64 KB counts as missing, and the next one is tried.
      continue;
    }
    if (!contents.Exists) {
      continue;
    }
    TSystemName system;
    std::istringstream lines(std::string(contents.Bytes.begin(), contents.Bytes.end()));
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("PRETTY_NAME=", 0) == 0) {
        system.name = Unquoted(line.substr(12));
      } else if (line.rfind("VERSION_ID=", 0) == 0) {
        system.version = Unquoted(line.substr(11));
      }
    }
    // The first file read decides, even when it has neither key.
    return system;
  }
  return {};
}

}  // namespace velmora::platform
