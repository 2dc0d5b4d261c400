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

// What the noise of one picture needs, the same for every row.
template <int kDrawsPerPixel>
class NoiseRows {
 public:
  NoiseRows(int amount, int width)
      : amount_(amount), drawsPerRow_(std::uint64_t{static_cast<unsigned>(width)} * kDrawsPerPixel), width_(width) {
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
    CrtStream stream(StateAt(r));
    std::uint8_t parity = 0;
    for (std::uint64_t i = 0; i < drawsPerRow_; ++i) parity ^= odd_[static_cast<std::size_t>(stream.Next())];
    return parity;
  }

  // Writes row r from the stream at its first draw and the parity of every
  // odd draw before it; hands back the parity after its last draw.
  std::uint8_t WriteRow(CrtStream& stream, std::uint8_t parity, const BYTE* in, BYTE* out) const {
    const std::int64_t up = amount_, down = -std::int64_t{amount_};
    for (int x = 0; x < width_; ++x, in += 3, out += 3) {
      if constexpr (kDrawsPerPixel == 3) {
        for (int k = 0; k < 3; ++k) {
          parity ^= odd_[static_cast<std::size_t>(stream.Next())];
          out[k] = Clamp(in[k] + (parity ? down : up));
        }
      } else {
        parity ^= odd_[static_cast<std::size_t>(stream.Next())];
        const std::int64_t s = parity ? down : up;
        for (int k = 0; k < 3; ++k) out[k] = Clamp(in[k] + s);
      }
    }
    return parity;
  }

 private:
  static BYTE Clamp(std::int64_t value) { return static_cast<BYTE>(std::clamp<std::int64_t>(value, 0, 255)); }

  int amount_;
  std::uint64_t drawsPerRow_;
  int width_;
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
      CrtStream stream(0);
      std::uint8_t parity = 0;
      for (int r = 0; r < height; ++r)
        parity = rows.WriteRow(stream, parity, base + static_cast<std::size_t>(r) * stride,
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
      CrtStream stream(rows.StateAt(first));
      for (int r = first; r < last; ++r)
        rows.WriteRow(stream, rowParity[static_cast<std::size_t>(r)], base + static_cast<std::size_t>(r) * stride,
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
