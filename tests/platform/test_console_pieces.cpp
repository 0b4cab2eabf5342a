// A console's writes are cut into pieces of at most 8192 UTF-16 units, never between the
// two halves of a surrogate pair (U+1F600 is D83D DE00, by the Unicode standard's UTF-16
// encoding form), and together they are the whole text.
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "platform/console_pieces.h"

namespace velmora::platform {
namespace {

TEST(ConsolePieces, NeverBetweenTheHalvesOfASurrogatePair) {
  const std::u16string pair = u"\U0001F600";
  ASSERT_EQ(pair.size(), 2u);
  const struct {
    std::size_t before;  // units before the pair
    std::vector<std::size_t> lengths;
  } cases[] = {
      {8191, {8191, 2}},  // the pair would straddle the boundary: it moves whole
      {8190, {8192}},     // it ends the first piece exactly
      {8192, {8192, 2}},  // it begins the second piece
      {0, {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    const std::u16string text = std::u16string(c.before, u'x') + pair;
    const std::vector<std::size_t> lengths = ConsolePieceLengths(text);
    EXPECT_EQ(lengths, c.lengths);
    EXPECT_EQ(std::accumulate(lengths.begin(), lengths.end(), std::size_t{0}), text.size());
  }
  // A long text of pairs: every piece ends after a low half, none is longer than 8192.
  std::u16string pairs;
  for (int i = 0; i < 10000; ++i) {
    pairs += pair;
  }
  std::size_t at = 0;
  for (const std::size_t length : ConsolePieceLengths(pairs)) {
    EXPECT_LE(length, kConsolePiece);
    at += length;
    EXPECT_EQ(pairs[at - 1], u'\xDE00');
  }
  EXPECT_EQ(at, pairs.size());
  EXPECT_TRUE(ConsolePieceLengths(u"").empty());
}

}  // namespace
}  // namespace velmora::platform
