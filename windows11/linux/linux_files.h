// The questions the Linux facts ask of the file system, each through one function, so
// that a capture records the answers on one machine and replays them on any other: the
// decoding in linux_facts.cpp is the same either way. SystemLinuxFiles() asks this
// machine (Linux only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora::windows11 {

// A whole small file: missing, there but unreadable (with the system's reason), or read.
struct TFileAnswer {
  enum class TKind { kMissing, kUnreadable, kRead };
  TKind kind = TKind::kMissing;
  std::vector<std::uint8_t> bytes;
  std::string error;  // with kUnreadable: what the system said

  static TFileAnswer Missing() { return {}; }
  static TFileAnswer Read(std::vector<std::uint8_t> b) { return {TKind::kRead, std::move(b), {}}; }
  static TFileAnswer Unreadable(std::string why) {
    return {TKind::kUnreadable, {}, std::move(why)};
  }
};

struct TLinuxFiles {
  // The regular file at the path, at most `maxBytes` of it (a larger one is unreadable).
  std::function<TFileAnswer(const std::string& path, std::size_t maxBytes)> read;
  std::function<bool(const std::string& path)> exists;
  // The path with every link followed, as "/"-separated text; none when it leads nowhere.
  std::function<std::optional<std::string>(const std::string& path)> canonical;
  // A folder that holds at least one entry.
  std::function<bool(const std::string& path)> hasEntries;
  // The first `count` bytes of a device or file; none when fewer can be read.
  std::function<std::optional<std::vector<std::uint8_t>>(const std::string& path,
                                                         std::size_t count)>
      readStart;
};

#if !defined(_WIN32)
TLinuxFiles SystemLinuxFiles();
#endif

}  // namespace velmora::windows11
