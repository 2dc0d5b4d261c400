#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "image/zn_image.h"
#include "platform/base/crt_random.h"
#include "support/effect_kit.h"

namespace {

constexpr BYTE kSentinel = 0xEE;  // `pixels` before the spray; no index byte

// The run-time generator written out on its own, from seed 0.
struct ReferenceRand {
  std::uint32_t state = 0;
  int operator()() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

// Where each pixel's colour comes from: its source (column, stored row), or
// (-1, -1) when no candidate lies inside and the pixel keeps its value.
struct Source {
  int col, row;
  bool operator==(const Source&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Source& s) { return os << "(" << s.col << ", " << s.row << ")"; }

// The scatter computed from the generator formula: stored rows upward,
// columns left to right, the row offset drawn first, then the candidates
// (+dy, +dx), (-dy, +dx), (+dy, -dx), (-dy, -dx).
std::vector<Source> ReferenceSpray(int width, int height, int radius) {
  ReferenceRand rand;
  std::vector<Source> sources;
  for (int r = 0; r < height; ++r)
    for (int x = 0; x < width; ++x) {
      const int dy = rand() % radius - radius / 2;
      const int dx = rand() % radius - radius / 2;
      Source found{-1, -1};
      for (const auto& [sy, sx] : {std::pair{dy, dx}, std::pair{-dy, dx}, std::pair{dy, -dx}, std::pair{-dy, -dx}}) {
        if (r + sy >= 0 && r + sy < height && x + sx >= 0 && x + sx < width) {
          found = {x + sx, r + sy};
          break;
        }
      }
      sources.push_back(found);
    }
  return sources;
}

// An index picture with its base copy, `pixels` overwritten by the sentinel
// (padding included, so a stray padding write shows).
std::unique_ptr<CZnImage> PreparedIndex(int width, int height) {
  auto image = effectkit::MakeIndexImage(width, height);
  image->CopyPixelsToBase();
  std::fill(image->pixels, image->pixels + image->PlaneSize(), kSentinel);
  return image;
}

// The source each output pixel names, (-1, -1) for a pixel still holding the
// sentinel.
std::vector<Source> SourcesOf(const CZnImage& image) {
  std::vector<Source> sources;
  for (int r = 0; r < image.height; ++r)
    for (int x = 0; x < image.width; ++x) {
      const BYTE blue = effectkit::PlaneByte(image, image.pixels, x, r, 0);
      const BYTE green = effectkit::PlaneByte(image, image.pixels, x, r, 1);
      const BYTE red = effectkit::PlaneByte(image, image.pixels, x, r, 2);
      if (blue == kSentinel && green == kSentinel && red == kSentinel)
        sources.push_back({-1, -1});
      else if (red == 200)
        sources.push_back({blue, green});
      else
        sources.push_back({-2, -2});  // a colour no index pixel has
    }
  return sources;
}

void ExpectPaddingKept(const CZnImage& image) {
  for (int r = 0; r < image.height; ++r)
    for (int i = image.width * 3; i < image.Stride(); ++i)
      ASSERT_EQ(image.pixels[r * image.Stride() + i], kSentinel) << "padding of row " << r;
}

TEST(SprayUniform, MatchesTheGeneratorDrawByDraw) {
  struct Case {
    int width, height, radius;
  };
  for (const Case& c : {Case{6, 5, 2}, Case{6, 5, 3}, Case{6, 5, 4}, Case{6, 5, 5}, Case{7, 3, 8},
                        Case{3, 3, 15}, Case{1, 4, 6}, Case{16, 16, 300}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", radius " + std::to_string(c.radius));
    auto image = PreparedIndex(c.width, c.height);
    effectkit::ProgressSpy spy;
    image->SprayUniform(c.radius);
    EXPECT_EQ(SourcesOf(*image), ReferenceSpray(c.width, c.height, c.radius));
    ExpectPaddingKept(*image);
    EXPECT_EQ(spy.steps, c.height);

    // Two draws for every pixel, kept ones included: the next draw is the
    // one after them.
    ReferenceRand rand;
    for (int i = 0; i < 2 * c.width * c.height; ++i) rand();
    EXPECT_EQ(CrtRand(), rand());
  }
}

TEST(SprayUniform, FirstPixelsByHand) {
  // Radius 5 on 6 x 5: the draws 38, 7719, 21238, 2437, ... give the offsets
  // (dy, dx) = (1, 2), (1, 0), (-2, 0), ...
  auto image = PreparedIndex(6, 5);
  image->SprayUniform(5);
  const std::vector<Source> sources = SourcesOf(*image);
  EXPECT_EQ(sources[0], (Source{2, 1}));  // (0, 0) + (1, 2)
  EXPECT_EQ(sources[1], (Source{1, 1}));  // (1, 0) + (1, 0)
  EXPECT_EQ(sources[2], (Source{2, 2}));  // (2, 0): row -2 lies outside, +2 is taken
}

TEST(SprayUniform, RadiusTwoMovesByMinusOneOrZero) {
  auto image = PreparedIndex(8, 8);
  image->SprayUniform(2);
  const std::vector<Source> sources = SourcesOf(*image);
  bool sawMinus[2] = {false, false};
  bool sawZero[2] = {false, false};
  for (int r = 0; r < 8; ++r)
    for (int x = 0; x < 8; ++x) {
      const Source s = sources[static_cast<std::size_t>(r * 8 + x)];
      const int dx = s.col - x;
      const int dy = s.row - r;
      if (x == 0 || r == 0) {
        // Next to the lower or left edge a -1 comes out mirrored as +1.
        EXPECT_TRUE(dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) << x << ", " << r;
        continue;
      }
      EXPECT_TRUE(dx == -1 || dx == 0) << x << ", " << r;
      EXPECT_TRUE(dy == -1 || dy == 0) << x << ", " << r;
      sawMinus[0] |= dx == -1;
      sawMinus[1] |= dy == -1;
      sawZero[0] |= dx == 0;
      sawZero[1] |= dy == 0;
    }
  EXPECT_TRUE(sawMinus[0] && sawMinus[1] && sawZero[0] && sawZero[1]);
}

TEST(SprayUniform, SameResultOnEveryRun) {
  auto first = PreparedIndex(3, 3);
  first->SprayUniform(2);
  CrtRand();  // the generator moved on meanwhile
  CrtRand();
  auto second = PreparedIndex(3, 3);
  second->SprayUniform(2);
  EXPECT_TRUE(std::equal(first->pixels, first->pixels + first->PlaneSize(), second->pixels));
}

TEST(SprayUniform, RadiusOneKeepsThePicture) {
  auto image = PreparedIndex(5, 4);
  image->SprayUniform(1);
  for (int r = 0; r < 4; ++r)
    for (int x = 0; x < 5; ++x)
      for (int ch = 0; ch < 3; ++ch)
        ASSERT_EQ(effectkit::PlaneByte(*image, image->pixels, x, r, ch),
                  effectkit::PlaneByte(*image, image->basePixels, x, r, ch))
            << x << ", " << r;
}

TEST(SprayUniform, RadiusBelowOneLeavesTheBaseCopy) {
  for (int radius : {0, -1, -300}) {
    auto image = PreparedIndex(5, 4);
    image->SprayUniform(radius);
    EXPECT_TRUE(std::equal(image->pixels, image->pixels + image->PlaneSize(), image->basePixels)) << radius;
  }
}

TEST(SprayUniform, AbsentPlanes) {
  // No picture plane: it is made black, and a pixel with no source inside
  // stays black. On 1 x 1 with radius 7 the first draws give (dy, dx) = (0, 2).
  auto image = effectkit::MakeIndexImage(1, 1);
  image->CopyPixelsToBase();
  delete[] image->pixels;
  image->pixels = nullptr;
  image->SprayUniform(7);
  ASSERT_NE(image->pixels, nullptr);
  for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(effectkit::PlaneByte(*image, image->pixels, 0, 0, ch), 0);

  // No base: nothing happens.
  CZnImage noBase(2, 2, 40, 50, 60);
  noBase.SprayUniform(2);
  noBase.SprayUniform(0);
  EXPECT_EQ(effectkit::PlaneByte(noBase, noBase.pixels, 1, 1, 2), 40);
}

}  // namespace
