// What every effect routine shares: the byte a real value stores, the luma
// sums (each named for the routines that add the products in that order),
// the four-candidate displacement rule of the spray family, and the
// generator reseeded before a random effect.
//
// Effect routines are members of CZnImage (declared in image/zn_image.h,
// defined under effects/). Each reads `basePixels` and writes `pixels`,
// which PrepareEffectOutput makes ready; a pixel a routine does not write
// keeps its value from before the effect. Arguments a routine cannot use (a
// zero divisor, a size out of its range) leave `pixels` equal to the base.
#pragma once

#include <array>
#include <cmath>

#include "platform/base/crt_random.h"
#include "platform/base/types.h"

namespace lumareth::effects {

// The byte a real channel value stores: truncated toward zero, then limited
// to 0..255. Saturates in double, so NaN and infinities store 0 and 255 (NaN
// 0) instead of reaching an undefined float-to-int conversion.
inline BYTE StoreChannel(double value) {
  if (!(value > -1.0)) return 0;  // also NaN
  if (value >= 256.0) return 255;
  return static_cast<BYTE>(static_cast<int>(value));
}

// An integer channel value limited to 0..255.
inline int LimitChannel(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

// Luma sums. The three products are the same everywhere; the order of the
// additions is not, and it decides the last bit at exact boundaries.
// Tone primitives and most routines: (0.30 R + 0.59 G) + 0.11 B.
inline double LumaRgbOrder(BYTE red, BYTE green, BYTE blue) { return 0.30 * red + 0.59 * green + 0.11 * blue; }
// The metal, molten-metal, ink and illustration routines: (0.59 G + 0.30 R) + 0.11 B.
inline double LumaMetalOrder(BYTE red, BYTE green, BYTE blue) { return 0.59 * green + 0.30 * red + 0.11 * blue; }
// The dialogs' grey previews read pixels as blue, green, red: (0.11 B + 0.59 G) + 0.30 R.
inline double LumaPreviewOrder(BYTE red, BYTE green, BYTE blue) { return 0.11 * blue + 0.59 * green + 0.30 * red; }

// The displacement rule of the sprays: the first of (row + dy, col + dx),
// (row - dy, col + dx), (row + dy, col - dx), (row - dy, col - dx) that lies
// inside rows x cols. False when none does (the pixel keeps its colour).
inline bool PickDisplaced(int row, int col, int dy, int dx, int rows, int cols, int& srcRow, int& srcCol) {
  const int candidates[4][2] = {{row + dy, col + dx}, {row - dy, col + dx}, {row + dy, col - dx}, {row - dy, col - dx}};
  for (const auto& c : candidates) {
    if (c[0] >= 0 && c[0] < rows && c[1] >= 0 && c[1] < cols) {
      srcRow = c[0];
      srcCol = c[1];
      return true;
    }
  }
  return false;
}

// A random effect starts from the same state every time.
inline void ReseedGenerator() { CrtSrand(0); }

// The uniform scatter of the spray effect and of its preview: the generator
// reseeded, then for every row from 0 and every column from 0 two draws, the
// row offset first (rand() % spread - spread / 2, then the same for the
// column), even where no source is found, so pixel n always takes draws
// 2n + 1 and 2n + 2. Where PickDisplaced finds a source, take(row, col,
// srcRow, srcCol) copies it; rowDone(row) follows every row. spread >= 1.
template <class Take, class RowDone>
void ScatterUniform(int rows, int cols, int spread, Take&& take, RowDone&& rowDone) {
  ReseedGenerator();
  const int half = spread / 2;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const int dy = CrtRand() % spread - half;
      const int dx = CrtRand() % spread - half;
      int srcRow = 0;
      int srcCol = 0;
      if (PickDisplaced(row, col, dy, dx, rows, cols, srcRow, srcCol)) take(row, col, srcRow, srcCol);
    }
    rowDone(row);
  }
}

// The metallic tone curve: a triangle wave between 219 and 255 of period 73
// (peaks at 36, 109, 182; troughs at 0, 72, 73, 145, 146, 218), equal to v
// from 219 to 255.
inline int MetalCurve(int v) {
  const int t = v % 73;
  return 219 + (t < 72 - t ? t : 72 - t);
}

// The curve scaled by a strength k: T[v] = 255 - (255 - c(v)) * k / 10, the
// quotient truncated. k is 10..70 from every dialog; other strengths are
// limited to what a byte holds.
std::array<BYTE, 256> MetalTable(int k);

}  // namespace lumareth::effects
