/*
 * Pins the shared helpers that image effects lean on: StoreChannel's conversion of a computed
 * double into a stored byte, the fixed draws after ReseedGenerator, the mirrored fallback order of
 * PickDisplaced, CZnImage::SortBytes measured against std::sort, and the plane bookkeeping of
 * CZnImage. Only the generator test depends on call order, since it reseeds before reading draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "effects/effect_contract.h"
#include "image/zn_image.h"
#include "platform/base/crt_random.h"

namespace {

using lumareth::effects::PickDisplaced;
using lumareth::effects::ReseedGenerator;
using lumareth::effects::StoreChannel;

// Truncation toward zero comes first and the result is then limited to 0..255: 254.99 gives 254
// rather than 255, -0.9 truncates to 0, 256.0 is limited to 255, and NaN and -inf give 0 while
// +inf gives 255.
TEST(EffectContract, StoreChannelTruncatesThenLimits) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::array<std::pair<double, int>, 13> cases = {{
      {-0.9, 0},
      {254.99, 254},
      {256.0, 255},
      {-1.0, 0},
      {std::nan(""), 0},
      {inf, 255},
      {-inf, 0},
      {0.0, 0},
      {0.999, 0},
      {128.7, 128},
      {255.0, 255},
      {255.9999, 255},
      {-300.5, 0},
  }};
  // Streaming the value names the input of any failing case, since all thirteen share one
  // assertion.
  for (const auto& [value, expected] : cases) EXPECT_EQ(StoreChannel(value), expected) << value;
}

TEST(EffectContract, ReseededGeneratorStartsWithTheKnownDraws) {
  // Drawing once before reseeding moves the generator off its seeded state, so matching draws
  // afterwards show the reseed restores it.
  CrtRand();  // whatever came before, the reseed puts the state back
  ReseedGenerator();
  // These are the first eight draws after the reseed; a change to the seed or the generator shifts
  // every one of them.
  const std::array<int, 8> expected = {38, 7719, 21238, 2437, 8855, 11797, 8365, 32285};
  for (int value : expected) EXPECT_EQ(CrtRand(), value);
}

// Candidates are tried in the order (row+dy, col+dx), (row-dy, col+dx), (row+dy, col-dx), (row-dy,
// col-dx), and the first inside the picture wins. For (1, 4) by (1, 2) the first two land at
// column 6, past the last column 4, so (2, 2) is taken.
TEST(EffectContract, PickDisplacedTakesTheFirstCandidateInside) {
  struct Case {
    int row, col, dy, dx;
    bool found;
    int srcRow, srcCol;
  };
  // A 4-row, 5-column picture.
  const std::array<Case, 6> cases = {{
      {1, 1, 1, 2, true, 2, 3},     // (row + dy, col + dx)
      {3, 1, 1, 2, true, 2, 3},     // row + dy past the top: (row - dy, col + dx)
      {1, 4, 1, 2, true, 2, 2},     // col + dx past the right: (row + dy, col - dx)
      {3, 4, 1, 2, true, 2, 2},     // both: (row - dy, col - dx)
      {0, 0, -1, -1, true, 1, 1},   // negative offsets mirror the same way
      {1, 1, 5, 9, false, -7, -7},  // nothing inside
  }};
  for (const Case& c : cases) {
    // Starting the outputs at -7 lets the last case show that a failed search leaves them
    // unchanged: (1, 1) by (5, 9) puts all four candidates outside the 4 x 5 picture.
    int srcRow = -7, srcCol = -7;
    EXPECT_EQ(PickDisplaced(c.row, c.col, c.dy, c.dx, 4, 5, srcRow, srcCol), c.found)
        << c.row << ", " << c.col << " by " << c.dy << ", " << c.dx;
    EXPECT_EQ(srcRow, c.srcRow);
    EXPECT_EQ(srcCol, c.srcCol);
  }
}

// The bounds are inclusive indices, so (0, 3) sorts all four bytes and the two fives end up
// adjacent.
TEST(EffectContract, SortBytesSmallCases) {
  std::vector<BYTE> bytes = {5, 3, 5, 1};
  CZnImage::SortBytes(bytes.data(), 0, 3);
  EXPECT_EQ(bytes, (std::vector<BYTE>{1, 3, 5, 5}));

  std::vector<BYTE> untouched = {9, 4, 7};
  // A range of one byte, or one whose first index lies after the last, must leave the buffer
  // exactly as it was.
  CZnImage::SortBytes(untouched.data(), 1, 1);  // one byte
  EXPECT_EQ(untouched, (std::vector<BYTE>{9, 4, 7}));
  CZnImage::SortBytes(untouched.data(), 2, 0);  // first after last
  EXPECT_EQ(untouched, (std::vector<BYTE>{9, 4, 7}));
}

TEST(EffectContract, SortBytesAgreesWithTheLibrarySort) {
  // A fixed seed makes every run see the same data; the narrow range 0..3 forces long runs of
  // equal bytes.
  std::mt19937 engine(12345);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> narrow(0, 3);  // many equal bytes
  for (int length = 1; length <= 225; ++length)
    for (bool fewValues : {false, true}) {
      // Two guard bytes on each side must stay as they are.
      std::vector<BYTE> buffer(static_cast<std::size_t>(length) + 4);
      for (BYTE& b : buffer) b = static_cast<BYTE>(fewValues ? narrow(engine) : byte(engine));
      std::vector<BYTE> expected = buffer;
      std::sort(expected.begin() + 2, expected.end() - 2);
      // Indices 2 through length + 1 cover exactly length bytes, so the two guard bytes at each
      // end must still match the copy that std::sort left alone.
      CZnImage::SortBytes(buffer.data(), 2, length + 1);
      ASSERT_EQ(buffer, expected) << "length " << length << (fewValues ? ", few values" : "");
    }
  // Already sorted, reversed and constant runs.
  for (int length : {2, 3, 64, 225}) {
    std::vector<BYTE> up(static_cast<std::size_t>(length)), down, flat(static_cast<std::size_t>(length), 77);
    for (int i = 0; i < length; ++i) up[static_cast<std::size_t>(i)] = static_cast<BYTE>(i);
    down.assign(up.rbegin(), up.rend());
    const std::vector<BYTE> sorted = up;
    CZnImage::SortBytes(up.data(), 0, length - 1);
    CZnImage::SortBytes(down.data(), 0, length - 1);
    CZnImage::SortBytes(flat.data(), 0, length - 1);
    EXPECT_EQ(up, sorted) << length;
    EXPECT_EQ(down, sorted) << length;
    EXPECT_EQ(flat, std::vector<BYTE>(static_cast<std::size_t>(length), 77)) << length;
  }
}

TEST(EffectContract, OutputPlaneAndKeepBase) {
  CZnImage image(3, 2, 10, 20, 30);
  image.CopyPixelsToBase();
  // Overwriting the plane with 99 makes pixels differ from the base copied just before, so the
  // comparison after KeepBase shows the two planes agree again.
  std::fill(image.pixels, image.pixels + image.PlaneSize(), BYTE{99});
  image.KeepBase();
  EXPECT_TRUE(std::equal(image.pixels, image.pixels + image.PlaneSize(), image.basePixels));

  // The test frees the plane with delete[] itself, so pixels is expected to come from new[]; with
  // it gone, PrepareEffectOutput must allocate a fresh plane of PlaneSize zero bytes from the
  // base.
  delete[] image.pixels;
  image.pixels = nullptr;
  ASSERT_TRUE(image.PrepareEffectOutput());
  ASSERT_NE(image.pixels, nullptr);
  EXPECT_TRUE(std::all_of(image.pixels, image.pixels + image.PlaneSize(), [](BYTE b) { return b == 0; }));

  // With the base freed, or on a default-constructed image, PrepareEffectOutput reports failure.
  image.FreeBase();
  EXPECT_FALSE(image.PrepareEffectOutput()) << "no base, nothing to compute";
  CZnImage empty;
  EXPECT_FALSE(empty.PrepareEffectOutput());
}

}  // namespace
