/*
 * Fetches the firmware table through a replaceable function, sizing a buffer first and filling it
 * second, then leaves the header checks to TableFromRawSMBiosData. Each request to the source runs
 * the whole exchange again.
 */
#include "tables/windows/firmware_table_source.h"

#include <vector>

#include "platform/windows/text_encoding.h"
#include "smbios/table_limits.h"
#include "tables/raw_smbios_data.h"

namespace velmora::tables {

using namespace platform;  // files and system messages

namespace {

constexpr DWORD kRsmb = 'R' << 24 | 'S' << 16 | 'M' << 8 | 'B';
constexpr DWORD kHeaderBytes = 8;

// Must directly follow the failed call, since another system call could replace the last error.
[[noreturn]] void FailWithLastError() {
  throw ETableSourceError(SystemMessage(GetLastError()));
}

std::optional<TRawSMBiosTable> Load(const TGetFirmwareTable& get) {
  if (!get) {
    return std::nullopt;
  }
  // The size first, then the bytes; a table that grew in between is asked for again.
  std::vector<std::uint8_t> buffer;
  UINT size = get(kRsmb, 0, nullptr, 0);
  // Bounded, so a table that keeps growing ends in an error instead of looping forever.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (size == 0) {
      FailWithLastError();
    }
    if (size > kMaxTableFileBytes + kHeaderBytes) {
      throw ETableSourceError("La tabla del firmware ocupa " + std::to_string(size) +
                              " bytes, más de los que se leen");
    }
    buffer.assign(size, 0);
    const UINT got = get(kRsmb, 0, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (got == 0) {
      FailWithLastError();
    }
    // A result above the buffer size is the size needed, not bytes written: offered 4000 and told
    // 4200, the next pass allocates 4200. A smaller result trims the zero padding.
    if (got <= buffer.size()) {
      buffer.resize(got);
      return TableFromRawSMBiosData(buffer, "firmware-table");
    }
    size = got;
  }
  throw ETableSourceError("La tabla del firmware cambia de tamaño mientras se lee");
}

}  // namespace

TGetFirmwareTable SystemGetFirmwareTable() {
  using TFunction = UINT(WINAPI*)(DWORD, DWORD, PVOID, DWORD);
  // Takes no reference on the module, so there is nothing to release; the lookup avoids a
  // load-time import that would stop the program where the function is absent.
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const auto function = kernel ? reinterpret_cast<TFunction>(reinterpret_cast<void*>(
                                     GetProcAddress(kernel, "GetSystemFirmwareTable")))
                               : nullptr;
  if (!function) {
    return {};
  }
  return [function](DWORD provider, DWORD id, void* buffer, DWORD size) {
    return function(provider, id, buffer, size);
  };
}

TableSource FirmwareTableSource(TGetFirmwareTable get) {
  return [get = std::move(get)] { return Load(get); };
}

}  // namespace velmora::tables
