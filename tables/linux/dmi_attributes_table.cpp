// A small SMBIOS table made from the kernel's world-readable DMI attributes and
// /proc/cpuinfo, for users who may not read the firmware's own table.
#include <sys/stat.h>

#include <sstream>
#include <vector>

#include "platform/file_reader.h"
#include "tables/sysfs_table_source.h"

namespace velmora::tables {

using namespace platform;  // files and system messages

namespace {

constexpr std::size_t kMaxAttributeBytes = 4096;
constexpr std::size_t kMaxCpuInfoBytes = 16 * 1024 * 1024;

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// An attribute's value without the line feed the kernel ends it with; empty when the
// attribute is missing or unreadable.
std::string Attribute(const std::string& dir, const char* name) {
  try {
    const TFileContents file =
        ReadSmallFile(dir + "/" + name, kMaxAttributeBytes, TMissingFile::kReturnNothing);
    std::string value(file.Bytes.begin(), file.Bytes.end());
    if (!value.empty() && value.back() == '\n') {
      value.pop_back();
    }
    return value.find('\0') == std::string::npos ? value : std::string();
  } catch (const std::exception&) {
    return {};
  }
}

// Appends a structure: its formatted area and its strings (empty ones get number 0 and
// are not stored; the caller put the numbers into the area).
void AddStructure(std::vector<std::uint8_t>& table, std::vector<std::uint8_t> area,
                  const std::vector<std::string>& strings) {
  area[1] = static_cast<std::uint8_t>(area.size());
  table.insert(table.end(), area.begin(), area.end());
  bool any = false;
  for (const std::string& s : strings) {
    if (!s.empty()) {
      table.insert(table.end(), s.begin(), s.end());
      table.push_back(0);
      any = true;
    }
  }
  if (!any) {
    table.push_back(0);
  }
  table.push_back(0);
}

// String numbers for `strings`, skipping the empty ones.
std::vector<std::uint8_t> StringNumbers(const std::vector<std::string>& strings) {
  std::vector<std::uint8_t> numbers;
  std::uint8_t next = 1;
  for (const std::string& s : strings) {
    numbers.push_back(s.empty() ? 0 : next++);
  }
  return numbers;
}

}  // namespace

std::vector<std::string> PackageModelNames(const std::string& cpuInfo) {
  std::string text;
  try {
    const TFileContents file =
        ReadSmallFile(cpuInfo, kMaxCpuInfoBytes, TMissingFile::kReturnNothing);
    text.assign(file.Bytes.begin(), file.Bytes.end());
  } catch (const std::exception&) {
    return {};
  }
  std::vector<std::string> packages;
  std::vector<std::string> names;
  std::string package;
  std::string name;
  const auto endProcessor = [&] {
    if (!name.empty()) {
      bool seen = false;
      for (const std::string& known : packages) {
        seen = seen || known == package;
      }
      if (!seen) {
        packages.push_back(package);
        names.push_back(name);
      }
    }
    package.clear();
    name.clear();
  };
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const auto colon = line.find(':');
    if (line.find_first_not_of(" \t") == std::string::npos) {
      endProcessor();
      continue;
    }
    if (colon == std::string::npos) {
      continue;
    }
    const std::string key = line.substr(0, line.find_last_not_of(" \t", colon - 1) + 1);
    std::string value = line.substr(colon + 1);
    if (!value.empty() && value.front() == ' ') {
      value.erase(0, 1);
    }
    if (key == "model name") {
      name = value;
    } else if (key == "physical id") {
      package = value;
    }
  }
  endProcessor();
  return names;
}

std::optional<TRawSMBiosTable> TableFromDmiAttributes(const TKernelPaths& paths) {
  if (!IsDirectory(paths.DmiIdDir)) {
    return std::nullopt;
  }
  TRawSMBiosTable raw;
  raw.Origin = "kernel-attributes";
  std::vector<std::uint8_t>& table = raw.Data;

  // Baseboard (type 2), SMBIOS 2.0 layout: Manufacturer 04h, Product 05h, Version 06h,
  // Serial Number 07h. Only when the kernel knows a board: firmware without a baseboard
  // structure (many virtual machines) has neither attribute.
  if (Exists(paths.DmiIdDir + "/board_vendor") || Exists(paths.DmiIdDir + "/board_name")) {
    const std::vector<std::string> board = {Attribute(paths.DmiIdDir, "board_vendor"),
                                            Attribute(paths.DmiIdDir, "board_name")};
    const auto boardNumbers = StringNumbers(board);
    AddStructure(table, {2, 0, 0x00, 0x02, boardNumbers[0], boardNumbers[1], 0, 0}, board);
  }

  // One processor (type 4) per package, SMBIOS 2.0 layout (1Ah bytes): Version at 10h.
  std::uint16_t handle = 0x0400;
  for (const std::string& name : PackageModelNames(paths.CpuInfo)) {
    std::vector<std::uint8_t> area(0x1A, 0);
    area[0] = 4;
    area[2] = static_cast<std::uint8_t>(handle & 0xFF);
    area[3] = static_cast<std::uint8_t>(handle >> 8);
    area[0x10] = 1;
    AddStructure(table, area, {name});
    ++handle;
  }
  AddStructure(table, {127, 0, 0xFF, 0xFE}, {});
  return raw;
}

}  // namespace velmora::tables
