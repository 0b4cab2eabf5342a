// Where a long UTF-16 text is cut for a console's writes: consoles before Windows 8 take
// a write through a 64 KB buffer shared with the console, so the text goes in pieces
// well below it, never between the two halves of a surrogate pair.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace velmora::platform {

inline constexpr std::size_t kConsolePiece = 8192;  // UTF-16 units

// The lengths of the pieces, in order; each at most `piece` units (at least 2).
std::vector<std::size_t> ConsolePieceLengths(std::u16string_view text,
                                             std::size_t piece = kConsolePiece);

}  // namespace velmora::platform
