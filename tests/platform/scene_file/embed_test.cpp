// Files compiled in by oilsite_embed (cmake/embed.cmake) arrive byte for byte: NULs, bytes past
// 0x7f and quotes included.
#include <gtest/gtest.h>

#include "embedded/all_bytes.h"

namespace {

TEST(EmbedTest, EveryByteValueComesThroughUnchanged) {
  ASSERT_EQ(testing_support::kAllBytes.size(), 512u);
  for (std::size_t i = 0; i < testing_support::kAllBytes.size(); ++i) {
    EXPECT_EQ(static_cast<unsigned char>(testing_support::kAllBytes[i]), i % 256) << "byte " << i;
  }
}

}  // namespace
