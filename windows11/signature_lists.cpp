/*
 * Walks the binary signature lists of a Secure Boot key database, keeps the bytes of the X.509
 * entries and counts the others, then turns the kept certificates into names. WalkSignatureLists
 * does the bounds checks for the whole value; CertificateNames hands its certificates one by one
 * to CertificateCommonName. One malformed list discards what earlier lists gave, so a caller gets
 * a complete answer or none.
 */
#include "windows11/signature_lists.h"

#include <algorithm>
#include <array>

namespace velmora::windows11 {

namespace {

// EFI_CERT_X509_GUID, a5c059a1-94e4-4aa7-87b5-ab155c2bf072, as it lies in memory.
constexpr std::array<std::uint8_t, 16> kX509Type = {0xA1, 0x59, 0xC0, 0xA5, 0xE4, 0x94, 0xA7, 0x4A,
                                                    0x87, 0xB5, 0xAB, 0x15, 0x5C, 0x2B, 0xF0, 0x72};
constexpr std::size_t kGuidBytes = 16;
constexpr std::size_t kListHeaderBytes = kGuidBytes + 3 * 4;

// Little-endian, with no bounds check of its own: the caller must have at + 4 bytes in the span.
// Each byte is widened before its shift, since a byte promoted to int could overflow when shifted
// by 24.
std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

}  // namespace

std::optional<TSignatureEntries> WalkSignatureLists(std::span<const std::uint8_t> value) {
  TSignatureEntries entries;
  std::size_t offset = 0;
  while (offset < value.size()) {
    const std::span<const std::uint8_t> rest = value.subspan(offset);
    if (rest.size() < kListHeaderBytes) {
      return std::nullopt;
    }
    const std::size_t listSize = Le32(rest, kGuidBytes);
    const std::size_t headerSize = Le32(rest, kGuidBytes + 4);
    const std::size_t entrySize = Le32(rest, kGuidBytes + 8);
    // The order matters: listSize is known to be at least 28 before 28 is subtracted from it, so
    // the unsigned difference cannot wrap. That minimum also makes each round of the outer loop
    // advance.
    if (listSize < kListHeaderBytes || listSize > rest.size() ||
        headerSize > listSize - kListHeaderBytes || entrySize <= kGuidBytes) {
      return std::nullopt;
    }
    const std::size_t body = listSize - kListHeaderBytes - headerSize;
    // Entries must fill the body exactly: a list of 76 bytes with no header and entries of 48
    // leaves 76 - 28 = 48, one entry; a list of 80 leaves 52 and is refused.
    if (body % entrySize != 0) {
      return std::nullopt;
    }
    const bool x509 = std::equal(kX509Type.begin(), kX509Type.end(), rest.begin());
    for (std::size_t at = kListHeaderBytes + headerSize; at < listSize; at += entrySize) {
      if (x509) {
        const std::span<const std::uint8_t> data =
            rest.subspan(at + kGuidBytes, entrySize - kGuidBytes);
        entries.certificates.emplace_back(data.begin(), data.end());
      } else {
        ++entries.otherEntries;
      }
    }
    offset += listSize;
  }
  return entries;
}

std::optional<std::vector<std::string>> CertificateNames(std::span<const std::uint8_t> value) {
  const std::optional<TSignatureEntries> entries = WalkSignatureLists(value);
  if (!entries) {
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (const std::vector<std::uint8_t>& certificate : entries->certificates) {
    // A certificate without a readable name still takes its place, so names and certificates keep
    // the same indexes.
    names.push_back(CertificateCommonName(certificate).value_or(""));
  }
  return names;
}

}  // namespace velmora::windows11
