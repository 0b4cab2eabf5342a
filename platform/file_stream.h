// Writing a whole file in one go, with the two errors a save can end in.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace velmora::platform {

// A file that could not be written: what() is the toolkit's own text, which the main
// window shows as it always has; Explained() says in Spanish what failed, on which file
// and why (the system's reason).
class EFileWriteError : public std::runtime_error {
 public:
  EFileWriteError(const std::string& message, std::string explained, std::string reason)
      : std::runtime_error(message), explained_(std::move(explained)), reason_(std::move(reason)) {}
  const std::string& Explained() const { return explained_; }
  const std::string& Reason() const { return reason_; }  // the system's reason alone

 private:
  std::string explained_;
  std::string reason_;
};

// "Unable to create file "<path>"": the file could not be created or truncated.
class EFCreateError : public EFileWriteError {
 public:
  EFCreateError(const std::string& path, const std::string& reason)
      : EFileWriteError("Unable to create file \"" + path + "\"",
                        "No se puede crear el archivo \"" + path + "\": " + reason, reason) {}
};

// "Stream write error": the write stopped before the whole text was written.
class EWriteError : public EFileWriteError {
 public:
  EWriteError(const std::string& path, const std::string& reason)
      : EFileWriteError("Stream write error",
                        "No se pudo escribir todo el archivo \"" + path + "\": " + reason, reason) {
  }
};

// The Spanish text of a file error (Explained()), else the error's own.
inline std::string SpanishFileError(const std::exception& error) {
  const auto* file = dynamic_cast<const EFileWriteError*>(&error);
  return file ? file->Explained() : error.what();
}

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
