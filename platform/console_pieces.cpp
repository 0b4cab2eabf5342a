/*
 * Cuts greedily from the start of the text, each piece starting where the one before it ended.
 */
#include "platform/console_pieces.h"

#include <algorithm>

namespace velmora::platform {

namespace {

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

std::vector<std::size_t> ConsolePieceLengths(std::u16string_view text, std::size_t piece) {
  std::vector<std::size_t> lengths;
  std::size_t done = 0;
  while (done < text.size()) {
    std::size_t length = std::min(piece, text.size() - done);
    // With piece 4, a high surrogate at index 3 of a longer text makes this piece 3. Without
    // length > 1, a piece of 0 could loop forever.
    if (done + length < text.size() && length > 1 && IsHighSurrogate(text[done + length - 1])) {
      --length;  // the pair goes whole into the next piece
    }
    lengths.push_back(length);
    done += length;
  }
  return lengths;
}

}  // namespace velmora::platform
