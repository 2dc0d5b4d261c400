/*
 * Tests the byte helpers: ChannelFromReal truncates toward zero and then clamps to 0..255,
 * ClampToByte reads only the low 16 bits as a signed value, and Luma weights red, green and blue
 * by 0.30, 0.59 and 0.11.
 */
#include <gtest/gtest.h>

#include "image/pixel_math.h"

TEST(PixelMath, RealsTruncateTowardZeroThenClamp) {
  const struct { double value; int byte; } cases[] = {
      {-0.9, 0}, {254.99, 254}, {256.0, 255}, {-1.0, 0}, {0.999, 0}, {127.5, 127}, {255.0, 255},
  };
  for (const auto& c : cases) EXPECT_EQ(ChannelFromReal(c.value), c.byte) << c.value;
}

TEST(PixelMath, ClampReadsTheIntegerAsSixteenBits) {
  EXPECT_EQ(ClampToByte(300), 255);
  EXPECT_EQ(ClampToByte(-5), 0);
  EXPECT_EQ(ClampToByte(65536 + 7), 7) << "only the low 16 bits count";
  // 40000 − 65536 = −25536, which clamps to 0.
  EXPECT_EQ(ClampToByte(40000), 0) << "40000 is negative as a 16-bit number";
}

TEST(PixelMath, LumaWeights) {
  EXPECT_DOUBLE_EQ(Luma(100, 0, 0), 30.0);
  EXPECT_DOUBLE_EQ(Luma(0, 100, 0), 59.0);
  EXPECT_DOUBLE_EQ(Luma(0, 0, 100), 11.0);
  EXPECT_EQ(TruncToInt(Luma(128, 128, 128)), 127) << "the weighted sum falls just short of 128";
  EXPECT_EQ(TruncToInt(Luma(255, 255, 255)), 255);
}
