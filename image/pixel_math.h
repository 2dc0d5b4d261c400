// The arithmetic every pixel routine shares: real values are doubles, a real
// becomes an integer by truncation toward zero (never rounding), and a value
// stored into a channel byte is clamped to 0..255 after truncation.
#pragma once

#include <cstdint>

#include "platform/base/types.h"

// Truncation toward zero: -0.9 gives 0, 254.99 gives 254.
inline int TruncToInt(double value) { return static_cast<int>(value); }

// The byte a channel receives: the integer read as a signed 16-bit number,
// 0 when negative, 255 when above 255.
inline BYTE ClampToByte(int value) {
  const auto v16 = static_cast<std::int16_t>(value);
  return v16 < 0 ? 0 : v16 > 255 ? 255 : static_cast<BYTE>(v16);
}

// A real channel value truncated, then clamped.
inline BYTE ChannelFromReal(double value) { return ClampToByte(TruncToInt(value)); }

// Brightness of a pixel: Y = 0.30 R + 0.59 G + 0.11 B in double precision.
inline double Luma(BYTE red, BYTE green, BYTE blue) {
  return 0.30 * red + 0.59 * green + 0.11 * blue;
}
