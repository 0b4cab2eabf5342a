#include "capture/privacy.h"

#include <array>
#include <cstdio>
#include <random>
#include <span>
#include <sstream>

namespace velmora::capture {

namespace {

// The string-number fields that name one machine, by structure type, and whether the
// type's every string is free-form text that may name anything.
struct TPrivateFields {
  std::uint8_t type;
  std::array<std::uint8_t, 2> strings;  // offsets of string numbers; 0: none
  bool everyString;
};
constexpr TPrivateFields kPrivate[] = {
    {1, {0x07, 0}, false},      // System: Serial Number (the UUID follows, see below)
    {2, {0x07, 0x08}, false},   // Baseboard: Serial Number, Asset Tag
    {3, {0x07, 0x08}, false},   // Enclosure: Serial Number, Asset Tag Number
    {4, {0x20, 0x21}, false},   // Processor: Serial Number, Asset Tag
    {11, {0, 0}, true},         // OEM Strings
    {12, {0, 0}, true},         // System Configuration Options
    {17, {0x18, 0x19}, false},  // Memory Device: Serial Number, Asset Tag
    {22, {0x07, 0}, false},     // Portable Battery: Serial Number
    {39, {0x08, 0x09}, false},  // System Power Supply: Serial Number, Asset Tag Number
};
constexpr std::size_t kUuidOffset = 0x08;         // type 1's 16-byte UUID
constexpr std::size_t kBatterySbdsSerial = 0x10;  // type 22's SBDS Serial Number (a WORD)

// Overwrites string `number` (from 1) of the string set at [first, end) with "X"s.
void ScrubString(std::span<std::uint8_t> set, std::uint8_t number) {
  std::size_t at = 0;
  for (std::uint8_t n = 1; at < set.size() && set[at] != 0; ++n) {
    std::size_t stop = at;
    while (stop < set.size() && set[stop] != 0) {
      ++stop;
    }
    if (n == number) {
      std::fill(set.begin() + static_cast<std::ptrdiff_t>(at),
                set.begin() + static_cast<std::ptrdiff_t>(stop), std::uint8_t{'X'});
      return;
    }
    at = stop + 1;
  }
}

void ScrubEveryString(std::span<std::uint8_t> set) {
  for (std::size_t at = 0; at < set.size() && set[at] != 0;) {
    while (at < set.size() && set[at] != 0) {
      set[at++] = 'X';
    }
    ++at;
  }
}

std::vector<std::string> Lines(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::uint8_t> Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  return {text.begin(), text.end()};
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

void ScrubTable(std::vector<std::uint8_t>& table) {
  const std::size_t size = table.size();
  std::size_t offset = 0;
  while (offset + 4 <= size) {
    const std::uint8_t type = table[offset];
    const std::uint8_t length = table[offset + 1];
    if (length < 4 || offset + length > size) {
      return;  // a broken structure: the reader stops there too
    }
    // The string set: from the formatted area's end to its two 0 bytes (or the table's end).
    const std::size_t setStart = offset + length;
    std::size_t setEnd = setStart;
    while (setEnd + 1 < size && !(table[setEnd] == 0 && table[setEnd + 1] == 0)) {
      ++setEnd;
    }
    if (setEnd + 1 >= size) {
      setEnd = size;  // no end mark: the last string runs to the table's end
    }
    const std::span<std::uint8_t> set(table.data() + setStart, setEnd - setStart);
    for (const TPrivateFields& fields : kPrivate) {
      if (fields.type != type) {
        continue;
      }
      if (fields.everyString) {
        ScrubEveryString(set);
      }
      for (const std::uint8_t field : fields.strings) {
        if (field != 0 && field < length && table[offset + field] != 0) {
          ScrubString(set, table[offset + field]);
        }
      }
    }
    if (type == 1 && length >= kUuidOffset + 16) {
      std::fill_n(table.begin() + static_cast<std::ptrdiff_t>(offset + kUuidOffset), 16, 0);
    }
    if (type == 22 && length >= kBatterySbdsSerial + 2) {
      std::fill_n(table.begin() + static_cast<std::ptrdiff_t>(offset + kBatterySbdsSerial), 2, 0);
    }
    if (type == 127) {
      return;
    }
    offset = setEnd + 2;
  }
}

std::vector<std::uint8_t> ScrubFile(const std::string& path, std::vector<std::uint8_t> bytes) {
  std::vector<std::string> kept;
  if (EndsWith(path, "/cpuinfo")) {
    for (const std::string& line : Lines(bytes)) {
      const std::string key = line.substr(0, line.find_first_of("\t:"));
      if (line.empty() || key == "processor" || key == "cpu MHz" || key == "model name" ||
          key == "physical id") {
        kept.push_back(line);
      }
    }
  } else if (EndsWith(path, "/self/mountinfo")) {
    for (const std::string& line : Lines(bytes)) {
      std::istringstream in(line);
      std::string id, parent, device, root, mountPoint;
      if (in >> id >> parent >> device >> root >> mountPoint && mountPoint == "/") {
        kept.push_back(id + " " + parent + " " + device + " " + root + " " + mountPoint);
      }
    }
  } else if (path.find("/udev/data/b") != std::string::npos) {
    for (const std::string& line : Lines(bytes)) {
      if (line.rfind("E:ID_PART_TABLE_TYPE=", 0) == 0) {
        kept.push_back(line);
      }
    }
  } else {
    return bytes;
  }
  return Joined(kept);
}

std::vector<std::uint8_t> ScrubDiskStart(std::vector<std::uint8_t> bytes) {
  // Kept: the MBR's boot signature (510, 511) and GPT's header signature (512 to 519).
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i != 510 && i != 511 && !(i >= 512 && i < 520)) {
      bytes[i] = 0;
    }
  }
  return bytes;
}

std::string PlaceholderHostName() {
  std::random_device random;
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
  return std::string("equipo-") + digits;
}

}  // namespace velmora::capture
