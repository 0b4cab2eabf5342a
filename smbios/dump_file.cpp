#include "smbios/dump_file.h"

#include <algorithm>

#include "smbios/entry_point.h"
#include "smbios/table_limits.h"

namespace velmora {

namespace {

std::string Quoted(const std::string& fileName) {
  return "\"" + fileName + "\"";
}

}  // namespace

TRawSMBiosTable TableFromDumpBytes(std::span<const std::uint8_t> bytes,
                                   const std::string& fileName) {
  if (bytes.empty()) {
    throw ETableSourceError("El archivo " + Quoted(fileName) + " está vacío");
  }
  TRawSMBiosTable raw;
  if (!HasEntryPointAnchor(bytes)) {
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
