/*
 * Checks small value helpers: the C run-time style random generator with its skip-ahead and
 * independent stream, COLORREF channel packing, and the half-open CRect with its intersection and
 * union.
 */
#include <gtest/gtest.h>

#include "platform/base/crt_random.h"
#include "platform/base/geometry.h"
#include "platform/base/types.h"

TEST(CrtRandom, SequenceAfterSeedingWithZero) {
  CrtSrand(0);
  const int expected[] = {38, 7719, 21238, 2437, 8855, 11797, 8365, 32285};
  // CrtRand draws from the shared state that CrtSrand sets, so these calls depend on their order.
  for (int value : expected) EXPECT_EQ(CrtRand(), value);
  CrtSrand(0);
  EXPECT_EQ(CrtRand(), 38) << "reseeding restarts the sequence";
}

TEST(CrtRandom, SkippingLandsWhereStepByStepDrawingDoes) {
  for (const std::uint32_t seed : {0u, 1u, 0xDEADBEEFu}) {
    std::uint32_t state = seed;
    for (std::uint64_t n = 0; n <= 300; ++n) {
      // CrtSkip(seed, n) must equal the state after n steps of the recurrence, for every n from 0
      // to 300.
      EXPECT_EQ(CrtSkip(seed, n), state) << seed << " after " << n;
      state = state * 214013u + 2531011u;  // the recurrence, written out
    }
  }
  // Far ahead: the period of the recurrence is 2^32, so 2^32 + 5 draws land
  // where 5 do.
  EXPECT_EQ(CrtSkip(7, (std::uint64_t{1} << 32) + 5), CrtSkip(7, 5));
  CrtSrand(0);
  // The stream starts from the shared state's current value. After five draws from each, both
  // states must agree.
  CrtStream stream(CrtState());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(stream.Next(), CrtRand()) << "a stream draws as the shared generator";
  EXPECT_EQ(stream.State(), CrtState());
}

TEST(ColorRef, ChannelsSitInTheirBytes) {
  constexpr COLORREF c = RGB(0x12, 0x34, 0x56);
  // Red sits in the lowest byte, then green, then blue, and the top byte is zero.
  static_assert(c == 0x00563412);
  EXPECT_EQ(GetRValue(c), 0x12);
  EXPECT_EQ(GetGValue(c), 0x34);
  EXPECT_EQ(GetBValue(c), 0x56);
}

TEST(Rect, IsHalfOpen) {
  CRect r(2, 3, 5, 7);
  EXPECT_EQ(r.Width(), 3);
  EXPECT_EQ(r.Height(), 4);
  EXPECT_TRUE(r.PtInRect({2, 3}));
  EXPECT_TRUE(r.PtInRect({4, 6}));
  EXPECT_FALSE(r.PtInRect({5, 6})) << "right edge is outside";
  EXPECT_FALSE(r.PtInRect({4, 7})) << "bottom edge is outside";
  EXPECT_TRUE(CRect(1, 1, 1, 5).IsRectEmpty());
  // Any rectangle with zero or negative width is empty.
  EXPECT_TRUE(CRect(3, 1, 1, 5).IsRectEmpty());
}

TEST(Rect, IntersectionAndUnion) {
  CRect out;
  EXPECT_TRUE(out.IntersectRect({0, 0, 10, 10}, {5, -5, 20, 6}));
  EXPECT_EQ(out, CRect(5, 0, 10, 6));
  // With no overlap IntersectRect returns false and resets out to the empty rectangle.
  EXPECT_FALSE(out.IntersectRect({0, 0, 10, 10}, {10, 0, 20, 10})) << "touching edges share nothing";
  EXPECT_EQ(out, CRect());
  EXPECT_TRUE(out.UnionRect({0, 0, 2, 2}, {5, 5, 6, 8}));
  EXPECT_EQ(out, CRect(0, 0, 6, 8));
  // An empty rectangle adds nothing to a union, so the result is the other rectangle.
  EXPECT_TRUE(out.UnionRect({}, {1, 1, 2, 2}));
  EXPECT_EQ(out, CRect(1, 1, 2, 2));
}
