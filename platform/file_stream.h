// Writing a whole file in one go, with the two errors a save can end in.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora::platform {

// "Unable to create file "<path>"": the file could not be created or truncated.
class EFCreateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "Stream write error": the write stopped before the whole text was written.
class EWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Creates the file at `path` (or truncates an existing one), writes `bytes` in a single
// write and closes it. What was written before a failed write stays in the file.
void WriteWholeFile(const std::string& path, std::string_view bytes);

// Writes `bytes` into a new file beside `path` and renames it over `path`, so that a
// link standing at `path` is replaced, never followed. An existing file there that may
// not be written (a read-only file of the user's) is left alone: EFCreateError, as for a
// folder in the way. Nothing but `path` is left behind, on every path.
void ReplaceWholeFile(const std::string& path, std::string_view bytes);

// True when `path` names an existing file (not a folder).
bool FileExists(const std::string& path);

}  // namespace velmora::platform
