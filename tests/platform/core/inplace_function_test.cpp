#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/core/inplace_function.h"

namespace {

using Callback = platform::InplaceFunction<int(int), 32>;

// Counts the live copies of itself, to see that every copy made is destroyed exactly once.
struct Counted {
  int* live;
  int add;
  explicit Counted(int* liveCount, int amount) : live(liveCount), add(amount) { ++*live; }
  Counted(const Counted& other) : live(other.live), add(other.add) { ++*live; }
  Counted(Counted&& other) noexcept : live(other.live), add(other.add) { ++*live; }
  ~Counted() { --*live; }
  int operator()(int x) const { return x + add; }
};

TEST(InplaceFunctionTest, CopiesMovesAndResetsDestroyEveryCaptureOnce) {
  int live = 0;
  {
    Callback a = Counted(&live, 2);
    EXPECT_EQ(live, 1);
    Callback b = a;
    Callback c = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(live, 2);
    EXPECT_EQ(b(1), 3);
    EXPECT_EQ(c(5), 7);
    b = c;
    EXPECT_EQ(live, 2);
    c.Reset();
    EXPECT_EQ(live, 1);
    b = Counted(&live, 10);
    EXPECT_EQ(b(1), 11);
    EXPECT_EQ(live, 1);
  }
  EXPECT_EQ(live, 0);
}

TEST(InplaceFunctionTest, AnEmptyOneIsFalseAndThrowsWhenCalled) {
  Callback empty;
  EXPECT_FALSE(empty);
  EXPECT_THROW(empty(1), std::bad_function_call);
  Callback lambda = [offset = 4](int x) { return x * offset; };
  EXPECT_TRUE(lambda);
  EXPECT_EQ(lambda(3), 12);
}

}  // namespace
