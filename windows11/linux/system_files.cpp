/*
 * Answers the Linux facts' questions from the running machine's file system, turning its errors
 * into a reason, a false or an empty optional, so the decoding meets no file exception.
 */
#include <filesystem>
#include <fstream>

#include "platform/file_reader.h"
#include "windows11/linux/linux_files.h"

namespace velmora::windows11 {

namespace fs = std::filesystem;

TLinuxFiles SystemLinuxFiles() {
  TLinuxFiles files;
  files.read = [](const std::string& path, std::size_t maxBytes) {
    // The reader reports trouble by throwing EFileError; here that becomes an unreadable answer
    // that keeps the system's words. Other exception types pass through.
    try {
      platform::TFileContents file =
          platform::ReadSmallFile(path, maxBytes, platform::TMissingFile::kReturnNothing);
      return file.Exists ? TFileAnswer::Read(std::move(file.Bytes)) : TFileAnswer::Missing();
    } catch (const platform::EFileError& error) {
      return TFileAnswer::Unreadable(error.what());
    }
  };
  files.exists = [](const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
  };
  files.canonical = [](const std::string& path) -> std::optional<std::string> {
    std::error_code error;
    const fs::path resolved = fs::canonical(path, error);
    if (error) {
      return std::nullopt;
    }
    return resolved.string();
  };
  files.hasEntries = [](const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error) && !fs::is_empty(path, error);
  };
  files.readStart = [](const std::string& path,
                       std::size_t count) -> std::optional<std::vector<std::uint8_t>> {
    std::ifstream raw(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(count);
    // Reading fewer than `count` bytes sets the stream's fail state, as a failed open does, so a
    // partly filled buffer is not returned.
    if (!raw.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count))) {
      return std::nullopt;
    }
    return bytes;
  };
  return files;
}

}  // namespace velmora::windows11
