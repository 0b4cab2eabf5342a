// The Secure Boot key databases (KEK, db) as the firmware keeps them: a run of
// EFI_SIGNATURE_LISTs (UEFI 2.10, section 32.4.1), each a type GUID, its size, the size
// of its header and of each entry, the header, then entries of an owner GUID and the
// signature data. They come from the firmware: every length is checked before a byte
// is read, and a list that does not add up makes the whole value malformed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora::windows11 {

struct TSignatureEntries {
  // The DER bytes of each EFI_CERT_X509_GUID entry, in order.
  std::vector<std::vector<std::uint8_t>> certificates;
  std::size_t otherEntries = 0;  // hashes and other types
};

// `value`: the variable's data, without the four attribute bytes that Linux's efivarfs
// puts before it. None when a list is malformed.
std::optional<TSignatureEntries> WalkSignatureLists(std::span<const std::uint8_t> value);

// The names of a key database's certificates, in order (empty for one without a common
// name or that does not decode); none when its lists are malformed.
std::optional<std::vector<std::string>> CertificateNames(std::span<const std::uint8_t> value);

// The certificate's name (UTF-8): its subject's common name, else its organisation (as
// Debian's snakeoil keys, "O=SnakeOil", have only), else its organisational unit; empty
// for a subject with none of them; none when the bytes are no X.509 certificate.
// OpenSSL's libcrypto on Linux, CryptoAPI on Windows: the same attributes in the same
// order, so that a capture names its certificates alike on both.
std::optional<std::string> CertificateCommonName(std::span<const std::uint8_t> der);

}  // namespace velmora::windows11
