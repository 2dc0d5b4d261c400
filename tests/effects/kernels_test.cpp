/*
 * Checks each convolution kernel the effects build against grids written out by hand: the cone and
 * the blur strengths cut from its middle, sharpen, edge kernels by direction, sensitivity and
 * strength, the flow lines and the motion-blur taps. Small helpers turn a Kernel into rows through
 * At, sum or count its cells, and build expected grids from offsets around the centre, so every
 * expectation reads as a picture. Edge kernels are compared both on screen and after RowsReversed.
 * Arguments outside each range must give an Empty kernel.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "effects/kernels.h"

namespace {

using lumareth::effects::BlurKernel;
using lumareth::effects::ConeKernel;
using lumareth::effects::EdgeDirectionStep;
using lumareth::effects::EdgeKernel;
using lumareth::effects::FlowEchoText;
using lumareth::effects::FlowKernel;
using lumareth::effects::Kernel;
using lumareth::effects::MotionKernel;
using lumareth::effects::RowsReversed;
using lumareth::effects::SharpenKernel;

using Rows = std::vector<std::vector<int>>;

// Reads through At rather than cells, so the comparison also exercises the kernel's own
// row-and-column indexing.
Rows RowsOf(const Kernel& k) {
  Rows rows(static_cast<std::size_t>(k.size), std::vector<int>(static_cast<std::size_t>(k.size)));
  for (int r = 0; r < k.size; ++r)
    for (int c = 0; c < k.size; ++c) rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = k.At(r, c);
  return rows;
}

// A kernel's sum is compared with its divisor: when they are equal, a flat area keeps its value
// after division.
int SumOf(const Kernel& k) {
  int sum = 0;
  for (short cell : k.cells) sum += cell;
  return sum;
}

int NonZeroCells(const Kernel& k) {
  int count = 0;
  for (short cell : k.cells) count += cell != 0;
  return count;
}

// A size x size grid of zeros with the given cells set; offsets (dx, dy) from
// the centre, dy downward.
struct Tap {
  int dx, dy, weight;
};
Rows GridWith(int size, const std::vector<Tap>& taps) {
  Rows rows(static_cast<std::size_t>(size), std::vector<int>(static_cast<std::size_t>(size), 0));
  // a is the centre index, so for size 11 a tap at (dx -5, dy 0) lands in row 5, column 0. No
  // bounds check is made, so each offset must stay within a of the centre.
  const int a = (size - 1) / 2;
  for (const Tap& t : taps) rows[static_cast<std::size_t>(a + t.dy)][static_cast<std::size_t>(a + t.dx)] = t.weight;
  return rows;
}

// The 11 x 11 cone as it is printed: the upper six rows, the lower half
// mirrors them.
Rows PrintedCone() {
  const Rows upper = {
      {1, 2, 2, 3, 3, 3, 3, 3, 2, 2, 1}, {2, 2, 3, 4, 4, 4, 4, 4, 3, 2, 2}, {2, 3, 4, 4, 5, 5, 5, 4, 4, 3, 2},
      {3, 4, 4, 5, 6, 6, 6, 5, 4, 4, 3}, {3, 4, 5, 6, 7, 7, 7, 6, 5, 4, 3}, {3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3},
  };
  Rows all = upper;
  // Rows 4 down to 0 are appended after the centre row 5, giving eleven rows mirrored around the
  // row holding the single 8.
  for (int r = 4; r >= 0; --r) all.push_back(upper[static_cast<std::size_t>(r)]);
  return all;
}

// ---- Blur, cone and sharpen ------------------------------------------------------

TEST(EffectKernels, ConeIsThePrintedElevenByEleven) {
  // The divisor equals the sum of all 121 cells, so the cone averages without changing a flat
  // area.
  const Kernel cone = ConeKernel();
  ASSERT_EQ(cone.size, 11);
  EXPECT_EQ(cone.divisor, 472);
  EXPECT_EQ(RowsOf(cone), PrintedCone());
  EXPECT_EQ(SumOf(cone), 472);
}

TEST(EffectKernels, BlurStrengthsAreTheMiddleOfTheCone) {
  // The weight depends only on the distance, so each smaller blur is the
  // middle of the printed cone.
  const Rows cone = PrintedCone();
  const std::array<int, 5> divisors = {64, 156, 264, 376, 472};
  for (int s = 1; s <= 5; ++s) {
    SCOPED_TRACE("strength " + std::to_string(s));
    const Kernel k = BlurKernel(s);
    ASSERT_EQ(k.size, 2 * s + 1);
    EXPECT_EQ(k.divisor, divisors[static_cast<std::size_t>(s - 1)]);
    EXPECT_EQ(SumOf(k), k.divisor);
    // Strength s takes rows and columns 5-s to 5+s of the cone. For s = 1 that is rows 4..6 and
    // columns 4..6: eight 7s around the 8, summing to 64, the first divisor.
    for (int r = 0; r < k.size; ++r)
      for (int c = 0; c < k.size; ++c)
        ASSERT_EQ(k.At(r, c), cone[static_cast<std::size_t>(5 - s + r)][static_cast<std::size_t>(5 - s + c)])
            << "cell " << r << ", " << c;
  }
  EXPECT_EQ(RowsOf(BlurKernel(1)), (Rows{{7, 7, 7}, {7, 8, 7}, {7, 7, 7}}));
}

TEST(EffectKernels, SharpenTable) {
  // The eight -1 neighbours make each sum centre - 8, so 13 - 8 = 5 at strength 1 and 9 - 8 = 1 at
  // strength 5, each equal to its divisor.
  const std::array<std::pair<int, int>, 5> centreAndDivisor = {{{13, 5}, {12, 4}, {11, 3}, {10, 2}, {9, 1}}};
  for (int s = 1; s <= 5; ++s) {
    const auto [centre, divisor] = centreAndDivisor[static_cast<std::size_t>(s - 1)];
    const Kernel k = SharpenKernel(s);
    EXPECT_EQ(RowsOf(k), (Rows{{-1, -1, -1}, {-1, centre, -1}, {-1, -1, -1}})) << "strength " << s;
    EXPECT_EQ(k.divisor, divisor) << "strength " << s;
    EXPECT_EQ(SumOf(k), divisor) << "a flat area keeps its value at strength " << s;
  }
}

TEST(EffectKernels, StrengthsOutsideOneToFiveHaveNoKernel) {
  // Both the zero and negative strengths and those above five must give an Empty kernel, not a
  // clamped one.
  for (int s : {-1, 0, 6, 100}) {
    EXPECT_TRUE(BlurKernel(s).Empty()) << s;
    EXPECT_TRUE(SharpenKernel(s).Empty()) << s;
  }
}

// ---- Edge kernels --------------------------------------------------------------------

// The screen step of each direction, written out as the buttons stand.
struct DirectionStep {
  int direction, dx, dy;
};
// Directions are laid out row by row on a 3 x 3 grid, direction = (dy + 1) * 3 + (dx + 1) with dy
// downward; 4 is the centre and has no step, and 8 - d always points the opposite way.
constexpr std::array<DirectionStep, 8> kSteps = {{
    {0, -1, -1}, {1, 0, -1}, {2, 1, -1}, {3, -1, 0}, {5, 1, 0}, {6, -1, 1}, {7, 0, 1}, {8, 1, 1},
}};

TEST(EffectKernels, EdgeDirectionSteps) {
  for (const DirectionStep& step : kSteps) {
    int dx = 99, dy = 99;
    ASSERT_TRUE(EdgeDirectionStep(step.direction, dx, dy)) << step.direction;
    EXPECT_EQ(dx, step.dx) << step.direction;
    EXPECT_EQ(dy, step.dy) << step.direction;
  }
  for (int d : {-1, 4, 9}) {
    int dx = 0, dy = 0;
    EXPECT_FALSE(EdgeDirectionStep(d, dx, dy)) << d;
  }
}

TEST(EffectKernels, EveryEdgeKernelHasItsOuterCellsOnTheNamedSide) {
  int kernels = 0;
  for (const DirectionStep& step : kSteps)
    for (int s = 1; s <= 5; ++s)
      for (int t = 1; t <= s; ++t) {
        SCOPED_TRACE("direction " + std::to_string(step.direction) + ", sensitivity " + std::to_string(s) +
                     ", strength " + std::to_string(t));
        // Sensitivity s sets the radius and strength t (at most s) the number of outer taps on
        // each side; fifteen (s, t) pairs for each of eight directions give the 120 kernels
        // counted at the end.
        const Kernel k = EdgeKernel(step.direction, s, t);
        ASSERT_EQ(k.size, 2 * s + 1);
        EXPECT_EQ(k.divisor, 1);
        EXPECT_EQ(NonZeroCells(k), 2 * t);
        EXPECT_EQ(SumOf(k), 0);
        // +1 exactly at the t outermost steps toward the named side, -1 at
        // the mirrored cells.
        std::vector<Tap> taps;
        // Steps j run from s - t + 1 to s, so the taps hug the rim. For direction 5, s = 3, t = 2
        // that is j = 2 and 3: +1 at columns 5 and 6 of the centre row, -1 at columns 1 and 0.
        for (int j = s - t + 1; j <= s; ++j) {
          taps.push_back({j * step.dx, j * step.dy, 1});
          taps.push_back({-j * step.dx, -j * step.dy, -1});
        }
        EXPECT_EQ(RowsOf(k), GridWith(k.size, taps));

        // The opposite direction must be the exact cell-by-cell negation, which together with sum
        // 0 keeps each edge kernel balanced.
        const Kernel opposite = EdgeKernel(8 - step.direction, s, t);
        ASSERT_EQ(opposite.size, k.size);
        for (std::size_t i = 0; i < k.cells.size(); ++i) ASSERT_EQ(opposite.cells[i], -k.cells[i]) << "cell " << i;
        ++kernels;
      }
  EXPECT_EQ(kernels, 120);
}

TEST(EffectKernels, EdgeKernelWorkedExamplesOnScreen) {
  // 左上, 1, 1: +1 top-left, -1 bottom-right.
  EXPECT_EQ(RowsOf(EdgeKernel(0, 1, 1)), (Rows{{1, 0, 0}, {0, 0, 0}, {0, 0, -1}}));

  // 右, 3, 2: the middle row reads -1 -1 0 0 0 +1 +1.
  Rows right(7, std::vector<int>(7, 0));
  right[3] = {-1, -1, 0, 0, 0, 1, 1};
  EXPECT_EQ(RowsOf(EdgeKernel(5, 3, 2)), right);

  // 下, 2, 2: the middle column reads -1 -1 0 +1 +1 from the top.
  Rows down(5, std::vector<int>(5, 0));
  const std::array<int, 5> column = {-1, -1, 0, 1, 1};
  for (int r = 0; r < 5; ++r) down[static_cast<std::size_t>(r)][2] = column[static_cast<std::size_t>(r)];
  EXPECT_EQ(RowsOf(EdgeKernel(7, 2, 2)), down);

  // 右上, 5, 1: +1 top-right, -1 bottom-left.
  Rows upRight(11, std::vector<int>(11, 0));
  upRight[0][10] = 1;
  upRight[10][0] = -1;
  EXPECT_EQ(RowsOf(EdgeKernel(2, 5, 1)), upRight);

  // The opening state of the outline dialog: 左上, 3, 2.
  Rows opening(7, std::vector<int>(7, 0));
  opening[0][0] = opening[1][1] = 1;
  opening[5][5] = opening[6][6] = -1;
  EXPECT_EQ(RowsOf(EdgeKernel(0, 3, 2)), opening);

  // 5, 5: all five cells on each side.
  Rows full(11, std::vector<int>(11, 0));
  for (int c = 0; c < 5; ++c) full[5][static_cast<std::size_t>(c)] = -1;
  for (int c = 6; c < 11; ++c) full[5][static_cast<std::size_t>(c)] = 1;
  EXPECT_EQ(RowsOf(EdgeKernel(5, 5, 5)), full);
}

TEST(EffectKernels, EdgeKernelWorkedExamplesInStoredRows) {
  // What the commands hand to the convolution, printed from array row 0.
  EXPECT_EQ(RowsOf(RowsReversed(EdgeKernel(0, 1, 1))), (Rows{{0, 0, -1}, {0, 0, 0}, {1, 0, 0}}));
  EXPECT_EQ(RowsOf(RowsReversed(EdgeKernel(1, 2, 2))),
            (Rows{{0, 0, -1, 0, 0}, {0, 0, -1, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}}));

  Rows downRight(7, std::vector<int>(7, 0));
  downRight[0][6] = downRight[1][5] = 1;
  downRight[5][1] = downRight[6][0] = -1;
  EXPECT_EQ(RowsOf(RowsReversed(EdgeKernel(8, 3, 2))), downRight);

  // On screen this kernel has +1 at (0,0) and (1,1); reversing sends row r to 6 - r, giving +1 at
  // (6,0) and (5,1) and -1 at (1,5) and (0,6).
  const Kernel opening = RowsReversed(EdgeKernel(0, 3, 2));
  EXPECT_EQ(opening.At(5, 1), 1);
  EXPECT_EQ(opening.At(6, 0), 1);
  EXPECT_EQ(opening.At(1, 5), -1);
  EXPECT_EQ(opening.At(0, 6), -1);
  EXPECT_EQ(NonZeroCells(opening), 4);
  EXPECT_EQ(opening.divisor, 1);
}

TEST(EffectKernels, EdgeKernelsRefuseWhatNoButtonOrSliderGives) {
  const std::array<std::array<int, 3>, 11> refused = {{
      {4, 3, 2},   // the hidden centre button
      {-1, 3, 2},  // no button checked
      {9, 3, 2},
      {0, 0, 1},
      {0, 6, 1},
      {0, 3, 0},
      {0, 1, 2},   // strength above sensitivity
      {0, 1, 3},
      {0, 2, 3},
      {0, 5, 6},
      {8, -1, -1},
  }};
  // A refused combination must leave cells empty as well as report Empty, so no convolution can
  // read stray weights.
  for (const auto& a : refused) {
    const Kernel k = EdgeKernel(a[0], a[1], a[2]);
    EXPECT_TRUE(k.Empty()) << a[0] << ", " << a[1] << ", " << a[2];
    EXPECT_TRUE(k.cells.empty());
  }
}

TEST(EffectKernels, RowsReversedTurnsTheRowOrderOnly) {
  Kernel k;
  k.size = 3;
  k.divisor = 7;
  k.cells = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Only the row order changes: columns within a row and the divisor stay, and reversing twice
  // restores the original cells.
  const Kernel r = RowsReversed(k);
  EXPECT_EQ(RowsOf(r), (Rows{{7, 8, 9}, {4, 5, 6}, {1, 2, 3}}));
  EXPECT_EQ(r.divisor, 7);
  EXPECT_EQ(RowsReversed(r).cells, k.cells);
  EXPECT_TRUE(RowsReversed(Kernel{}).Empty());
}

// ---- Flow -----------------------------------------------------------------------------

struct FlowCase {
  int position;
  const char* echo;
  std::array<std::pair<int, int>, 11> line;  // (dx, dy) from one end to the other
};
const std::array<FlowCase, 9> kFlow = {{
    {1, "0°", {{{-5, 0}, {-4, 0}, {-3, 0}, {-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}}},
    {2, "25°", {{{-5, 2}, {-4, 2}, {-3, 1}, {-2, 1}, {-1, 0}, {0, 0}, {1, 0}, {2, -1}, {3, -1}, {4, -2}, {5, -2}}}},
    {3, "45°", {{{-5, 5}, {-4, 4}, {-3, 3}, {-2, 2}, {-1, 1}, {0, 0}, {1, -1}, {2, -2}, {3, -3}, {4, -4}, {5, -5}}}},
    {4, "75°", {{{-2, 5}, {-2, 4}, {-1, 3}, {-1, 2}, {0, 1}, {0, 0}, {0, -1}, {1, -2}, {1, -3}, {2, -4}, {2, -5}}}},
    {5, "90°", {{{0, 5}, {0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}, {0, -1}, {0, -2}, {0, -3}, {0, -4}, {0, -5}}}},
    {6, "115°", {{{2, 5}, {2, 4}, {1, 3}, {1, 2}, {0, 1}, {0, 0}, {0, -1}, {-1, -2}, {-1, -3}, {-2, -4}, {-2, -5}}}},
    {7, "135°", {{{5, 5}, {4, 4}, {3, 3}, {2, 2}, {1, 1}, {0, 0}, {-1, -1}, {-2, -2}, {-3, -3}, {-4, -4}, {-5, -5}}}},
    {8, "165°", {{{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}, {-1, 0}, {-2, -1}, {-3, -1}, {-4, -2}, {-5, -2}}}},
    {9, "180°", {{{-5, 0}, {-4, 0}, {-3, 0}, {-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}}},
}};

TEST(EffectKernels, FlowKernelsFollowTheirLines) {
  // Weights fall from 8 at the centre to 3 at each end; they sum to 58, the expected divisor, and
  // their symmetry is why position 9 repeats position 1.
  const std::array<int, 11> weights = {3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3};
  for (const FlowCase& f : kFlow) {
    SCOPED_TRACE("position " + std::to_string(f.position));
    // Each line holds eleven taps with dy downward, so position 2's end at (5, -2) sits above the
    // centre on screen.
    const Kernel k = FlowKernel(f.position);
    ASSERT_EQ(k.size, 11);
    EXPECT_EQ(k.divisor, 58);
    EXPECT_EQ(SumOf(k), 58);
    EXPECT_EQ(NonZeroCells(k), 11);
    std::vector<Tap> taps;
    for (std::size_t i = 0; i < 11; ++i) taps.push_back({f.line[i].first, f.line[i].second, weights[i]});
    EXPECT_EQ(RowsOf(k), GridWith(11, taps));
    EXPECT_EQ(FlowEchoText(f.position), f.echo);
  }
  // The 0° and 180° lines cover the same cells with symmetric weights, so the two kernels are
  // identical cell for cell.
  EXPECT_EQ(FlowKernel(9).cells, FlowKernel(1).cells);
}

TEST(EffectKernels, FlowPositionsOutsideOneToNine) {
  for (int p : {-1, 0, 10}) {
    EXPECT_TRUE(FlowKernel(p).Empty()) << p;
    EXPECT_EQ(FlowEchoText(p), "") << p;
  }
}

// ---- Motion blur ----------------------------------------------------------------------

TEST(EffectKernels, MotionKernelsFollowTheDialogsTable) {
  struct MotionCase {
    int direction;
    std::vector<Tap> taps;
    int divisor;
  };
  const std::vector<MotionCase> cases = {
      {0, {{-5, 0, 1}, {5, 0, 1}}, 2},                              // 水平
      {1, {{0, -5, 1}, {0, 5, 1}}, 2},                              // 垂直
      {2, {{5, -5, 1}, {-5, 5, 1}}, 2},                             // 右斜め
      {3, {{-5, -5, 1}, {5, 5, 1}}, 2},                             // 左斜め
      {4, {{0, -5, 1}, {-5, 0, 1}, {5, 0, 1}, {0, 5, 1}}, 4},       // 縦横四方: the edge centres
      {5, {{-5, -5, 1}, {5, -5, 1}, {-5, 5, 1}, {5, 5, 1}}, 4},     // 斜め四方: the corners
  };
  for (const MotionCase& m : cases) {
    // Every tap sits five cells from the centre with weight 1, so the divisor is just the tap
    // count, 2 or 4, and the sum matches it.
    const Kernel k = MotionKernel(m.direction);
    ASSERT_EQ(k.size, 11) << m.direction;
    EXPECT_EQ(k.divisor, m.divisor) << m.direction;
    EXPECT_EQ(RowsOf(k), GridWith(11, m.taps)) << m.direction;
    EXPECT_EQ(k.At(5, 5), 0) << "the centre never counts, direction " << m.direction;
  }
  for (int d : {-1, 6}) EXPECT_TRUE(MotionKernel(d).Empty()) << d;
}

}  // namespace
