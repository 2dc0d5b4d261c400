// The per-pixel tone maps as passes over one row of B, G, R pixels (3 bytes
// each): colour shifts, the negative, byte tables, the greyscale and the
// hue / saturation / brightness change. Each map has a plain per-pixel form
// that defines its bytes (`Pixel`) and a row pass (`Row`) that takes vector
// loops where the processor has them (SSE2 always, AVX2 when UseAvx2()) and
// gives exactly the bytes of the plain form on every input. A row pass
// reads and writes only the `width` pixels of its row, never the padding;
// rows are independent, so the caller may run them in any order.
#pragma once

#include <cstdint>

#include "platform/base/types.h"

namespace lumareth::image {

// A real channel value: 255 above 255, 0 below 0 (and for a value that is no
// number), otherwise truncated toward zero.
inline BYTE RealToByte(double value) {
  if (value > 255.0) return 255;
  if (value >= 0.0) return static_cast<BYTE>(value);
  return 0;
}

// Luma in the order the tone routines add it: (0.59 G + 0.30 R) + 0.11 B.
inline double ToneLuma(const BYTE* p) { return 0.59 * p[1] + 0.30 * p[2] + 0.11 * p[0]; }

// Each byte plus the shift of its channel, the sum read as a 16-bit signed
// number and clamped to 0 .. 255.
class ChannelShift {
 public:
  ChannelShift(int blue, int green, int red);
  void Pixel(const BYTE* in, BYTE* out) const;
  void Row(const BYTE* in, BYTE* out, int width) const;

 private:
  int shift_[3];
  // No shift above 32512, so no sum passes 32767: the map is then a
  // saturating add of the shift held to −255 .. 255, byte by byte. The
  // amounts added and taken away for the 48 bytes of 16 pixels.
  bool saturating_ = false;
  alignas(16) BYTE up_[48] = {};
  alignas(16) BYTE down_[48] = {};
};

// Each byte becomes 255 − v.
struct Complement {
  static void Pixel(const BYTE* in, BYTE* out);
  static void Row(const BYTE* in, BYTE* out, int width);
};

// One byte table for the bytes of the selected channels (0 blue, 1 green,
// 2 red, from `first` to `last`); the other bytes of `out` keep their value.
class ByteTable {
 public:
  ByteTable(const BYTE (&table)[256], int first, int last);
  void Pixel(const BYTE* in, BYTE* out) const;
  void Row(const BYTE* in, BYTE* out, int width) const;

 private:
  BYTE table_[256];
  int first_, last_;
  // The table as the vector lookup reads it: each row of 16 entries XOR
  // the row before, but for the first row of each half; and which bytes of
  // 34 in a row (from channel 0) are written.
  alignas(16) BYTE steps_[256];
  BYTE masks_[34];
};

// All three bytes become the luma, truncated.
struct ToneGrey {
  static void Pixel(const BYTE* in, BYTE* out);
  static void Row(const BYTE* in, BYTE* out, int width);
};

// Hue, saturation and brightness in doubles: the luma Y = (0.30 R + 0.59 G)
// + 0.11 B plus the brightness, held to 0 .. 255; the colour differences
// Cr = (0.7 R − 0.59 G) − 0.11 B and Cb = 0.89 B − (0.3 R + 0.59 G); their
// length plus the saturation, held to 0 .. 255, as the strength S; their
// angle in degrees plus the hue, wrapped once into 0 .. 360. Then R' = Y + S
// sin, B' = Y + S cos, G' = Y + S (−0.3 sin − 0.11 cos) / 0.59, each
// truncated and clamped as a 16-bit integer.
class HueShift {
 public:
  HueShift(int hue, int saturation, int brightness);
  void Pixel(const BYTE* in, BYTE* out) const;
  void Row(const BYTE* in, BYTE* out, int width) const;

 private:
  // Y, brightness added, held to 0 .. 255: every channel's value where the
  // strength is 0.
  double Luma(const BYTE* in) const;

  int hue_, saturation_, brightness_;
  // The factors of the two colour differences in the red, green and blue
  // changes (the hue's cosine and sine mixed as each channel's rule does),
  // and the bytes of each grey.
  double factors_[6];
  BYTE greys_[256][3];
};

}  // namespace lumareth::image
