/*
 * Tests the per-pixel merges (lighten, darken, decay, add, add-average, moving-object detect and
 * remove), the walk order and the result-name helper directly on in-memory planes. A plane is
 * 24-bit B, G, R rows padded to a multiple of four bytes, with the padding filled with 0xEE so a
 * test can see whether a merge writes past a row's pixels. Small planes trace worked numbers, and
 * large random planes compare the banded merges byte for byte with plain loops written here. A
 * replaceable message-queue drainer counts how often a pass yields, and each test that replaces it
 * puts the previous one back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "document/composite_merge.h"
#include "platform/base/message_pump.h"

namespace {

// A plane of w × h pixels, every pixel (B, G, R) as given, padding 0xEE.
struct Plane {
  // Width, height and row stride in bytes, in the form the merge functions take.
  PlaneShape shape;
  std::vector<BYTE> bytes;
  Plane(int w, int h, BYTE b, BYTE g, BYTE r) {
    // The stride rounds 3 × w bytes up to a multiple of four: w = 2 gives (48 + 31) >> 3 = 9, then
    // & ~3 = 8, so 6 pixel bytes and 2 padding bytes; w = 1 gives 4, so 3 bytes and 1 padding
    // byte.
    shape = {w, h, ((w * 24 + 31) >> 3) & ~3};
    // Every byte starts as padding, and the loop below overwrites only the pixel bytes, so
    // whatever is still 0xEE afterwards is padding.
    bytes.assign(static_cast<std::size_t>(shape.stride) * h, 0xEE);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Set(x, y, b, g, r);
  }
  void Set(int x, int y, BYTE b, BYTE g, BYTE r) {
    // Byte order within a pixel is B, G, R, so p[2] is red; there is no bounds check, so x and y
    // must lie inside the plane.
    BYTE* p = &bytes[y * shape.stride + x * 3];
    p[0] = b; p[1] = g; p[2] = r;
  }
  // Returns a copy of the three bytes so that EXPECT_EQ can compare them with a Px literal.
  std::vector<BYTE> Px(int x, int y) const {
    const BYTE* p = &bytes[y * shape.stride + x * 3];
    return {p[0], p[1], p[2]};
  }
  BYTE* data() { return bytes.data(); }
};

using Px = std::vector<BYTE>;

// Bumped by the test drainers; each pass resets it to 0 before running.
int g_drains = 0;

}  // namespace

// Brightness is 0.30 R + 0.59 G + 0.11 B, and the whole pixel is taken, never single channels;
// only a strictly brighter (lighten) or darker (darken) running pixel replaces the image, so a tie
// keeps the image.
TEST(CompositeMerge, LightenAndDarkenTakeWholePixelsByBrightness) {
  // Image pixel red 100 (brightness 30); candidates for the running result:
  const struct { Px running; Px lighten; Px darken; } cases[] = {
      {{100, 0, 0}, {0, 0, 100}, {100, 0, 0}},   // blue 100: 11, darker
      {{0, 60, 0}, {0, 60, 0}, {0, 0, 100}},     // green 60: 35.4, brighter
      {{0, 0, 100}, {0, 0, 100}, {0, 0, 100}},   // the same pixel: a tie keeps the image
  };
  for (const auto& c : cases) {
    // Two pixels wide, so the row is 8 bytes and pixel 1 is followed by the padding bytes 6 and 7.
    Plane image(2, 1, 0, 0, 100), running(2, 1, c.running[0], c.running[1], c.running[2]);
    MergeLighten(image.data(), running.data(), image.shape);
    EXPECT_EQ(image.Px(1, 0), c.lighten);
    Plane dark(2, 1, 0, 0, 100);
    MergeDarken(dark.data(), running.data(), dark.shape);
    EXPECT_EQ(dark.Px(1, 0), c.darken);
    // Byte 6 is the first padding byte of the 8-byte row.
    EXPECT_EQ(image.bytes[6], 0xEE) << "padding untouched";
  }
}

TEST(CompositeMerge, MeteorDecayFadesOldLightAndNeverWraps) {
  // First image grey 200 is the first result; the running result decays by
  // 128 to 72; the next (black) image takes it; then the running result is 0.
  Plane first(1, 1, 200, 200, 200);
  // A copy, so decaying the running result leaves `first` as it is.
  Plane running = first;
  // Decay subtracts from each byte and clamps at 0: 200 − 128 = 72.
  DecayPlane(running.data(), running.shape, 128);
  EXPECT_EQ(running.Px(0, 0), (Px{72, 72, 72}));
  Plane second(1, 1, 0, 0, 0);
  MergeLighten(second.data(), running.data(), second.shape);
  EXPECT_EQ(second.Px(0, 0), (Px{72, 72, 72}));
  running = second;
  DecayPlane(running.data(), running.shape, 128);
  // 72 − 128 clamps to 0 instead of wrapping round to 200.
  EXPECT_EQ(running.Px(0, 0), (Px{0, 0, 0}));
  Plane zero(1, 1, 9, 9, 9);
  DecayPlane(zero.data(), zero.shape, 0);
  EXPECT_EQ(zero.Px(0, 0), (Px{9, 9, 9}));
}

// Add-average keeps per-byte int sums and writes sum / count truncated; add keeps sums clamped at
// 255, so the stored sum itself is what saturates.
TEST(CompositeMerge, AddAverageKeepsTheTruncatedMeanAndAddSaturates) {
  // Four entries, one for each byte of the 1 × 1 plane's 4-byte stride.
  std::vector<std::int32_t> sums(4, 0);
  Plane a(1, 1, 10, 10, 10), b(1, 1, 13, 13, 13);
  MergeAddAverage(a.data(), sums.data(), 1, a.shape);
  EXPECT_EQ(a.Px(0, 0), (Px{10, 10, 10}));
  MergeAddAverage(b.data(), sums.data(), 2, b.shape);
  // The sums hold 10 + 13 = 23, and 23 / 2 truncates to 11.
  EXPECT_EQ(b.Px(0, 0), (Px{11, 11, 11})) << "23 / 2";

  std::vector<std::int32_t> total(4, 0);
  Plane x(1, 1, 200, 200, 200), y(1, 1, 100, 100, 100), z(1, 1, 50, 50, 50);
  MergeAdd(x.data(), total.data(), x.shape);
  MergeAdd(y.data(), total.data(), y.shape);
  // 200 + 100 = 300 clamps to 255.
  EXPECT_EQ(y.Px(0, 0), (Px{255, 255, 255}));
  MergeAdd(z.data(), total.data(), z.shape);
  EXPECT_EQ(z.Px(0, 0), (Px{255, 255, 255})) << "the stored sum stays at 255";
  // The clamp is stored, so 255 + 50 clamps again rather than growing from 300.
  EXPECT_EQ(total[0], 255);
}

// Distance from the mean is compared as a squared distance over the three channels; on a tie, as
// with the second image, the image pixel stays.
TEST(CompositeMerge, MovingObjectsKeepTheFarthestOrNearestFromTheMean) {
  // Three greys 100, 100, 220: mean 140. Second image ties and stays; the
  // third: detection keeps 220 (farther), removal takes 100 (nearer).
  Plane mean(1, 1, 140, 140, 140);
  for (bool detect : {true, false}) {
    Plane running(1, 1, 100, 100, 100);
    Plane second(1, 1, 100, 100, 100);
    (detect ? MergeDetectMoving : MergeRemoveMoving)(second.data(), running.data(), mean.data(), second.shape);
    EXPECT_EQ(second.Px(0, 0), (Px{100, 100, 100}));
    running = second;
    Plane third(1, 1, 220, 220, 220);
    (detect ? MergeDetectMoving : MergeRemoveMoving)(third.data(), running.data(), mean.data(), third.shape);
    EXPECT_EQ(third.Px(0, 0), detect ? (Px{220, 220, 220}) : (Px{100, 100, 100}));
  }
}

// Small planes are drained once per row, so the count equals the height of 5 for each pass listed
// here.
TEST(CompositeMerge, EveryRowPassDrainsTheQueueOncePerRow) {
  // Returns the drainer it replaces, which is put back at the end.
  const MessageQueueDrainer previous = SetMessageQueueDrainer([] { ++g_drains; });
  Plane image(3, 5, 1, 1, 1), running(3, 5, 2, 2, 2), mean(3, 5, 0, 0, 0);
  // Sized to the padded plane, stride × height, as the sum arrays must be.
  std::vector<std::int32_t> sums(image.bytes.size(), 0);
  const struct { const char* what; std::function<void()> pass; } passes[] = {
      {"lighten", [&] { MergeLighten(image.data(), running.data(), image.shape); }},
      {"darken", [&] { MergeDarken(image.data(), running.data(), image.shape); }},
      {"decay", [&] { DecayPlane(running.data(), running.shape, 3); }},
      {"average", [&] { MergeAddAverage(image.data(), sums.data(), 1, image.shape); }},
      {"add", [&] { MergeAdd(image.data(), sums.data(), image.shape); }},
      {"detect", [&] { MergeDetectMoving(image.data(), running.data(), mean.data(), image.shape); }},
  };
  for (const auto& p : passes) {
    g_drains = 0;
    p.pass();
    EXPECT_EQ(g_drains, 5) << p.what;
  }
  SetMessageQueueDrainer(previous);  // the window layer's drain, for the tests after this one
}

TEST(CompositeWalk, OrdersOverTheWholeList) {
  const struct { WalkOrder order; int n; std::vector<int> indices; } cases[] = {
      {WalkOrder::forward, 4, {0, 1, 2, 3}},
      {WalkOrder::reverse, 4, {3, 2, 1, 0}},
      {WalkOrder::bothEnds, 5, {0, 4, 1, 3, 2}},
      {WalkOrder::bothEnds, 6, {0, 5, 1, 4, 2, 3}},
      {WalkOrder::bothEnds, 1, {0}},
      {WalkOrder::forward, 0, {}},
  };
  // bothEnds alternates between the next index from the front and the next from the back, so an
  // odd count ends in the middle and a count of 0 gives no indices.
  for (const auto& c : cases) EXPECT_EQ(WalkIndices(c.order, c.n), c.indices) << c.n;
}

// The last four characters of the source are dropped whatever they are, ".jpg" is appended and the
// prefix goes in front: "photo.jpeg" loses "jpeg" and becomes "photo..jpg", and "abc", which is
// shorter than four, keeps nothing and becomes "p.jpg".
TEST(CompositeNames, CutFourCharactersNotTheExtension) {
  const struct { const char* prefix; const char* source; const char* result; } cases[] = {
      {"", "IMG_0001.JPG", "IMG_0001.jpg"},
      {"", "photo.jpeg", "photo..jpg"},
      {"c_", "星空の写真.jpg", "c_星空の写真.jpg"},
      {"", "a b.jpg", "a b.jpg"},
      {"p", "abc", "p.jpg"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResultFileName(c.prefix, c.source), c.result) << c.source;
}

namespace {

// The largest planes of this file: the threaded merges only split planes of
// half a megapixel and more into bands, so these are 701 × 801 (an odd width,
// one padding byte per row), enough for two blocks of rows.
constexpr int kBigWidth = 701;
constexpr int kBigHeight = 801;

// A plane whose pixels come from a few levels, so that equal pixels (ties)
// are frequent; `copyEvery` > 0 copies every such pixel from `from` as well.
Plane RandomPlane(std::uint32_t seed, const Plane* from = nullptr, int copyEvery = 0) {
  // Built through the Plane constructor, so the padding is 0xEE here as well.
  Plane p(kBigWidth, kBigHeight, 0, 0, 0);
  // The extremes 0, 1, 254 and 255 exercise the clamps of decay and add.
  const BYTE levels[] = {0, 1, 10, 100, 128, 254, 255};
  std::uint32_t state = seed;
  auto next = [&] {
    // A 32-bit linear congruential step that wraps on overflow; the shift drops the low bits,
    // which repeat over short periods.
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (int y = 0; y < kBigHeight; ++y) {
    for (int x = 0; x < kBigWidth; ++x) {
      BYTE* px = &p.bytes[y * p.shape.stride + x * 3];
      // Roughly one pixel in `copyEvery` is copied from `from`, which makes ties with it frequent;
      // `from` must have the same shape, as its stride is taken from `p`.
      if (from && copyEvery > 0 && next() % copyEvery == 0) {
        const BYTE* src = &from->bytes[y * p.shape.stride + x * 3];
        std::copy(src, src + 3, px);
        continue;
      }
      for (int c = 0; c < 3; ++c) px[c] = levels[next() % 7];
    }
  }
  return p;
}

// The direct merges, pixel by pixel from the first row to the last, written
// from the rules themselves.
double BrightnessOf(const BYTE* p) { return 0.30 * p[2] + 0.59 * p[1] + 0.11 * p[0]; }
// A squared distance is enough here, as only the order of two distances matters.
int DistanceOf(const BYTE* p, const BYTE* m) {
  int d = 0;
  for (int c = 0; c < 3; ++c) d += (p[c] - m[c]) * (p[c] - m[c]);
  return d;
}

template <typename Take>
void DirectTake(Plane& image, const Plane& running, Take take) {
  for (int y = 0; y < image.shape.height; ++y)
    for (int x = 0; x < image.shape.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * image.shape.stride + x * 3;
      // The strict comparison in each `take` keeps the image pixel on ties, as the merges do.
      if (take(&image.bytes[at], &running.bytes[at], at)) std::copy_n(&running.bytes[at], 3, &image.bytes[at]);
    }
}

template <typename Each>
void DirectBytes(Plane& image, Each each) {
  for (int y = 0; y < image.shape.height; ++y)
    for (int x = 0; x < image.shape.width * 3; ++x) each(static_cast<std::size_t>(y) * image.shape.stride + x);
}

}  // namespace

TEST(CompositeMerge, LargePlanesMergedInBandsGiveTheDirectBytes) {
  const Plane first = RandomPlane(1);
  // Every third pixel copied from `first`, so about a third tie.
  const Plane running = RandomPlane(2, &first, 3);  // a third of the pixels tie
  const Plane mean = RandomPlane(3, &first, 5);
  // 701 × 3 = 2103 rounds up to 2104, so each row has one padding byte.
  ASSERT_EQ(first.shape.stride, kBigWidth * 3 + 1);

  const struct {
    const char* what;
    std::function<void(Plane&)> merge;
    std::function<void(Plane&)> direct;
  } cases[] = {
      {"lighten", [&](Plane& p) { MergeLighten(p.data(), running.bytes.data(), p.shape); },
       [&](Plane& p) { DirectTake(p, running, [](const BYTE* i, const BYTE* r, std::size_t) { return BrightnessOf(r) > BrightnessOf(i); }); }},
      {"darken", [&](Plane& p) { MergeDarken(p.data(), running.bytes.data(), p.shape); },
       [&](Plane& p) { DirectTake(p, running, [](const BYTE* i, const BYTE* r, std::size_t) { return BrightnessOf(i) > BrightnessOf(r); }); }},
      {"detect", [&](Plane& p) { MergeDetectMoving(p.data(), running.bytes.data(), mean.bytes.data(), p.shape); },
       [&](Plane& p) { DirectTake(p, running, [&](const BYTE* i, const BYTE* r, std::size_t at) { return DistanceOf(r, &mean.bytes[at]) > DistanceOf(i, &mean.bytes[at]); }); }},
      {"remove", [&](Plane& p) { MergeRemoveMoving(p.data(), running.bytes.data(), mean.bytes.data(), p.shape); },
       [&](Plane& p) { DirectTake(p, running, [&](const BYTE* i, const BYTE* r, std::size_t at) { return DistanceOf(i, &mean.bytes[at]) > DistanceOf(r, &mean.bytes[at]); }); }},
      {"decay 37", [&](Plane& p) { DecayPlane(p.data(), p.shape, 37); },
       [&](Plane& p) { DirectBytes(p, [&](std::size_t at) { p.bytes[at] = static_cast<BYTE>(std::max(p.bytes[at] - 37, 0)); }); }},
      {"copy decayed 200", [&](Plane& p) { CopyDecayed(p.data(), running.bytes.data(), p.shape, 200); },
       [&](Plane& p) {
         // CopyDecayed is expected to carry the running plane's padding across too, so the
         // expected plane starts as a full copy of it.
         p.bytes = running.bytes;  // padding included
         DirectBytes(p, [&](std::size_t at) { p.bytes[at] = static_cast<BYTE>(std::max(running.bytes[at] - 200, 0)); });
       }},
  };
  for (const auto& c : cases) {
    Plane threaded = first, direct = first;
    c.merge(threaded);
    c.direct(direct);
    // Whole vectors, padding included, so a band that writes past its rows or leaves a row
    // unmerged fails here.
    EXPECT_TRUE(threaded.bytes == direct.bytes) << c.what;
  }

  // The sums: three frames into the average and the saturating add.
  for (bool average : {true, false}) {
    std::vector<std::int32_t> sums(first.bytes.size(), 0), directSums(first.bytes.size(), 0);
    for (int frame = 0; frame < 3; ++frame) {
      // Frames 0, 1 and 2 merge `first`, `running` and `mean` in that order.
      Plane threaded = frame == 1 ? running : frame == 2 ? mean : first;
      Plane direct = threaded;
      if (average) {
        MergeAddAverage(threaded.data(), sums.data(), frame + 1, threaded.shape);
        DirectBytes(direct, [&](std::size_t at) {
          directSums[at] += direct.bytes[at];
          direct.bytes[at] = static_cast<BYTE>(directSums[at] / (frame + 1));
        });
      } else {
        MergeAdd(threaded.data(), sums.data(), threaded.shape);
        DirectBytes(direct, [&](std::size_t at) {
          // The clamp is stored in the sum, as MergeAdd does.
          directSums[at] = std::min(directSums[at] + direct.bytes[at], 255);
          direct.bytes[at] = static_cast<BYTE>(directSums[at]);
        });
      }
      EXPECT_TRUE(threaded.bytes == direct.bytes) << (average ? "average " : "add ") << frame;
      // The padding entries of the sums must stay 0, as the direct loops never touch them.
      EXPECT_TRUE(sums == directSums) << (average ? "average " : "add ") << frame;
    }
  }
}

namespace {
bool g_stopPressed = false;
}  // namespace

// The drainer sets the stop flag during the merge; the merge still finishes every row, and the
// flag is left for the caller to act on afterwards.
TEST(CompositeMerge, AStopPressedWhileALargePlaneMergesLosesNoRow) {
  // The drain is where "中止" is seen; the merge goes on to its last row and
  // leaves the stop for the walk to act on after it.
  const MessageQueueDrainer previous = SetMessageQueueDrainer([] {
    ++g_drains;
    g_stopPressed = true;
  });
  const Plane first = RandomPlane(4);
  const Plane running = RandomPlane(5, &first, 4);
  Plane threaded = first, direct = first;
  g_drains = 0;
  g_stopPressed = false;
  MergeLighten(threaded.data(), running.bytes.data(), threaded.shape);
  // Restored before anything can fail, so the tests that follow get the previous drainer back.
  SetMessageQueueDrainer(previous);
  DirectTake(direct, running, [](const BYTE* i, const BYTE* r, std::size_t) { return BrightnessOf(r) > BrightnessOf(i); });
  EXPECT_TRUE(g_stopPressed);
  EXPECT_TRUE(threaded.bytes == direct.bytes) << "every row merged";
  EXPECT_GE(g_drains, 2) << "the window is answered between blocks";
  // 801 / 100 = 8, so large planes yield once per block of rows, not once per row as the small
  // planes do.
  EXPECT_LE(g_drains, kBigHeight / 100) << "not once per row";
}
