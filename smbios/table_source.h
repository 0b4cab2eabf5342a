// The table-source seam of the SMBIOS reader: whatever hands the reader its raw
// structure table (the kernel, a dump file, Windows Management Instrumentation, a test).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

// What a table source yields: the version numbers and the structure table itself,
// which begins with the header of its first structure at offset 0.
struct TRawSMBiosTable {
  std::uint8_t MajorVersion = 0;
  std::uint8_t MinorVersion = 0;
  std::uint8_t DmiRevision = 0;
  std::vector<std::uint8_t> Data;
  // Where the table came from, for reports: "kernel" (the kernel's copy of the
  // firmware's table), "kernel-attributes" (made from what the kernel lets everyone
  // read), "dump" (a file), "wmi" (Windows Management Instrumentation),
  // "firmware-table" (Windows' GetSystemFirmwareTable); empty in tests.
  std::string Origin = {};
};

// A source yields nothing (std::nullopt) when the machine exposes no table, which is
// not an error. It throws ETableSourceError (or another std::exception) when a table
// should be there but cannot be obtained; the reader passes that error on unchanged.
using TableSource = std::function<std::optional<TRawSMBiosTable>()>;

class ETableSourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace velmora
