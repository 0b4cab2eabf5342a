/*
 * Decodes the entry point at the start of a byte span into a TEntryPoint. The anchor picks one of
 * three layouts. Each branch checks that the bytes it reads are present and that the checksum
 * holds before it returns, and any failure throws EEntryPointError. The "_SM_" and "_DMI_"
 * branches share the decoder of the 15-byte part, then set the kind and version themselves. The
 * table's address and length are returned as read, so the caller must check them against its own
 * data.
 */
#include "smbios/entry_point.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string_view>

namespace velmora {

namespace {

constexpr std::string_view kSmbios2Anchor = "_SM_";
constexpr std::string_view kSmbios3Anchor = "_SM3_";
constexpr std::string_view kDmiAnchor = "_DMI_";
constexpr std::size_t kLegacyDmiLength = 0x0F;

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view anchor) {
  return bytes.size() >= anchor.size() && std::equal(anchor.begin(), anchor.end(), bytes.begin());
}

// Little-endian whatever the host: bytes 34h 12h give 1234h. There is no bounds check here or in
// the wider readers built on it, so callers run RequireBytes first.
std::uint16_t Word(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t Dword(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(Word(b, at)) |
         (static_cast<std::uint32_t>(Word(b, at + 2)) << 16);
}

std::uint64_t Qword(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint64_t>(Dword(b, at)) |
         (static_cast<std::uint64_t>(Dword(b, at + 4)) << 32);
}

void RequireBytes(std::span<const std::uint8_t> bytes, std::size_t needed) {
  if (bytes.size() < needed) {
    throw EEntryPointError("el punto de entrada está cortado");
  }
}

// The bytes, checksum byte included, must add up to a multiple of 256: a sum of 300h passes, 301h
// throws.
void RequireChecksum(std::span<const std::uint8_t> bytes) {
  const unsigned sum = std::accumulate(bytes.begin(), bytes.end(), 0u);
  if ((sum & 0xFF) != 0) {
    throw EEntryPointError("la suma de verificación del punto de entrada no cuadra");
  }
}

std::string LengthFault(std::uint8_t length) {
  char text[80];
  std::snprintf(text, sizeof text, "longitud del punto de entrada no válida (0x%02X)", length);
  return text;
}

// The 15-byte "_DMI_" structure, alone (legacy) or inside an "_SM_" entry point.
TEntryPoint DecodeDmiPart(std::span<const std::uint8_t> dmi) {
  RequireBytes(dmi, kLegacyDmiLength);
  RequireChecksum(dmi.first(kLegacyDmiLength));
  TEntryPoint ep;
  ep.TableLength = Word(dmi, 0x06);
  ep.TableAddress = Dword(dmi, 0x08);
  ep.DmiRevision = dmi[0x0E];
  return ep;
}

}  // namespace

bool HasEntryPointAnchor(std::span<const std::uint8_t> bytes) {
  return StartsWith(bytes, kSmbios2Anchor) || StartsWith(bytes, kSmbios3Anchor) ||
         StartsWith(bytes, kDmiAnchor);
}

TEntryPoint DecodeEntryPoint(std::span<const std::uint8_t> bytes) {
  if (StartsWith(bytes, kSmbios3Anchor)) {
    // 18h bytes reach the end of the last field read below, the 8-byte address at 10h.
    RequireBytes(bytes, 0x18);
    const std::uint8_t length = bytes[0x06];
    if (length < 0x18) {
      throw EEntryPointError(LengthFault(length));
    }
    // The declared length may exceed the 18h bytes already checked, and first(length) is undefined
    // past the span's end.
    RequireBytes(bytes, length);
    RequireChecksum(bytes.first(length));
    TEntryPoint ep;
    ep.kind = TEntryPoint::Kind::kSmbios3;
    ep.MajorVersion = bytes[0x07];
    ep.MinorVersion = bytes[0x08];
    ep.TableLength = Dword(bytes, 0x0C);
    ep.TableAddress = Qword(bytes, 0x10);
    return ep;
  }
  if (StartsWith(bytes, kSmbios2Anchor)) {
    // 1Fh is the defined length; SMBIOS 2.1 firmware is known to write 1Eh for it, and
    // a file may end right after such an entry point.
    RequireBytes(bytes, 0x1E);
    const std::uint8_t length = bytes[0x05];
    if (length < 0x1E || length > 0x20) {
      throw EEntryPointError(LengthFault(length));
    }
    RequireBytes(bytes, length);
    RequireChecksum(bytes.first(length));
    if (!StartsWith(bytes.subspan(0x10), kDmiAnchor)) {
      throw EEntryPointError("falta el ancla intermedia _DMI_");
    }
    TEntryPoint ep;
    // The intermediate part ends at 10h + 0Fh = 1Fh, so a span of 31 bytes or more takes this path
    // even when the declared length is 1Eh.
    if (bytes.size() >= 0x10 + kLegacyDmiLength) {
      ep = DecodeDmiPart(bytes.subspan(0x10));
    } else {
      // An entry point of length 1Eh as the kernel keeps it: 30 bytes, without the
      // intermediate part's last byte (the BCD revision). The checksum above covered
      // what there is.
      ep.TableLength = Word(bytes, 0x16);
      // 16h and 18h are the intermediate part's offsets 06h and 08h, counted from 10h. DmiRevision
      // stays 0 here.
      ep.TableAddress = Dword(bytes, 0x18);
    }
    ep.kind = TEntryPoint::Kind::kSmbios2;
    ep.MajorVersion = bytes[0x06];
    ep.MinorVersion = bytes[0x07];
    return ep;
  }
  if (StartsWith(bytes, kDmiAnchor)) {
    TEntryPoint ep = DecodeDmiPart(bytes);
    ep.kind = TEntryPoint::Kind::kLegacyDmi;
    // This layout has no version fields of its own, so the BCD revision supplies them: 27h gives
    // major 2, minor 7.
    ep.MajorVersion = static_cast<std::uint8_t>(ep.DmiRevision >> 4);
    ep.MinorVersion = static_cast<std::uint8_t>(ep.DmiRevision & 0x0F);
    return ep;
  }
  throw EEntryPointError("no empieza por _SM_, _SM3_ ni _DMI_");
}

}  // namespace velmora
