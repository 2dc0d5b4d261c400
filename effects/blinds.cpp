// Blinds, the button bevel and the picture frame: brightness added by
// position (a sawtooth, or rims along the edges) and a solid border.
#include <cstddef>
#include <vector>

#include "effects/light.h"
#include "image/zn_image.h"
#include "platform/base/progress.h"

namespace lumareth::effects {

int BlindShift(long long p, int width, double strength) {
  const double shift = strength * static_cast<double>(p % width - width / 2);
  // Beyond ±255 every byte saturates alike; the bound keeps the conversion defined.
  if (!(shift > -1000.0)) return -1000;
  if (shift > 1000.0) return 1000;
  return static_cast<int>(shift);
}

int BevelShift(int x, int below, int cols, int rows, int t, int a, int b, bool cornerLeft) {
  const int right = cols - x;     // counted from 1 at the right edge
  const int above = rows - below;  // counted from 1 at the top edge
  const bool nearLeft = x < t;
  const bool nearRight = right < t;
  const bool nearBottom = below < t;
  const bool nearTop = above < t;
  if (nearLeft && nearBottom) return x < below || (cornerLeft && x == 0 && below == 0) ? a : -b;
  if (nearRight && nearTop) return right < above ? -a : b;
  if (nearLeft && nearTop) return x < above ? a : b;
  if (nearRight && nearBottom) return right < below ? -a : -b;
  if (nearLeft) return a;
  if (nearTop) return b;
  if (nearBottom) return -b;
  if (nearRight) return -a;
  return 0;
}

}  // namespace lumareth::effects

namespace {

using lumareth::effects::BevelShift;
using lumareth::effects::BlindShift;
using lumareth::effects::Shifted;

// Every pixel of `from` moved by shift(column, stored row) into `to`, rows
// from 0, one progress step per row.
template <typename Shift>
void AddShift(CZnImage& image, const BYTE* from, BYTE* to, Shift shift) {
  const std::size_t stride = static_cast<std::size_t>(image.Stride());
  for (int i = 0; i < image.height; ++i) {
    const BYTE* in = from + static_cast<std::size_t>(i) * stride;
    BYTE* out = to + static_cast<std::size_t>(i) * stride;
    for (int x = 0; x < image.width; ++x) {
      const int s = shift(x, i);
      for (int k = 0; k < 3; ++k) out[x * 3 + k] = Shifted(in[x * 3 + k], s);
    }
    ProgressStep();
  }
}

// The phases of the four directions at column x, stored row i.
long long TopDownRow(const CZnImage& image, int, int i) { return image.height - 1 - i; }
long long Column(const CZnImage&, int x, int) { return x; }
long long LeftDiagonal(const CZnImage&, int x, int i) { return static_cast<long long>(x) + i; }
long long RightDiagonal(const CZnImage& image, int x, int i) { return static_cast<long long>(image.width - 1 - x) + i; }

using Phase = long long (*)(const CZnImage&, int, int);

// The shift of every phase remainder the picture can meet: a phase never
// reaches width + height, so a wider period needs no more entries.
std::vector<int> ShiftTable(const CZnImage& image, int width, double strength) {
  const long long reach = static_cast<long long>(image.width) + image.height;
  std::vector<int> table(static_cast<std::size_t>(width < reach ? width : reach));
  for (std::size_t p = 0; p < table.size(); ++p) table[p] = BlindShift(static_cast<long long>(p), width, strength);
  return table;
}

// The sawtooth along `phase` from `from` into `to`.
void Sawtooth(CZnImage& image, const BYTE* from, BYTE* to, int width, double strength, Phase phase) {
  const std::vector<int> table = ShiftTable(image, width, strength);
  AddShift(image, from, to, [&](int x, int i) { return table[static_cast<std::size_t>(phase(image, x, i) % width)]; });
}

// One sawtooth from the base into `pixels`.
void Blinds(CZnImage& image, int width, double strength, Phase phase) {
  if (!image.PrepareEffectOutput()) return;
  if (width < 1) {
    image.KeepBase();
    return;
  }
  Sawtooth(image, image.basePixels, image.pixels, width, strength, phase);
}

// Two sawtooths: the first into the base itself (clamped there), the second
// from it into `pixels`.
void Blinds2(CZnImage& image, int width, double strength1, Phase first, double strength2, Phase second) {
  if (!image.PrepareEffectOutput()) return;
  if (width < 1) {
    image.KeepBase();
    return;
  }
  Sawtooth(image, image.basePixels, image.basePixels, width, strength1, first);
  Sawtooth(image, image.basePixels, image.pixels, width, strength2, second);
}

}  // namespace

void CZnImage::BlindsHorizontal(int width, double strength) { Blinds(*this, width, strength, TopDownRow); }
void CZnImage::BlindsVertical(int width, double strength) { Blinds(*this, width, strength, Column); }
void CZnImage::BlindsLeftDiagonal(int width, double strength) { Blinds(*this, width, strength, LeftDiagonal); }
void CZnImage::BlindsRightDiagonal(int width, double strength) { Blinds(*this, width, strength, RightDiagonal); }

void CZnImage::BlindsGrid(int width, double strength1, double strength2) {
  Blinds2(*this, width, strength1, Column, strength2, TopDownRow);
}

void CZnImage::BlindsBothDiagonals(int width, double strength1, double strength2) {
  Blinds2(*this, width, strength1, LeftDiagonal, strength2, RightDiagonal);
}

void CZnImage::ButtonBevel(int height, int horizontalLight, int verticalLight) {
  if (!PrepareEffectOutput()) return;
  // Lights beyond ±255 saturate every byte as ±255 do.
  const auto limit = [](int v) { return v < -255 ? -255 : (v > 255 ? 255 : v); };
  const int a = limit(horizontalLight);
  const int b = limit(verticalLight);
  const int W = width;
  const int H = this->height;
  AddShift(*this, basePixels, pixels, [&](int x, int i) { return BevelShift(x, i, W, H, height, a, b, false); });
}

void CZnImage::PictureFrame(int width, BYTE red, BYTE green, BYTE blue) {
  if (!PrepareEffectOutput()) return;
  const int k = width;
  const int W = this->width;
  const std::size_t stride = static_cast<std::size_t>(Stride());
  for (int i = 0; i < height; ++i) {
    const BYTE* in = basePixels + static_cast<std::size_t>(i) * stride;
    BYTE* out = pixels + static_cast<std::size_t>(i) * stride;
    for (int x = 0; x < W; ++x) {
      const bool frame = x < k || i < k || W - x < k || height - i < k;
      out[x * 3] = frame ? blue : in[x * 3];
      out[x * 3 + 1] = frame ? green : in[x * 3 + 1];
      out[x * 3 + 2] = frame ? red : in[x * 3 + 2];
    }
    ProgressStep();
  }
}
