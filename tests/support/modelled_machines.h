// Machines as the Windows 11 check measures them, made up from facts rather than read:
// the rules' tests and the Windows 11 window's start from these.
#pragma once

#include <cstdint>

#include "windows11/facts.h"
#include "windows11/rules.h"

namespace velmora::test {

template <class T>
windows11::TMeasured<T> Known(T value) {
  return windows11::TMeasured<T>::Of(value);
}

// A machine that meets every requirement: a Core i7-8650U (family 6, model 8Eh, stepping
// Ah, as Intel's errata documents for the 8th generation give it), UEFI with
// Secure Boot on, TPM 2.0, 16 GB, a 512 GB GPT disk, read as root.
inline windows11::TFacts Capable() {
  using namespace windows11;
  TFacts f;
  f.processor = {"GenuineIntel", 6, 0x8E, 0xA};
  f.brand = "Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz";
  f.logicalProcessors = Known(8u);
  f.maxMhz = Known(4200u);
  f.installedBytes = Known(16 * kGiB);
  f.usableBytes = Known(15 * kGiB);
  f.systemDiskBytes = Known(std::uint64_t{512'110'190'592});
  f.partitionStyle = Known(TPartitionStyle::kGpt);
  f.firmware = Known(TFirmware::kUefi);
  f.uefiBits = 64;
  f.firmwareHasUefi = true;
  f.secureBoot = Known(true);
  f.setupMode = false;
  f.tableRead = true;
  f.tpmFound = Known(true);
  f.tpmVersion = 2;
  f.tableTpmVersion = 2;
  f.system64Bit = true;
  return f;
}

}  // namespace velmora::test
