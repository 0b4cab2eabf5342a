#pragma once

#include <cstddef>

namespace velmora {

// The largest table file the program reads. Real tables are a few KiB (the largest
// known, a virtual machine's with 128 processors, is under 30 KiB); SMBIOS 3 allows
// more, so leave ample room while keeping a bad file from exhausting memory.
inline constexpr std::size_t kMaxTableFileBytes = 16 * 1024 * 1024;

}  // namespace velmora
