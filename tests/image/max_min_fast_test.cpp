// The brightest and darkest value filters against the brute force they
// replaced: every window offset of the square tested, kept here as the
// reference. Random pictures, every shape, small and large radii, pictures
// of one row or column; the same bytes whatever the row bands and the
// vector width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "image/zn_image.h"
#include "support/effect_kit.h"
#include "support/row_band_settings.h"

namespace {

bool InShape(int shape, int radius, int dx, int dy) {
  const std::int64_t r2 = static_cast<std::int64_t>(radius) * radius;
  switch (shape) {
    case 0: return static_cast<std::int64_t>(dx) * dx + static_cast<std::int64_t>(dy) * dy <= r2;
    case 1: return true;
    case 2: return std::abs(dx) + std::abs(dy) <= radius;
    case 3: return dy == 0;
    case 4: return dx == 0;
    case 5: return dy == dx;
    case 6: return dy == -dx;
    case 7: return dx == 0 || dy == 0;
    case 8: return std::abs(dx) == std::abs(dy);
    default: return false;
  }
}

// The brute force: for every pixel, every offset of the (2r + 1)^2 square
// that lies in the shape and inside the picture.
std::vector<BYTE> Reference(const CZnImage& image, int radius, int shape, bool maximum) {
  const int stride = image.Stride();
  std::vector<BYTE> out(image.pixels, image.pixels + static_cast<std::size_t>(stride) * image.height);
  for (int r = 0; r < image.height; ++r)
    for (int x = 0; x < image.width; ++x)
      for (int c = 0; c < 3; ++c) {
        int acc = maximum ? 0 : 255;
        // Only offsets that land inside the picture count.
        for (int dy = std::max(-radius, -r); dy <= std::min(radius, image.height - 1 - r); ++dy)
          for (int dx = std::max(-radius, -x); dx <= std::min(radius, image.width - 1 - x); ++dx) {
            if (!InShape(shape, radius, dx, dy)) continue;
            const int v = image.pixels[static_cast<std::size_t>((r + dy) * stride + (x + dx) * 3 + c)];
            acc = maximum ? std::max(acc, v) : std::min(acc, v);
          }
        out[static_cast<std::size_t>(r * stride + x * 3 + c)] = static_cast<BYTE>(acc);
      }
  return out;
}

std::unique_ptr<CZnImage> RandomPicture(int w, int h, std::mt19937& gen) {
  auto picture = std::make_unique<CZnImage>(w, h, 0, 0, 0);
  CZnImage& image = *picture;
  std::uniform_int_distribution<int> byte(0, 255);
  for (int r = 0; r < h; ++r)
    for (int i = 0; i < w * 3; ++i) image.pixels[static_cast<std::size_t>(r * image.Stride() + i)] = static_cast<BYTE>(byte(gen));
  return picture;
}

TEST(MaxMinFast, EqualsTheBruteForceForEveryShapeAndRadius) {
  std::mt19937 gen(7);
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {13, 9}, {31, 24}};
  for (auto [w, h] : sizes) {
    const auto picture = RandomPicture(w, h, gen);
    const CZnImage& source = *picture;
    for (int shape = 0; shape < 9; ++shape)
      for (int radius : {0, 1, 2, 3, 5, 7, 20}) {
        if (w * h > 200 && radius == 20 && shape > 1) continue;  // the long cases once per size are enough
        for (bool maximum : {true, false}) {
          SCOPED_TRACE(::testing::Message() << w << "x" << h << " shape " << shape << " radius " << radius
                                            << (maximum ? " max" : " min"));
          CZnImage image(w, h, 0, 0, 0);
          std::copy(source.pixels, source.pixels + source.Stride() * h, image.pixels);
          const std::vector<BYTE> expected = Reference(image, radius, shape, maximum);
          image.CopyPixelsToBase();
          if (maximum) image.MaxBrightness(radius, shape); else image.MinBrightness(radius, shape);
          ASSERT_TRUE(std::equal(expected.begin(), expected.end(), image.pixels));
        }
      }
  }
}

// Noise over every byte value, and a picture mostly of 0 and 255: the values
// that fill in for rows and columns outside the picture occur inside it too.
std::unique_ptr<CZnImage> ExtremesPicture(int w, int h, std::mt19937& gen) {
  auto picture = RandomPicture(w, h, gen);
  std::uniform_int_distribution<int> coin(0, 3);
  for (int r = 0; r < h; ++r)
    for (int i = 0; i < w * 3; ++i) {
      BYTE& b = picture->pixels[static_cast<std::size_t>(r * picture->Stride() + i)];
      const int c = coin(gen);
      if (c < 3) b = c == 0 ? 255 : 0;
    }
  return picture;
}

TEST(MaxMinFast, SameBytesInEveryRowBandSplitAndVectorWidth) {
  std::mt19937 gen(11);
  // One column, one row, and widths whose rows (3 bytes a pixel) leave tails
  // after the 32- and 16-byte blocks: 33, 111 and 135 bytes; kind 0 noise,
  // kind 1 mostly 0 and 255.
  const struct { int w, h, kind; } cases[] = {{1, 17, 0}, {17, 1, 1}, {11, 7, 0}, {37, 13, 0}, {45, 21, 1}};
  // The vector loops work row by row, so the baseline runs in one band only.
  const struct {
    lumareth::image::RowBandLimits split;
    bool wide;
  } runs[] = {{{1, 0}, true}, {{2, 0}, true}, {{3, 0}, true}, {{7, 0}, true}, {{1, 0}, false}};
  for (const auto [w, h, kind] : cases) {
    const auto picture = kind == 0 ? RandomPicture(w, h, gen) : ExtremesPicture(w, h, gen);
    const CZnImage& source = *picture;
    for (int shape = 0; shape < 9; ++shape)
      for (int radius : {0, 1, 2, 3, 4, 5, 23})
        for (bool maximum : {true, false}) {
          const std::vector<BYTE> expected = Reference(source, radius, shape, maximum);
          for (const auto& [split, wide] : runs) {
            SCOPED_TRACE(::testing::Message() << w << "x" << h << " kind " << kind << " shape " << shape
                                              << " radius " << radius << (maximum ? " max" : " min") << ", "
                                              << split.threads << " bands" << (wide ? "" : ", baseline vectors"));
            CZnImage image(w, h, 0, 0, 0);
            std::copy(source.pixels, source.pixels + source.Stride() * h, image.pixels);
            image.CopyPixelsToBase();
            WithWideVectors(wide, [&] {
              WithBands(split, [&] {
                if (maximum) image.MaxBrightness(radius, shape); else image.MinBrightness(radius, shape);
              });
            });
            ASSERT_TRUE(std::equal(expected.begin(), expected.end(), image.pixels));
          }
        }
  }
}

// Counts the steps that come from another thread than the one that made it.
class ThreadCheckingSpy : public effectkit::ProgressSpy {
 public:
  void SetProgressPos(int p) override {
    if (std::this_thread::get_id() != owner_) ++foreignSteps;
    ProgressSpy::SetProgressPos(p);
  }
  int foreignSteps = 0;

 private:
  std::thread::id owner_ = std::this_thread::get_id();
};

// The steps come on the calling thread whatever the shape and the bands.
TEST(MaxMinFast, StepsTheProgressOncePerRowAndRefusesUnknownShapes) {
  std::mt19937 gen(3);
  const auto picture = RandomPicture(12, 10, gen);
  CZnImage& image = *picture;
  image.CopyPixelsToBase();
  for (int shape : {0, 1, 3, 4}) {
    for (int threads : {1, 3}) {
      ThreadCheckingSpy spy;
      WithBands({threads, 0}, [&] { image.MaxBrightness(4, shape); });
      EXPECT_EQ(spy.steps, 10) << "shape " << shape << ", " << threads << " bands";
      EXPECT_EQ(spy.foreignSteps, 0) << "shape " << shape << ", " << threads << " bands";
    }
  }
  const auto otherPicture = RandomPicture(12, 10, gen);
  CZnImage& other = *otherPicture;
  other.CopyPixelsToBase();
  const std::vector<BYTE> kept(other.pixels, other.pixels + other.Stride() * 10);
  for (int shape : {-1, 9}) {
    other.MaxBrightness(3, shape);
    other.MinBrightness(3, shape);
  }
  other.MaxBrightness(-1, 0);
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), other.pixels));
}

}  // namespace
