// The Secure Boot key databases as the firmware keeps them: Debian's OVMF variable stores
// (tests/fixtures/README.md) walked and their certificates named; every way a list can
// fail to add up is malformed, never read past.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "windows11/signature_lists.h"

namespace velmora::windows11 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A variable's value as efivarfs gives it, without its four attribute bytes.
Bytes Value(const std::string& file) {
  std::ifstream in(std::string(VELMORA_FIXTURES_DIR) + "/efivars/" + file, std::ios::binary);
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes.size() < 4 ? Bytes{} : Bytes(bytes.begin() + 4, bytes.end());
}

std::vector<std::string> Names(const Bytes& value) {
  const std::optional<TSignatureEntries> entries = WalkSignatureLists(value);
  std::vector<std::string> names;
  if (!entries) {
    return {"(malformed)"};
  }
  for (const Bytes& certificate : entries->certificates) {
    names.push_back(CertificateCommonName(certificate).value_or("(no certificate)"));
  }
  return names;
}

TEST(SignatureLists, DebiansOvmfStoresAreNamedAsTheyHoldThem) {
  const std::string kek = "KEK-8be4df61-93ca-11d2-aa0d-00e098032b8c";
  const std::string db = "db-d719b2cb-3d3a-4596-a3bc-dad00e67656f";
  EXPECT_EQ(Names(Value("ovmf-ms/" + kek)),
            (std::vector<std::string>{"Debian UEFI Secure Boot (PK/KEK key)",
                                      "Microsoft Corporation KEK CA 2011"}));
  EXPECT_EQ(Names(Value("ovmf-ms/" + db)),
            (std::vector<std::string>{"Microsoft Windows Production PCA 2011",
                                      "Microsoft Corporation UEFI CA 2011"}));
  // Debian's snakeoil certificate has no common name: its subject is only "C=US,
  // ST=Colorado, L=Fort Collins, O=SnakeOil" (openssl x509 -subject), so its organisation
  // names it.
  EXPECT_EQ(Names(Value("ovmf-snakeoil/" + kek)), std::vector<std::string>{"SnakeOil"});
  EXPECT_EQ(Names(Value("ovmf-snakeoil/" + db)), std::vector<std::string>{"SnakeOil"});
  EXPECT_EQ(CertificateCommonName(Bytes{0x30, 0x03, 0x02, 0x01, 0x00}), std::nullopt);
}

// One EFI_SIGNATURE_LIST: type, sizes, header, entries (an owner GUID and the data).
Bytes List(bool x509, std::uint32_t listSize, std::uint32_t headerSize, std::uint32_t entrySize,
           std::size_t bodyBytes) {
  Bytes list = x509 ? Bytes{0xA1, 0x59, 0xC0, 0xA5, 0xE4, 0x94, 0xA7, 0x4A,
                            0x87, 0xB5, 0xAB, 0x15, 0x5C, 0x2B, 0xF0, 0x72}
                    : Bytes{0x26, 0x16, 0xC4, 0xC1, 0x4C, 0x50, 0x92, 0x40,  // SHA-256
                            0xAC, 0xA9, 0x41, 0xF9, 0x36, 0x93, 0x43, 0x28};
  for (const std::uint32_t v : {listSize, headerSize, entrySize}) {
    for (int shift = 0; shift < 32; shift += 8) {
      list.push_back(static_cast<std::uint8_t>(v >> shift));
    }
  }
  list.resize(list.size() + bodyBytes, 0xEE);
  return list;
}

TEST(SignatureLists, EveryLengthIsCheckedBeforeAByteIsRead) {
  const struct {
    const char* what;
    Bytes value;
    std::optional<std::size_t> certificates;  // none: malformed
    std::size_t others;
  } cases[] = {
      {"nothing: no keys", {}, 0, 0},
      {"two SHA-256 hashes", List(false, 28 + 2 * 48, 0, 48, 2 * 48), 0, 2},
      {"a certificate of 20 bytes after a header of 4", List(true, 28 + 4 + 36, 4, 36, 40), 1, 0},
      {"a list shorter than its own header", List(true, 27, 0, 36, 0), std::nullopt, 0},
      {"a list longer than the value", List(true, 28 + 72, 0, 36, 36), std::nullopt, 0},
      {"a header longer than the list", List(true, 28 + 36, 40, 36, 36), std::nullopt, 0},
      // 52 bytes of header in a list of 64: its entries' size would wrap to a multiple of 36.
      {"a header past the list's end", List(true, 28 + 36, 52, 36, 36), std::nullopt, 0},
      {"entries of only an owner GUID", List(true, 28 + 32, 0, 16, 32), std::nullopt, 0},
      {"entries that do not fill the list", List(true, 28 + 50, 0, 36, 50), std::nullopt, 0},
      {"a size of four gigabytes", List(true, 0xFFFFFFFF, 0, 36, 36), std::nullopt, 0},
      {"a header of four gigabytes", List(true, 28 + 36, 0xFFFFFFFF, 36, 36), std::nullopt, 0},
      {"a few bytes after a good list",
       [] {
         Bytes value = List(false, 28 + 48, 0, 48, 48);
         value.insert(value.end(), {1, 2, 3});
         return value;
       }(),
       std::nullopt, 0},
      {"less than a list's header after a good list",
       [] {
         Bytes value = List(false, 28 + 48, 0, 48, 48);
         value.resize(value.size() + 27, 0x10);
         return value;
       }(),
       std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<TSignatureEntries> entries = WalkSignatureLists(c.value);
    ASSERT_EQ(entries.has_value(), c.certificates.has_value());
    if (entries) {
      EXPECT_EQ(entries->certificates.size(), *c.certificates);
      EXPECT_EQ(entries->otherEntries, c.others);
    }
  }
  // A certificate's bytes are the entry's after its owner GUID.
  const auto one = WalkSignatureLists(List(true, 28 + 4 + 36, 4, 36, 40));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->certificates.at(0), Bytes(20, 0xEE));
}

}  // namespace
}  // namespace velmora::windows11
