// Fuzz target: a Secure Boot key database's value (EFI_SIGNATURE_LISTs, as the firmware
// gives it) walked, and each certificate it holds named, as the Windows 11 check does.
// Under ASan any read outside the value is fatal.
#include <cstddef>
#include <cstdint>
#include <span>

#include "windows11/signature_lists.h"

namespace {
volatile std::size_t g_sink;  // keeps the reads from being optimised away
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> value(data, size);
  if (const auto entries = velmora::windows11::WalkSignatureLists(value)) {
    for (const auto& certificate : entries->certificates) {
      for (const std::uint8_t byte : certificate) {
        g_sink = g_sink + byte;
      }
    }
    g_sink = g_sink + entries->otherEntries;
  }
  if (const auto names = velmora::windows11::CertificateNames(value)) {
    for (const auto& name : *names) {
      g_sink = g_sink + name.size();
    }
  }
  return 0;
}
