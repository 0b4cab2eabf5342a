#pragma once

#include <cstddef>

namespace velmora {

// The largest table (or table file) the program reads: 1 MiB. Real tables are 1 to
// 64 KiB (SMBIOS 2 cannot describe more than 64 KiB; the largest known, a virtual
// machine's with 128 processors, is under 30 KiB). SMBIOS 3 allows more, so the cap
// leaves sixteen times that while keeping a bad file from costing memory and time.
inline constexpr std::size_t kMaxTableFileBytes = 1024 * 1024;

}  // namespace velmora
