#include "smbios/dump_file.h"

#include <algorithm>

#include "smbios/entry_point.h"
#include "smbios/table_limits.h"

namespace velmora {

namespace {

std::string Quoted(const std::string& fileName) {
  return "\"" + fileName + "\"";
}

// Throws, naming the file, when `bytes` (with no entry point) are not a structure table:
// its structures must walk, each header at least 4 bytes long and each string set ended
// inside the file, to the end-of-table structure or to exactly the file's end. A walk
// that meets a header shorter than 4 after whole structures ends there: firmware leaves
// such damaged tails (Hyper-V), and the reader stops at them too.
void CheckRawTable(std::span<const std::uint8_t> bytes, const std::string& fileName) {
  const auto fail = [&](const std::string& reason) {
    throw ETableSourceError("El archivo " + Quoted(fileName) +
                            " no es una tabla SMBIOS ni tiene punto de entrada: " + reason);
  };
  std::size_t offset = 0;
  std::size_t structures = 0;
  while (offset < bytes.size()) {
    const std::string where = "la estructura del byte " + std::to_string(offset);
    if (bytes.size() - offset < 4) {
      fail(where + " queda cortada por el final del archivo");
    }
    const std::uint8_t type = bytes[offset];
    const std::uint8_t length = bytes[offset + 1];
    if (length < 4) {
      if (structures > 0) {
        return;
      }
      fail(where + " dice medir " + std::to_string(length) + " bytes (al menos son 4)");
    }
    if (type == 127 && structures == 0) {
      fail("empieza por la estructura de fin de tabla");
    }
    if (length > bytes.size() - offset) {
      fail(where + " mide " + std::to_string(length) + " bytes y se sale del archivo");
    }
    // The string set: up to and including two NUL bytes in a row.
    std::size_t end = offset + length;
    while (end + 1 < bytes.size() && !(bytes[end] == 0 && bytes[end + 1] == 0)) {
      ++end;
    }
    if (end + 1 >= bytes.size()) {
      fail("los textos de " + where + " no terminan dentro del archivo");
    }
    ++structures;
    if (type == 127) {
      return;
    }
    offset = end + 2;
  }
}

}  // namespace

TRawSMBiosTable TableFromDumpBytes(std::span<const std::uint8_t> bytes,
                                   const std::string& fileName) {
  if (bytes.empty()) {
    throw ETableSourceError("El archivo " + Quoted(fileName) + " está vacío");
  }
  TRawSMBiosTable raw;
  if (!HasEntryPointAnchor(bytes)) {
    CheckRawTable(bytes, fileName);
    raw.Data.assign(bytes.begin(), bytes.end());  // a raw table, first structure at 0
    return raw;
  }
  TEntryPoint ep;
  try {
    ep = DecodeEntryPoint(bytes);
  } catch (const EEntryPointError& fault) {
    throw ETableSourceError("El archivo " + Quoted(fileName) +
                            " no tiene un punto de entrada SMBIOS válido: " + fault.what());
  }
  std::uint64_t length = ep.TableLength;
  if (ep.kind == TEntryPoint::Kind::kSmbios3 && ep.TableAddress <= bytes.size()) {
    // SMBIOS 3 gives the table's maximum size, not its size: the table may end sooner.
    length = std::min<std::uint64_t>(length, bytes.size() - ep.TableAddress);
  }
  if (ep.TableAddress > bytes.size() || length > bytes.size() - ep.TableAddress) {
    throw ETableSourceError(
        "La tabla SMBIOS de " + Quoted(fileName) + " queda fuera del archivo: empieza en el byte " +
        std::to_string(ep.TableAddress) + ", mide " + std::to_string(ep.TableLength) +
        " bytes y el archivo tiene " + std::to_string(bytes.size()));
  }
  raw.MajorVersion = ep.MajorVersion;
  raw.MinorVersion = ep.MinorVersion;
  raw.DmiRevision = ep.DmiRevision;
  const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(ep.TableAddress);
  raw.Data.assign(first, first + static_cast<std::ptrdiff_t>(length));
  return raw;
}

}  // namespace velmora
