// The spray family: the computations the routines and their previews share,
// and the routines themselves (sand pictures, sprays, moving sprays, glass,
// lines, piles, brightness piles and oil painting).
#include "effects/sprays.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "effects/effect_contract.h"
#include "image/zn_image.h"
#include "platform/base/progress.h"

namespace lumareth::effects {

namespace {

// The π of the angled spray.
constexpr double kPi = 3.14159265358979;

void CopyPixel(const BYTE* from, BYTE* to) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

// With the Windows COLORREF layout 0x00BBGGRR, byte 0 gets blue and byte 2 gets red, the order
// LumaOf reads back.
void SetColor(BYTE* to, COLORREF color) {
  to[0] = static_cast<BYTE>((color >> 16) & 0xFF);
  to[1] = static_cast<BYTE>((color >> 8) & 0xFF);
  to[2] = static_cast<BYTE>(color & 0xFF);
}

// Bytes are stored blue first, so p[2] goes in as red.
double LumaOf(const BYTE* p) { return LumaRgbOrder(p[2], p[1], p[0]); }

// rand() % radius - radius / 2.
int DrawOffset(int radius) { return CrtRand() % radius - radius / 2; }

// Copies the first inside candidate of the four-candidate rule; false when
// none lies inside.
bool TakeDisplaced(const PixelPlane& in, const PixelPlane& out, int row, int col, int dy, int dx) {
  // When PickDisplaced finds no candidate, the output pixel is not written and keeps what out
  // already held.
  int srcRow = 0;
  int srcCol = 0;
  if (!PickDisplaced(row, col, dy, dx, in.rows, in.cols, srcRow, srcCol)) return false;
  CopyPixel(in.At(srcRow, srcCol), out.At(row, col));
  return true;
}

// Truncated toward zero. For example, amount 10 at index 1, 2, 3, 4 gives 8, 9, 1, -7.
int SineOffset(int amount, int index) { return static_cast<int>(amount * std::sin(static_cast<double>(index))); }

// The first of index + e, index - e inside 0..limit - 1, or -1.
int MirroredIndex(int index, int e, int limit) {
  // Example with limit 10, index 1, e = -3: 1 - 3 is outside, so 1 + 3 = 4 is returned.
  if (index + e >= 0 && index + e < limit) return index + e;
  if (index - e >= 0 && index - e < limit) return index - e;
  return -1;
}

std::int64_t TruncatedDistance(double dx, double dy) {
  return static_cast<std::int64_t>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

// After ReseedGenerator, one DrawOffset is taken per pixel in row order, so each offset depends on
// the pixel's place in that order. Radius 5 gives offsets -2..2; radius 4 gives -2..1. A pixel
// whose MirroredIndex is -1 keeps out's value.
void SprayAlongAxis(const PixelPlane& in, const PixelPlane& out, int radius, bool alongRow, const RowDone& rowDone) {
  ReseedGenerator();
  for (int row = 0; row < in.rows; ++row) {
    for (int col = 0; col < in.cols; ++col) {
      const int e = DrawOffset(radius);
      if (alongRow) {
        const int c = MirroredIndex(col, e, in.cols);
        if (c >= 0) CopyPixel(in.At(row, c), out.At(row, col));
      } else {
        const int r = MirroredIndex(row, e, in.rows);
        if (r >= 0) CopyPixel(in.At(r, col), out.At(row, col));
      }
    }
    rowDone(row);
  }
}

// Row and column move by the same draw: with colSign 1 in the same direction, with -1 in opposite
// directions.
void SprayDiagonal(const PixelPlane& in, const PixelPlane& out, int radius, int colSign, const RowDone& rowDone) {
  ReseedGenerator();
  for (int row = 0; row < in.rows; ++row) {
    for (int col = 0; col < in.cols; ++col) {
      const int e = DrawOffset(radius);
      TakeDisplaced(in, out, row, col, e, colSign * e);
    }
    rowDone(row);
  }
}

// angle is in degrees. Shallow lines (|tan| < 1) take the draw as dx and tan times it as dy; steep
// ones take it as dy and divide it by tan for dx. Example at 30°: tan ≈ 0.577, and q = 4 gives dy
// = 2, dx = 4. At 90° the tangent is huge, so dx truncates to 0; at 0°, dy is 0.
void SprayAtAngle(const PixelPlane& in, const PixelPlane& out, int radius, int angle, const RowDone& rowDone) {
  const double t = std::tan(angle * kPi * (1.0 / 180.0));
  const bool steep = std::fabs(t) >= 1;
  ReseedGenerator();
  for (int row = 0; row < in.rows; ++row) {
    for (int col = 0; col < in.cols; ++col) {
      const int q = DrawOffset(radius);
      const int dy = steep ? q : static_cast<int>(t * q);
      const int dx = steep ? static_cast<int>(q * (1.0 / t)) : q;
      TakeDisplaced(in, out, row, col, dy, dx);
    }
    rowDone(row);
  }
}

// Two draws per pixel, the row offset first. Plain copies the displaced pixel when it is brighter
// than the pixel's current value, paints white when a candidate exists but is not brighter, and
// leaves the pixel when none exists. WhiteBase gives color for a brighter candidate and white
// otherwise, including when there is no candidate. BlackBase gives color only for an inside
// candidate that is not brighter, and black otherwise.
void SandPicture(const PixelPlane& in, const PixelPlane& out, int radius, SandKind kind, COLORREF color,
                 const RowDone& rowDone) {
  constexpr COLORREF kWhite = 0xFFFFFF;
  constexpr COLORREF kBlack = 0;
  ReseedGenerator();
  for (int row = 0; row < in.rows; ++row) {
    for (int col = 0; col < in.cols; ++col) {
      const int dy = DrawOffset(radius);
      const int dx = DrawOffset(radius);
      BYTE* target = out.At(row, col);
      int srcRow = 0;
      int srcCol = 0;
      const bool found = PickDisplaced(row, col, dy, dx, in.rows, in.cols, srcRow, srcCol);
      const BYTE* source = found ? in.At(srcRow, srcCol) : nullptr;
      // The pixel's own value still holds the picture before the effect.
      const bool brighter = found && LumaOf(source) > LumaOf(target);
      switch (kind) {
        case SandKind::Plain:
          if (brighter)
            CopyPixel(source, target);
          else if (found)
            SetColor(target, kWhite);
          break;
        case SandKind::WhiteBase:
          SetColor(target, brighter ? color : kWhite);
          break;
        case SandKind::BlackBase:
          SetColor(target, found && !brighter ? color : kBlack);
          break;
      }
    }
    rowDone(row);
  }
}

void BlockGlass(const PixelPlane& in, const PixelPlane& out, int size, const RowDone& rowDone) {
  ReseedGenerator();
  for (int row = 0; row < in.rows; ++row) {
    for (int col = 0; col < in.cols; ++col) {
      // The draw ranges follow the position inside each period of size. For size 4, row 0 gives e
      // in 0..1, row 2 gives 0..3 and row 3 gives only 0. The move e - e / 2 rounds half up (3
      // gives 2) and is never negative. The row draw is taken before the column draw.
      const int e = CrtRand() % ((row + 1) % size + 1);
      const int f = CrtRand() % ((col + 1) % size + 1);
      TakeDisplaced(in, out, row, col, e - e / 2, f - f / 2);
    }
    rowDone(row);
  }
}

// No random draws: column offsets are computed once, and each row's offset is computed per row.
void CutGlassGrid(const PixelPlane& in, const PixelPlane& out, int amount, const RowDone& rowDone) {
  std::vector<int> columnOffset(static_cast<std::size_t>(in.cols));
  for (int col = 0; col < in.cols; ++col) columnOffset[static_cast<std::size_t>(col)] = SineOffset(amount, col);
  for (int row = 0; row < in.rows; ++row) {
    const int dy = SineOffset(amount, row);
    for (int col = 0; col < in.cols; ++col) TakeDisplaced(in, out, row, col, dy, columnOffset[static_cast<std::size_t>(col)]);
    rowDone(row);
  }
}

// Each row is copied whole from row + offset or row - offset; a row with neither inside keeps
// out's value.
void CutGlassRows(const PixelPlane& in, const PixelPlane& out, int amount, const RowDone& rowDone) {
  for (int row = 0; row < in.rows; ++row) {
    const int from = MirroredIndex(row, SineOffset(amount, row), in.rows);
    if (from >= 0)
      for (int col = 0; col < in.cols; ++col) CopyPixel(in.At(from, col), out.At(row, col));
    rowDone(row);
  }
}

void CutGlassColumns(const PixelPlane& in, const PixelPlane& out, int amount, const RowDone& rowDone) {
  std::vector<int> from(static_cast<std::size_t>(in.cols));
  for (int col = 0; col < in.cols; ++col)
    from[static_cast<std::size_t>(col)] = MirroredIndex(col, SineOffset(amount, col), in.cols);
  for (int row = 0; row < in.rows; ++row) {
    for (int col = 0; col < in.cols; ++col) {
      const int c = from[static_cast<std::size_t>(col)];
      if (c >= 0) CopyPixel(in.At(row, c), out.At(row, col));
    }
    rowDone(row);
  }
}

// Each pixel moves by the draw v times a factor divided by spread. The factor is W - col for
// RightToLeft, col for LeftToRight, H - row for TopToBottom, row for BottomToTop, and the distance
// to (cx, cy) for the radial cases. The products are 64-bit before the division. Example for
// LeftToRight with W = 200, col = 100, v = 6: dx = 6 * 100 / 200 = 3.
void MovingSpray(const PixelPlane& in, const PixelPlane& out, int radius, MoveDirection direction, int cx, int cy,
                 const RowDone& rowDone) {
  const int W = in.cols;
  const int H = in.rows;
  std::int64_t spread = 0;
  switch (direction) {
    case MoveDirection::RightToLeft:
    case MoveDirection::LeftToRight: spread = W; break;
    case MoveDirection::TopToBottom:
    case MoveDirection::BottomToTop: spread = H; break;
    case MoveDirection::FromCenter:
      cx = W / 2;
      cy = H / 2;
      // FromCenter ignores the cx, cy arguments. spread is the distance from the centre to corner
      // (0, 0); for example, W = 200, H = 100 gives 111.
      spread = TruncatedDistance(cx, cy);
      break;
    case MoveDirection::FromPoint: {
      const double a = cx;
      const double b = cy;
      // FromPoint scales by the distance to the farthest corner.
      spread = std::max({TruncatedDistance(a, b), TruncatedDistance(W - a, b), TruncatedDistance(a, H - b),
                         TruncatedDistance(W - a, H - b)});
      break;
    }
  }
  const bool radial = direction == MoveDirection::FromCenter || direction == MoveDirection::FromPoint;
  ReseedGenerator();
  for (int row = 0; row < H; ++row) {
    for (int col = 0; col < W; ++col) {
      // One draw per pixel in every case, so the sequence stays aligned with the pixel order.
      const std::int64_t v = DrawOffset(radius);
      int dy = 0;
      int dx = 0;
      // With no spread length (a one-pixel picture) nothing moves.
      if (spread > 0) {
        switch (direction) {
          case MoveDirection::RightToLeft: dx = static_cast<int>(v * (W - col) / spread); break;
          case MoveDirection::LeftToRight: dx = static_cast<int>(v * col / spread); break;
          case MoveDirection::TopToBottom: dy = static_cast<int>(v * (H - row) / spread); break;
          case MoveDirection::BottomToTop: dy = static_cast<int>(row * v / spread); break;
          default: break;
        }
      }
      if (radial && spread > 0) {
        const double ddx = static_cast<double>(cx) - col;
        const double ddy = static_cast<double>(cy) - row;
        // The centre itself is not moved (its draw is still taken).
        if (ddx != 0 || ddy != 0) {
          const double k = ddy / ddx;  // infinite on the centre's column
          const std::int64_t along = v * TruncatedDistance(ddx, ddy) / spread;
          // The move lies along the line from the pixel to (cx, cy). The axis with the larger
          // component takes along, and the other follows the slope, both truncated. The sign comes
          // from v alone, not from which side of the centre the pixel lies on. Example with cx =
          // 100, cy = 50, col = 40, row = 20, spread 111, v = 5: distance 67, along = 3, k = 0.5,
          // so dx = 3 and dy = 1. On the centre's column 1 / k is 0, so dx = 0.
          if (std::fabs(k) < 1) {
            dx = static_cast<int>(along);
            dy = static_cast<int>(dx * k);
          } else {
            dy = static_cast<int>(along);
            dx = static_cast<int>(dy * (1 / k));
          }
        }
      }
      TakeDisplaced(in, out, row, col, dy, dx);
    }
    rowDone(row);
  }
}

namespace {

// One run of a band: `n` positions from `start` in the colour of position
// `source` on the band's first line, the ramp starting at `base`.
struct Run {
  // source is the position whose colour a Line or Pile run copies; base is the ramp index of the
  // run's first position.
  int start, n, source, base;
};

// The runs of one band in the generator's order, those that paint nothing
// left out: n = rand() % maxLength per run; the band's first run takes its
// colour (and its ramp's start) from a drawn position, drawn even for a run
// of length 0.
void DrawBandRuns(const RunPlan& plan, int length, std::vector<Run>& runs) {
  // Run lengths are CrtRand() % maxLength, in 0..maxLength - 1. A length of 0 adds nothing and
  // leaves p unchanged, so the loop ends only through positive draws.
  runs.clear();
  int p = 0;
  while (p < length) {
    const int n = CrtRand() % plan.maxLength;
    if (p == 0) {
      const int v = CrtRand();
      // First run: v % (n + 1) for Line, v % (n / 2 + 1) for the ramps. For example, n = 9 gives a
      // source in 0..9 or in 0..4. For the ramps, the ramp then begins at that same index.
      const int c0 = plan.colour == RunColour::Line ? v % (n + 1) : v % (n / 2 + 1);
      // A first run with n = 0, or with a source past the line, is dropped, and its positions stay
      // unpainted.
      if (n > 0 && c0 < length) runs.push_back({0, n, c0, plan.colour == RunColour::Line ? 0 : c0});
    } else if (n > 0) {
      // Later runs take the colour at their own start and ramp from 0.
      runs.push_back({p, n, p, 0});
    }
    p += n;
  }
}

// How many bands of columns are drawn ahead and then painted row by row, so
// that the vertical runs write memory in order.
constexpr int kBandGroup = 64;

}  // namespace

// Paints bands of thickness lines along rows or columns. Each band's runs come from DrawBandRuns,
// and every run position is painted on all lines of the band. Row bands are drawn and painted one
// at a time. Column bands are drawn in groups of up to kBandGroup in band order, then painted
// position by position, so writes go one stored row at a time. rowDone gets each band's first
// line.
void PaintRuns(const PixelPlane& in, const PixelPlane& out, const RunPlan& plan, const RowDone& rowDone) {
  if (!RunsUsable(plan.maxLength, plan.thickness)) return;
  const bool rows = plan.alongRows;
  const int length = rows ? in.cols : in.rows;
  const int lines = rows ? in.rows : in.cols;
  auto at = [rows](const PixelPlane& plane, int pos, int line) { return rows ? plane.At(line, pos) : plane.At(pos, line); };
  const double step = plan.brighten ? plan.step : -plan.step;

  // Position `pos` of `run` on every line of the band from line0.
  auto paint = [&](const Run& run, int line0, int pos) {
    const int i = pos - run.start;
    // m is the ramp index: base + i counted from the run's start, or base + n - 1 - i from its
    // end. For example, n = 5, base = 0 gives 0..4 or 4..0. Pile and brightness colours change by
    // m * step, with step negated when brighten is false.
    const int m = run.base + (plan.rampFromStart ? i : run.n - 1 - i);
    const int lastLine = std::min(line0 + plan.thickness, lines);
    for (int line = line0; line < lastLine; ++line) {
      // Brightness shifts each pixel's own colour. Line and Pile use the colour at run.source on
      // the band's first line for every line of the band.
      const BYTE* from = plan.colour == RunColour::Brightness ? at(in, pos, line) : at(in, run.source, line0);
      BYTE* to = at(out, pos, line);
      if (plan.colour == RunColour::Line) {
        CopyPixel(from, to);
        continue;
      }
      for (int c = 0; c < 3; ++c) to[c] = StoreChannel(from[c] + m * step);
    }
  };

  ReseedGenerator();
  if (rows) {
    std::vector<Run> runs;
    for (int line0 = 0; line0 < lines; line0 += plan.thickness) {
      DrawBandRuns(plan, length, runs);
      for (const Run& run : runs)
        for (int pos = run.start; pos < run.start + run.n && pos < length; ++pos) paint(run, line0, pos);
      rowDone(line0);
    }
    return;
  }
  // Bands of columns: a group of bands drawn in order, then painted row by
  // row.
  std::vector<std::vector<Run>> group(kBandGroup);
  std::vector<std::size_t> next(kBandGroup);
  for (int first = 0; first < lines; first += kBandGroup * plan.thickness) {
    int bands = 0;
    // Bands are drawn in increasing order, the same order the row path uses.
    for (int line0 = first; line0 < lines && bands < kBandGroup; line0 += plan.thickness, ++bands)
      DrawBandRuns(plan, length, group[static_cast<std::size_t>(bands)]);
    std::fill(next.begin(), next.end(), 0);
    for (int pos = 0; pos < length; ++pos)
      for (int b = 0; b < bands; ++b) {
        const std::vector<Run>& runs = group[static_cast<std::size_t>(b)];
        std::size_t& k = next[static_cast<std::size_t>(b)];
        while (k < runs.size() && runs[k].start + runs[k].n <= pos) ++k;
        if (k < runs.size() && runs[k].start <= pos) paint(runs[k], first + b * plan.thickness, pos);
      }
    for (int b = 0; b < bands; ++b) rowDone(first + b * plan.thickness);
  }
}

namespace {

// The levels of a plane: trunc(luma) / coarseness, rows outer.
std::vector<BYTE> LevelsOf(const PixelPlane& in, int coarseness) {
  std::vector<BYTE> levels(static_cast<std::size_t>(in.rows) * static_cast<std::size_t>(in.cols));
  for (int row = 0; row < in.rows; ++row)
    for (int col = 0; col < in.cols; ++col) {
      // Luma is truncated and capped at 255 before the division. For example, luma 200.7 with
      // coarseness 16 gives level 12, so levels fit count_'s 256 slots.
      const int luma = std::min(255, static_cast<int>(LumaOf(in.At(row, col))));
      levels[static_cast<std::size_t>(row) * static_cast<std::size_t>(in.cols) + static_cast<std::size_t>(col)] =
          static_cast<BYTE>(luma / coarseness);
    }
  return levels;
}

// Counts of the levels in a window, with the largest count kept as levels
// come and go.
class LevelCounts {
 public:
  // withCount_[c] is how many levels currently have count c. It is sized positions + 2 so that the
  // highest possible count, the window size, has a slot.
  explicit LevelCounts(int positions) : withCount_(static_cast<std::size_t>(positions) + 2, 0) {}
  void Add(int level) {
    int& c = count_[level];
    --withCount_[static_cast<std::size_t>(c)];
    ++c;
    ++withCount_[static_cast<std::size_t>(c)];
    if (c > largest_) largest_ = c;
  }
  void Remove(int level) {
    int& c = count_[level];
    --withCount_[static_cast<std::size_t>(c)];
    // Removing one item lowers one count by 1, so the largest can only fall by 1, and only when
    // that level was the last one at the largest. For example, with two levels at 3, removing one
    // leaves withCount_[3] at 1, so the largest stays 3.
    if (c == largest_ && withCount_[static_cast<std::size_t>(c)] == 0) --largest_;
    --c;
    ++withCount_[static_cast<std::size_t>(c)];
  }
  int Count(int level) const { return count_[level]; }
  int Largest() const { return largest_; }

 private:
  int count_[256] = {};
  std::vector<int> withCount_;  // how many levels have each count (count 0 not kept)
  int largest_ = 0;
};

// A window index mirrored about `centre` when outside 0..limit - 1, then
// held inside.
int ReflectIndex(int index, int centre, int limit) {
  // Example with limit 10: index -2 about centre 1 gives 4, and index 11 about centre 9 gives 7.
  // The clamp catches mirrors still outside on small planes: -3 about 0 with limit 2 gives 3, held
  // at 1.
  if (index < 0 || index >= limit) index = 2 * centre - index;
  return std::clamp(index, 0, limit - 1);
}

}  // namespace

// Each output pixel takes the colour of a pixel in its (2R + 1)-square window whose level is most
// frequent there. Border pixels build the reflected window in the shared border counts and empty
// it again afterwards. Inner pixels of a row whose window fits use one LevelCounts that slides one
// column at a time. A negative radius or a coarseness below 1 returns without writing.
void OilPaint(const PixelPlane& in, const PixelPlane& out, int radius, int coarseness, const RowDone& rowDone) {
  if (radius < 0 || coarseness < 1) return;
  const int R = radius;
  const int s = 2 * R + 1;
  const std::vector<BYTE> levels = LevelsOf(in, coarseness);
  auto levelAt = [&](int row, int col) {
    return levels[static_cast<std::size_t>(row) * static_cast<std::size_t>(in.cols) + static_cast<std::size_t>(col)];
  };
  // The first window position (rows from row - R, columns from col - R)
  // whose level has the largest count; the pixel itself when every level
  // occurs once. rowOf / colOf map window offsets to plane indices.
  auto choose = [&](int row, int col, const LevelCounts& counts, auto rowOf, auto colOf) {
    const BYTE* chosen = in.At(row, col);
    if (counts.Largest() > 1) {
      bool found = false;
      // The window is scanned from row offset -R, columns left to right, and the first match wins.
      for (int j = -R; j <= R && !found; ++j)
        for (int i = -R; i <= R; ++i) {
          const int r = rowOf(j);
          const int c = colOf(i);
          if (counts.Count(levelAt(r, c)) == counts.Largest()) {
            chosen = in.At(r, c);
            found = true;
            break;
          }
        }
    }
    CopyPixel(chosen, out.At(row, col));
  };
  // Border pixels: the window built with the reflection rule.
  LevelCounts border(s * s);
  auto direct = [&](int row, int col) {
    auto rowOf = [&](int j) { return ReflectIndex(row + j, row, in.rows); };
    auto colOf = [&](int i) { return ReflectIndex(col + i, col, in.cols); };
    for (int j = -R; j <= R; ++j)
      for (int i = -R; i <= R; ++i) border.Add(levelAt(rowOf(j), colOf(i)));
    choose(row, col, border, rowOf, colOf);
    for (int j = -R; j <= R; ++j)
      for (int i = -R; i <= R; ++i) border.Remove(levelAt(rowOf(j), colOf(i)));
  };

  for (int row = 0; row < in.rows; ++row) {
    const bool rowInside = row - R >= 0 && row + R < in.rows;
    const int firstInner = R;
    const int lastInner = in.cols - R - 1;
    // Rows near the top or bottom, and planes narrower than 2R + 1, take the reflected path for
    // every pixel.
    if (!rowInside || firstInner > lastInner) {
      for (int col = 0; col < in.cols; ++col) direct(row, col);
      rowDone(row);
      continue;
    }
    for (int col = 0; col < firstInner; ++col) direct(row, col);
    // The inner pixels: the window slides one column at a time.
    LevelCounts counts(s * s);
    for (int j = -R; j <= R; ++j)
      for (int i = -R; i <= R; ++i) counts.Add(levelAt(row + j, firstInner + i));
    for (int col = firstInner; col <= lastInner; ++col) {
      // Sliding right: the column col - R - 1 that left is dropped, and the column col + R that
      // entered is added.
      if (col > firstInner)
        for (int j = -R; j <= R; ++j) {
          counts.Remove(levelAt(row + j, col - R - 1));
          counts.Add(levelAt(row + j, col + R));
        }
      choose(row, col, counts, [&](int j) { return row + j; }, [&](int i) { return col + i; });
    }
    for (int col = lastInner + 1; col < in.cols; ++col) direct(row, col);
    rowDone(row);
  }
}

}  // namespace lumareth::effects

// ---- The routines -------------------------------------------------------------------------------
namespace {

using namespace lumareth::effects;

PixelPlane BaseOf(CZnImage& image) {
  return {image.basePixels, static_cast<std::size_t>(image.Stride()), image.height, image.width};
}
PixelPlane OutputOf(CZnImage& image) {
  return {image.pixels, static_cast<std::size_t>(image.Stride()), image.height, image.width};
}

void StepRow(int) { ProgressStep(); }

// Whether the routine goes on: the output plane is ready and its arguments
// are usable; unusable ones leave the picture as the base copy.
bool Ready(CZnImage& image, bool usable) {
  // A failed PrepareEffectOutput returns false without KeepBase; unusable arguments keep the base
  // copy.
  if (!image.PrepareEffectOutput()) return false;
  if (!usable) image.KeepBase();
  return usable;
}

void Sand(CZnImage& image, int radius, SandKind kind, COLORREF color) {
  if (Ready(image, radius >= 1)) SandPicture(BaseOf(image), OutputOf(image), radius, kind, color, StepRow);
}

void Move(CZnImage& image, int radius, MoveDirection direction, int x, int y) {
  if (Ready(image, radius >= 1)) MovingSpray(BaseOf(image), OutputOf(image), radius, direction, x, y, StepRow);
}

// The lines, piles and brightness piles: a maximum run length below 2 never
// ends a band (or divides by zero), a thickness below 1 never advances, so
// those leave the picture as it was.
void Runs(CZnImage& image, int maxLength, int thickness, RunPlan plan) {
  // maxLength and thickness are set in the plan only after the check; progress advances by
  // thickness per band.
  if (!Ready(image, RunsUsable(maxLength, thickness))) return;
  plan.maxLength = maxLength;
  plan.thickness = thickness;
  PaintRuns(BaseOf(image), OutputOf(image), plan, [thickness](int) { ProgressStep(thickness); });
}

// Only the direction is set; the rest keeps RunPlan's defaults.
RunPlan Lines(bool alongRows) {
  RunPlan plan;
  plan.alongRows = alongRows;
  return plan;
}

RunPlan Ramp(RunColour colour, bool alongRows, bool fromStart, double step, BOOL brighten) {
  RunPlan plan;
  plan.colour = colour;
  plan.alongRows = alongRows;
  plan.rampFromStart = fromStart;
  plan.step = step;
  plan.brighten = brighten != FALSE;
  return plan;
}

}  // namespace

void CZnImage::SandPicture(int radius) { Sand(*this, radius, SandKind::Plain, 0); }
void CZnImage::SandPictureSingleColorWhiteBase(int radius, COLORREF color) {
  Sand(*this, radius, SandKind::WhiteBase, color);
}
void CZnImage::SandPictureSingleColorBlackBase(int radius, COLORREF color) {
  Sand(*this, radius, SandKind::BlackBase, color);
}

void CZnImage::SprayHorizontal(int radius) {
  if (Ready(*this, radius >= 1)) SprayAlongAxis(BaseOf(*this), OutputOf(*this), radius, true, StepRow);
}
void CZnImage::SprayVertical(int radius) {
  if (Ready(*this, radius >= 1)) SprayAlongAxis(BaseOf(*this), OutputOf(*this), radius, false, StepRow);
}
void CZnImage::SprayRisingRight(int radius) {
  if (Ready(*this, radius >= 1)) SprayDiagonal(BaseOf(*this), OutputOf(*this), radius, 1, StepRow);
}
void CZnImage::SprayRisingLeft(int radius) {
  if (Ready(*this, radius >= 1)) SprayDiagonal(BaseOf(*this), OutputOf(*this), radius, -1, StepRow);
}
void CZnImage::SprayAngle(int radius, int angle) {
  if (Ready(*this, radius >= 1)) SprayAtAngle(BaseOf(*this), OutputOf(*this), radius, angle, StepRow);
}

void CZnImage::SprayMoveRightToLeft(int radius) { Move(*this, radius, MoveDirection::RightToLeft, 0, 0); }
void CZnImage::SprayMoveLeftToRight(int radius) { Move(*this, radius, MoveDirection::LeftToRight, 0, 0); }
void CZnImage::SprayMoveTopToBottom(int radius) { Move(*this, radius, MoveDirection::TopToBottom, 0, 0); }
void CZnImage::SprayMoveBottomToTop(int radius) { Move(*this, radius, MoveDirection::BottomToTop, 0, 0); }
void CZnImage::SprayMoveFromCenter(int radius) { Move(*this, radius, MoveDirection::FromCenter, 0, 0); }
void CZnImage::SprayMoveFromPoint(int radius, int x, int y) { Move(*this, radius, MoveDirection::FromPoint, x, y); }

// The cut glasses draw nothing but start the generator afresh all the same.
void CZnImage::CutGlassHorizontal(int amount) {
  if (!Ready(*this, true)) return;
  ReseedGenerator();
  CutGlassRows(BaseOf(*this), OutputOf(*this), amount, StepRow);
}
void CZnImage::CutGlassVertical(int amount) {
  if (!Ready(*this, true)) return;
  ReseedGenerator();
  CutGlassColumns(BaseOf(*this), OutputOf(*this), amount, StepRow);
}
void CZnImage::CutGlassGrid(int amount) {
  if (!Ready(*this, true)) return;
  ReseedGenerator();
  lumareth::effects::CutGlassGrid(BaseOf(*this), OutputOf(*this), amount, StepRow);
}

void CZnImage::BlockGlass(int size) {
  if (Ready(*this, size >= 1)) lumareth::effects::BlockGlass(BaseOf(*this), OutputOf(*this), size, StepRow);
}

void CZnImage::LinesHorizontal(int maxLength, int thickness) { Runs(*this, maxLength, thickness, Lines(true)); }
void CZnImage::LinesVertical(int maxLength, int thickness) { Runs(*this, maxLength, thickness, Lines(false)); }

// rampFromStart false makes m largest at a run's left end and 0 at its right; for example, a later
// run of 5 gets 4, 3, 2, 1, 0.
void CZnImage::PileTowardLeft(int maxLength, double step, int thickness, BOOL brighten) {
  Runs(*this, maxLength, thickness, Ramp(RunColour::Pile, true, false, step, brighten));
}
void CZnImage::PileTowardRight(int maxLength, double step, int thickness, BOOL brighten) {
  Runs(*this, maxLength, thickness, Ramp(RunColour::Pile, true, true, step, brighten));
}
void CZnImage::PileTowardTop(int maxLength, double step, int thickness, BOOL brighten) {
  Runs(*this, maxLength, thickness, Ramp(RunColour::Pile, false, true, step, brighten));
}
void CZnImage::PileTowardBottom(int maxLength, double step, int thickness, BOOL brighten) {
  Runs(*this, maxLength, thickness, Ramp(RunColour::Pile, false, false, step, brighten));
}
void CZnImage::BrightnessPileTowardLeft(int maxLength, double step, int thickness, BOOL brighten) {
  Runs(*this, maxLength, thickness, Ramp(RunColour::Brightness, true, false, step, brighten));
}
void CZnImage::BrightnessPileTowardRight(int maxLength, double step, int thickness, BOOL brighten) {
  Runs(*this, maxLength, thickness, Ramp(RunColour::Brightness, true, true, step, brighten));
}
void CZnImage::BrightnessPileTowardTop(int maxLength, double step, int thickness, BOOL brighten) {
  Runs(*this, maxLength, thickness, Ramp(RunColour::Brightness, false, true, step, brighten));
}
void CZnImage::BrightnessPileTowardBottom(int maxLength, double step, int thickness, BOOL brighten) {
  Runs(*this, maxLength, thickness, Ramp(RunColour::Brightness, false, false, step, brighten));
}

// One progress step per row; the result is that of the window rule at every
// pixel, whatever order the pixels are visited in.
void CZnImage::OilPainting(int radius, int coarseness) {
  // A radius of 0 makes each window a single pixel whose level count is 1, so every pixel is
  // copied unchanged.
  if (Ready(*this, radius >= 0 && coarseness >= 1))
    OilPaint(BaseOf(*this), OutputOf(*this), radius, coarseness, StepRow);
}
