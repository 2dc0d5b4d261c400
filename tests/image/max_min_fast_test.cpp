// The brightest and darkest value filters against the brute force they
// replaced: every window offset of the square tested, kept here as the
// reference. Random pictures, every shape, small and large radii, pictures
// of one row or column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "image/zn_image.h"
#include "support/effect_kit.h"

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
        for (int dy = -radius; dy <= radius; ++dy)
          for (int dx = -radius; dx <= radius; ++dx) {
            if (r + dy < 0 || r + dy >= image.height || x + dx < 0 || x + dx >= image.width) continue;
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

TEST(MaxMinFast, StepsTheProgressOncePerRowAndRefusesUnknownShapes) {
  std::mt19937 gen(3);
  const auto picture = RandomPicture(12, 10, gen);
  CZnImage& image = *picture;
  image.CopyPixelsToBase();
  {
    effectkit::ProgressSpy spy;
    image.MaxBrightness(4, 0);
    EXPECT_EQ(spy.steps, 10);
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
