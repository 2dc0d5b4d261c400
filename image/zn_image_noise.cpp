// Colour and grey noise: every channel (colour) or every pixel (grey) moves
// by +amount or −amount. The sign is drawn pixel after pixel in stored row
// order, columns left to right and, for colour, blue, green, red: it starts
// at +amount and turns over after every draw of the run-time generator
// (reseeded with 0) whose remainder by amount is odd, and a channel takes
// the sign its own draw leaves.
//
// So the sign of a draw is the parity of the odd draws up to it, and the
// generator's state at any draw is reachable by skipping ahead. The rows run
// in bands with no state shared between them: a first pass gives the parity
// of each row's odd draws, a running parity over the rows gives the sign
// each row starts with, and a second pass writes the pixels. The bytes are
// those of the single pass from the first pixel to the last, on any number
// of threads; a picture that takes one band is written in that single pass.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "image/row_bands.h"
#include "image/zn_image.h"
#include "platform/base/crt_random.h"
#include "platform/base/progress.h"

namespace {

// The generator's step taken four times: state -> kA4 × state + kC4.
constexpr std::uint32_t kA = 214013u, kC = 2531011u;
constexpr std::uint32_t kA4 = kA * kA * kA * kA;
constexpr std::uint32_t kC4 = ((kA * kA + kA) * kA + kA) * kC + kC;

// Calls draw(value) for the next `count` draws of the generator from
// `state`, in order, and leaves `state` after the last. Four chains, each
// four draws apart, step side by side, so that their multiplications
// overlap instead of waiting on each other.
// Inlined, so that what the calls carry stays in registers.
template <typename Draw>
[[gnu::always_inline]] inline void ForEachDraw(std::uint32_t& state, std::uint64_t count, Draw&& draw) {
  auto value = [](std::uint32_t s) { return static_cast<std::size_t>((s >> 16) & 0x7FFF); };
  std::uint64_t i = 0;
  if (count >= 4) {
    std::uint32_t s0 = state * kA + kC, s1 = s0 * kA + kC, s2 = s1 * kA + kC, s3 = s2 * kA + kC;
    for (;;) {
      draw(value(s0));
      draw(value(s1));
      draw(value(s2));
      draw(value(s3));
      i += 4;
      if (i + 4 > count) break;
      s0 = s0 * kA4 + kC4;
      s1 = s1 * kA4 + kC4;
      s2 = s2 * kA4 + kC4;
      s3 = s3 * kA4 + kC4;
    }
    state = s3;
  }
  for (; i < count; ++i) {
    state = state * kA + kC;
    draw(value(state));
  }
}

// What the noise of one picture needs, the same for every row.
template <int kDrawsPerPixel>
class NoiseRows {
 public:
  NoiseRows(int amount, int width)
      : amount_(amount), drawsPerRow_(std::uint64_t{static_cast<unsigned>(width)} * kDrawsPerPixel) {
    // A draw is 0 .. 32767; x % −a is x % a for x >= 0, so the sign's
    // current value does not matter.
    for (int draw = 0; draw < 32768; ++draw)
      odd_[static_cast<std::size_t>(draw)] = static_cast<std::uint8_t>((draw % amount) & 1);
  }

  // The generator's state before the first draw of stored row r.
  std::uint32_t StateAt(std::int64_t r) const { return CrtSkip(0, static_cast<std::uint64_t>(r) * drawsPerRow_); }
  std::uint64_t DrawsPerRow() const { return drawsPerRow_; }

  // The parity of the odd draws of row r.
  std::uint8_t RowParity(std::int64_t r) const {
    std::uint32_t state = StateAt(r);
    const std::uint8_t* odd = odd_.data();
    unsigned parity = 0;
    ForEachDraw(state, drawsPerRow_, [&parity, odd](std::size_t draw) { parity ^= odd[draw]; });
    return static_cast<std::uint8_t>(parity);
  }

  // Writes row r from the generator's state before its first draw and the
  // parity of every odd draw before it; hands back the parity after its last
  // draw, and leaves `state` after it.
  std::uint8_t WriteRow(std::uint32_t& state, std::uint8_t parityBefore, const BYTE* in, BYTE* out) const {
    // Locals only, so that the byte stores cannot be taken to change them.
    const std::uint8_t* odd = odd_.data();
    const int up = amount_ < 255 ? amount_ : 255;  // the same bytes: a channel moves by 255 at most
    unsigned parity = parityBefore;
    std::uint32_t s = state;
    std::size_t i = 0;
    if constexpr (kDrawsPerPixel == 3) {
      // Blue, green, red of one pixel after another: the row's bytes in order.
      ForEachDraw(s, drawsPerRow_, [&parity, &i, odd, up, in, out](std::size_t draw) {
        parity ^= odd[draw];
        out[i] = Clamp(in[i] + (parity ? -up : up));
        ++i;
      });
    } else {
      ForEachDraw(s, drawsPerRow_, [&parity, &i, odd, up, in, out](std::size_t draw) {
        parity ^= odd[draw];
        const int d = parity ? -up : up;
        out[i] = Clamp(in[i] + d);
        out[i + 1] = Clamp(in[i + 1] + d);
        out[i + 2] = Clamp(in[i + 2] + d);
        i += 3;
      });
    }
    state = s;
    return static_cast<std::uint8_t>(parity);
  }

 private:
  static BYTE Clamp(int value) { return static_cast<BYTE>(value < 0 ? 0 : value > 255 ? 255 : value); }

  int amount_;
  std::uint64_t drawsPerRow_;
  std::array<std::uint8_t, 32768> odd_{};
};

// The noise over a picture whose base and pixel planes are ready.
template <int kDrawsPerPixel>
void AddNoise(CZnImage& image, int amount) {
  const int width = image.width, height = image.height;
  const std::size_t stride = static_cast<std::size_t>(image.Stride());
  const BYTE* base = image.basePixels;
  BYTE* pixels = image.pixels;
  const NoiseRows<kDrawsPerPixel> rows(amount, width);

  // First pass: each row's parity, unless the picture takes one band, which
  // writes the whole picture in one pass instead.
  std::vector<std::uint8_t> rowParity(static_cast<std::size_t>(height));
  std::atomic<bool> written{false};
  lumareth::image::ForEachRowBand(height, static_cast<std::size_t>(width), [&](int first, int last) {
    if (first == 0 && last == height) {
      std::uint32_t state = 0;
      std::uint8_t parity = 0;
      for (int r = 0; r < height; ++r)
        parity = rows.WriteRow(state, parity, base + static_cast<std::size_t>(r) * stride,
                               pixels + static_cast<std::size_t>(r) * stride);
      written = true;
      return;
    }
    for (int r = first; r < last; ++r) rowParity[static_cast<std::size_t>(r)] = rows.RowParity(r);
  });
  if (!written) {
    // The parity each row starts with.
    std::uint8_t running = 0;
    for (std::uint8_t& p : rowParity) {
      const std::uint8_t own = p;
      p = running;
      running ^= own;
    }
    lumareth::image::ForEachRowBand(height, static_cast<std::size_t>(width), [&](int first, int last) {
      std::uint32_t state = rows.StateAt(first);
      for (int r = first; r < last; ++r)
        rows.WriteRow(state, rowParity[static_cast<std::size_t>(r)], base + static_cast<std::size_t>(r) * stride,
                      pixels + static_cast<std::size_t>(r) * stride);
    });
  }
  // The shared generator ends where the single pass leaves it.
  CrtSrand(rows.StateAt(height));
  for (int r = 0; r < height; ++r) ProgressStep();
}

}  // namespace

void CZnImage::NoiseColor(int amount) {
  if (amount < 1 || !PrepareBaseToPixels()) return;
  AddNoise<3>(*this, amount);
}

void CZnImage::NoiseGray(int amount) {
  if (amount < 1 || !PrepareBaseToPixels()) return;
  AddNoise<1>(*this, amount);
}
