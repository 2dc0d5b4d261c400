// The window ranks, the 3 × 3 median (RemoveNoise) and the rank filter
// (PaintingRankFilter), on random small pictures byte for byte against the
// rule's per-pixel gather and sort (support/rank_rule.h): widths 1 to 40
// and one wide enough for long rows, radii 0 to 3 and a few beyond, ranks
// from the smallest to the largest. Every case runs on one thread and with its rows
// forced into 2, 3 and 7 bands, with the wide vector loops allowed and
// forbidden; none of that may change a byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "image/row_bands.h"
#include "image/zn_image.h"
#include "support/random_planes.h"
#include "support/rank_rule.h"
#include "support/row_band_settings.h"

namespace {

using Plane = std::vector<BYTE>;
using Kind = PlaneKind;

// Every setting a case runs under: one thread and 2, 3 and 7 bands (these
// small pictures split too), each with the wide vector loops allowed and
// forbidden.
void ForEachSetting(const std::function<void(const std::string&)>& run) {
  for (const int threads : {1, 2, 3, 7})
    for (const bool wide : {true, false}) {
      lumareth::image::RowBandLimits limits;
      limits.threads = threads;
      limits.minPixels = threads == 1 ? limits.minPixels : 0;
      const std::string setting =
          std::to_string(threads) + (threads == 1 ? " band" : " bands") + (wide ? "" : ", baseline vectors");
      WithWideVectors(wide, [&] { WithBands(limits, [&] { run(setting); }); });
    }
}

// The picture `src` with its base copy made and its output plane filled
// with `before`; `routine` run; the output compared with `expected`.
void ExpectOutput(int w, int h, const Plane& src, const Plane& before, const Plane& expected,
                  const std::function<void(CZnImage&)>& routine, const std::string& what) {
  ForEachSetting([&](const std::string& setting) {
    SCOPED_TRACE(what + ", " + setting);
    CZnImage image(w, h);
    std::copy(src.begin(), src.end(), image.pixels);
    image.CopyPixelsToBase();
    std::copy(before.begin(), before.end(), image.pixels);
    routine(image);
    const Plane got(image.pixels, image.pixels + image.PlaneSize());
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t b = 0; b < got.size(); ++b)
      ASSERT_EQ(got[b], expected[b]) << "byte " << b << " (row " << b / CZnImage::StrideOf(w) << ", column "
                                     << b % CZnImage::StrideOf(w) / 3 << ")";
  });
}

struct Size {
  int w, h;
};

// Widths 1 to 40, heights 1 to 11 between them, 1 × 1 and 2 × 2, and rows
// long enough for many vector blocks and several passes of the long loops.
std::vector<Size> Sizes() {
  std::vector<Size> sizes = {{1, 1}, {2, 2}, {1100, 9}};
  for (int w = 1; w <= 40; ++w) sizes.push_back({w, 1 + (w * 5) % 11});
  return sizes;
}

std::string Describe(const Size& s, Kind kind) {
  return std::to_string(s.w) + "x" + std::to_string(s.h) + " kind " + std::to_string(static_cast<int>(kind));
}

}  // namespace

TEST(RankModel, RemoveNoiseIsTheMedianOfEachInnerPixelsWindow) {
  std::mt19937 random(4207);
  const std::vector<Size> sizes = Sizes();
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const auto [w, h] = sizes[i];
    const Kind kind = static_cast<Kind>(i % 3);
    const Plane src = RandomPlane(w, h, kind, random);
    // The output plane starts as another picture (padding included): the
    // outer ring and the padding keep it.
    Plane before = RandomPlane(w, h, Kind::Noise, random);
    for (BYTE& b : before) b = static_cast<BYTE>(b | 1);
    Plane expected = before;
    for (int y = 1; y < h - 1; ++y)
      for (int x = 1; x < w - 1; ++x)
        for (int c = 0; c < 3; ++c)
          expected[static_cast<std::size_t>(y) * CZnImage::StrideOf(w) + static_cast<std::size_t>(x) * 3 + c] =
              MirroredWindowRank(src.data(), w, h, x, y, 1, 4, c);
    ExpectOutput(w, h, src, before, expected, [](CZnImage& im) { im.RemoveNoise(); }, Describe(sizes[i], kind));
  }
}

namespace {

struct RankCase {
  Size size;
  int radius;
};

// The rank filter on each case's random picture at ranks 0, 1, the median,
// the last but one and the last (wide pictures: the median only), against
// the rule.
void ExpectRankFilter(const std::vector<RankCase>& cases, unsigned seed) {
  std::mt19937 random(seed);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto [size, radius] = cases[i];
    const auto [w, h] = size;
    const Kind kind = static_cast<Kind>(i % 3);
    const Plane src = RandomPlane(w, h, kind, random);
    const int last = (2 * radius + 1) * (2 * radius + 1) - 1;
    std::vector<int> ranks = {0, 1, last / 2, last - 1, last};
    ranks.erase(std::remove_if(ranks.begin(), ranks.end(), [&](int k) { return k < 0 || k > last; }), ranks.end());
    ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
    if (w > 100) ranks = {last / 2};
    for (const int rank : ranks) {
      // Every pixel byte is written; the padding keeps what it held.
      const Plane before(src.size(), 0xAB);
      Plane expected = before;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          for (int c = 0; c < 3; ++c)
            expected[static_cast<std::size_t>(y) * CZnImage::StrideOf(w) + static_cast<std::size_t>(x) * 3 + c] =
                MirroredWindowRank(src.data(), w, h, x, y, radius, rank, c);
      ExpectOutput(w, h, src, before, expected, [&](CZnImage& im) { im.PaintingRankFilter(radius, rank); },
                   Describe(size, kind) + " radius " + std::to_string(radius) + " rank " + std::to_string(rank));
    }
  }
}

}  // namespace

TEST(RankModel, TheRankFilterGivesTheRankOfEveryMirroredWindow) {
  std::vector<RankCase> cases;
  for (const Size& s : Sizes())
    for (int radius = 0; radius <= 3; ++radius) cases.push_back({s, radius});
  ExpectRankFilter(cases, 91);
}

TEST(RankModel, WiderWindowsUpToTheLargestRadiusToo) {
  // Windows of 225 values (the last whose counts fit a byte) and more
  // (16-bit counts), windows wider and taller than the picture, the largest
  // radius, and a row of several stripes with 16-bit counts.
  ExpectRankFilter({{{30, 21}, 7}, {{30, 21}, 8}, {{19, 40}, 9}, {{41, 6}, 12}, {{3, 2}, 100}, {{400, 17}, 8}}, 92);
}
