// The row bands of the per-pixel maps: every row once, and the same bytes as
// one pass from the first row to the last.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <vector>

#include "image/row_bands.h"
#include "image/zn_image.h"

namespace {

TEST(RowBands, EveryRowRunsExactlyOnceWhateverTheSize) {
  struct Case {
    int rows;
    std::size_t pixelsPerRow;
  };
  // Small work runs inline; large work (rows x pixels past the threshold) in bands.
  for (const Case c : {Case{0, 10}, Case{1, 1}, Case{7, 3}, Case{3, 1000000}, Case{100, 10000}, Case{4001, 6000}}) {
    std::vector<std::atomic<int>> visits(static_cast<std::size_t>(c.rows));
    lumareth::image::ForEachRowBand(c.rows, c.pixelsPerRow, [&](int first, int last) {
      ASSERT_LE(0, first);
      ASSERT_LE(first, last);
      ASSERT_LE(last, c.rows);
      for (int r = first; r < last; ++r) visits[static_cast<std::size_t>(r)]++;
    });
    for (int r = 0; r < c.rows; ++r) EXPECT_EQ(visits[static_cast<std::size_t>(r)].load(), 1) << c.rows << " row " << r;
  }
}

TEST(RowBands, TheLimitsSetTheNumberOfBandsAndAreHandedBack) {
  using lumareth::image::RowBandLimits;
  struct Case {
    RowBandLimits limits;
    int rows;
    int bands;
  };
  // Three threads and no minimum split 7 rows in three; one thread never
  // splits; a minimum above the work keeps it inline.
  for (const Case c : {Case{{3, 0}, 7, 3}, Case{{1, 0}, 7, 1}, Case{{4, 100}, 7, 1}, Case{{16, 0}, 5, 5}}) {
    const RowBandLimits previous = lumareth::image::SetRowBandLimits(c.limits);
    std::atomic<int> bands{0};
    lumareth::image::ForEachRowBand(c.rows, 10, [&](int, int) { ++bands; });
    const RowBandLimits mine = lumareth::image::SetRowBandLimits(previous);
    EXPECT_EQ(bands.load(), c.bands) << c.limits.threads << " threads, minimum " << c.limits.minPixels;
    EXPECT_EQ(mine.threads, c.limits.threads);
    EXPECT_EQ(mine.minPixels, c.limits.minPixels);
  }
}

TEST(RowBands, WideVectorsAreTakenOnlyWhenAllowedAndTheSettingIsHandedBack) {
  using lumareth::image::SetWideVectorsAllowed;
  using lumareth::image::UseAvx2;
  const bool original = SetWideVectorsAllowed(false);
  EXPECT_FALSE(UseAvx2());
  EXPECT_FALSE(SetWideVectorsAllowed(true));
#if defined(__x86_64__) || defined(__i386__)
  EXPECT_EQ(UseAvx2(), static_cast<bool>(__builtin_cpu_supports("avx2")));
#else
  EXPECT_FALSE(UseAvx2());
#endif
  EXPECT_TRUE(SetWideVectorsAllowed(original));
}

TEST(RowBands, AnExceptionFromAnyBandReachesTheCallerAfterEveryBandHasRun) {
  const auto previous = lumareth::image::SetRowBandLimits({4, 0});
  for (const int failing : {0, 5}) {  // the calling thread's band, a worker's
    std::atomic<int> rowsRun{0};
    EXPECT_THROW(lumareth::image::ForEachRowBand(8, 1,
                                                 [&](int first, int last) {
                                                   rowsRun += last - first;
                                                   if (first <= failing && failing < last) throw std::runtime_error("band");
                                                 }),
                 std::runtime_error)
        << failing;
    EXPECT_EQ(rowsRun.load(), 8) << failing;
  }
  lumareth::image::SetRowBandLimits(previous);
}

// The band threads are kept from call to call: calls from several threads
// at once, and a band that cuts its own work into bands, each see every one
// of their rows once; the first band runs on the calling thread.
TEST(RowBands, CallsAtOnceAndBandsWithinBandsEachRunEveryRowOnce) {
  const auto previous = lumareth::image::SetRowBandLimits({4, 0});
  auto rowsOnce = [](int rows) {
    std::vector<std::atomic<int>> visits(static_cast<std::size_t>(rows));
    std::atomic<bool> firstHere{false};
    const std::thread::id caller = std::this_thread::get_id();
    lumareth::image::ForEachRowBand(rows, 1, [&](int first, int last) {
      if (first == 0) firstHere = std::this_thread::get_id() == caller;
      for (int r = first; r < last; ++r) {
        // Each row cuts 6 rows of its own into bands.
        std::atomic<int> inner{0};
        lumareth::image::ForEachRowBand(6, 1, [&](int a, int b) { inner += b - a; });
        if (inner == 6) visits[static_cast<std::size_t>(r)]++;
      }
    });
    bool once = firstHere;
    for (const std::atomic<int>& v : visits) once = once && v == 1;
    return once;
  };
  std::vector<std::thread> callers;
  std::atomic<int> good{0};
  for (int c = 0; c < 6; ++c)
    callers.emplace_back([&, c] {
      for (int repeat = 0; repeat < 20; ++repeat) good += rowsOnce(5 + c + repeat % 7);
    });
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(good.load(), 6 * 20);
  lumareth::image::SetRowBandLimits(previous);
}

TEST(RowBands, AMapOverALargePictureGivesTheBytesOfTheFormula) {
  // Large enough for the bands to run on several threads.
  const int w = 600, h = 500;
  CZnImage image(w, h);
  const int stride = image.Stride();
  for (int r = 0; r < h; ++r)
    for (int i = 0; i < w * 3; ++i) image.pixels[r * stride + i] = static_cast<BYTE>((r * 7 + i * 13) & 0xFF);
  image.CopyPixelsToBase();
  image.Gamma(0.8, 1.0, 1.5);
  const double power[3] = {1 / 1.5, 1 / 1.0, 1 / 0.8};
  int wrong = 0;
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k) {
        const BYTE in = image.basePixels[r * stride + x * 3 + k];
        const double v = 255 * std::pow(in * 0.00392156862745098, power[k]);
        const int expected = v > 255 ? 255 : static_cast<int>(v);
        wrong += image.pixels[r * stride + x * 3 + k] != expected;
      }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
