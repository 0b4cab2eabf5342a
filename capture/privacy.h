// What a capture keeps out: the machine's serial numbers, asset tags and UUID, its host
// name, and whatever a file read for the facts holds beyond what they use. Each is
// overwritten in place, so that offsets and lengths still hold and the decoding reads
// the same structures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::capture {

// The firmware table with every serial number, asset tag and the system UUID replaced:
// each such string by as many "X" as it has bytes, the UUID by zero bytes. Types 1
// (system), 2 (board), 3 (enclosure), 4 (processor), 17 (memory device), 22 (battery)
// and 39 (power supply), and the free-form OEM strings (11) and configuration options
// (12). Reads no byte past the table.
void ScrubTable(std::vector<std::uint8_t>& table);

// A file's bytes as a capture keeps them: only the lines that the facts read (the
// processors' count and speed from cpuinfo; the root mount's first five fields; udev's
// partition table type); of a disk's first sectors, only the MBR and GPT signatures.
// Any other file as it is.
std::vector<std::uint8_t> ScrubFile(const std::string& path, std::vector<std::uint8_t> bytes);
std::vector<std::uint8_t> ScrubDiskStart(std::vector<std::uint8_t> bytes);

// The host name a capture carries instead of the machine's: "equipo-" and eight random
// hexadecimal digits, so that a fleet's captures still tell machines apart.
std::string PlaceholderHostName();

}  // namespace velmora::capture
