// The computations of the spray family, shared by the image routines and by
// the previews of their dialogs: displacements (sprays, sand pictures, glass),
// runs along bands (lines, piles, brightness piles), the moving sprays and
// oil painting.
//
// Each works on a plane of three bytes per pixel (blue, green, red) seen
// through a PixelPlane: `row` 0 is the row the computation starts from (the
// bottom stored row for a routine, the top row for a preview buffer). It
// reads `in` and writes `out`; a pixel it does not write keeps what `out`
// held. `rowDone(row)` follows every row (for runs: every band, with the
// band's first line). Arguments a computation cannot use write nothing and
// draw nothing; the callers check them first where the result must be the
// base copy.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/base/types.h"

namespace lumareth::effects {

struct PixelPlane {
  BYTE* data = nullptr;
  std::size_t stride = 0;  // bytes from one row to the next
  int rows = 0;
  int cols = 0;

  BYTE* At(int row, int col) const {
    return data + static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(col) * 3;
  }
  bool Inside(int row, int col) const { return row >= 0 && row < rows && col >= 0 && col < cols; }
};

using RowDone = std::function<void(int)>;

// One draw per pixel, e = rand() % radius - radius / 2, the source at e
// along the row (alongRow) or the column, mirrored when outside.
void SprayAlongAxis(const PixelPlane& in, const PixelPlane& out, int radius, bool alongRow, const RowDone& rowDone);
// One draw e per pixel, the four-candidate rule with (dy, dx) = (e, colSign x e).
void SprayDiagonal(const PixelPlane& in, const PixelPlane& out, int radius, int colSign, const RowDone& rowDone);
// One draw q per pixel; T = tan(angle x pi x (1 / 180)): |T| >= 1 gives dy =
// q, dx = trunc(q x (1 / T)), otherwise dx = q, dy = trunc(T x q).
void SprayAtAngle(const PixelPlane& in, const PixelPlane& out, int radius, int angle, const RowDone& rowDone);

// The sand pictures: two draws per pixel (dy, then dx), the four-candidate
// source compared by luma with the pixel's value in `out`.
enum class SandKind {
  Plain,      // brighter source: its colour, else white; no source: unchanged
  WhiteBase,  // brighter source: `color`, else white; no source: white
  BlackBase,  // brighter source: black, else `color`; no source: black
};
void SandPicture(const PixelPlane& in, const PixelPlane& out, int radius, SandKind kind, COLORREF color,
                 const RowDone& rowDone);

// Two draws per pixel, e = rand() % ((row + 1) % size + 1), then f the same
// with the column; offsets e - e / 2 and f - f / 2. size >= 1.
void BlockGlass(const PixelPlane& in, const PixelPlane& out, int size, const RowDone& rowDone);

// Offsets trunc(amount x sin(index)), no draws: both axes by the four
// candidates, whole rows, or whole columns.
void CutGlassGrid(const PixelPlane& in, const PixelPlane& out, int amount, const RowDone& rowDone);
void CutGlassRows(const PixelPlane& in, const PixelPlane& out, int amount, const RowDone& rowDone);
void CutGlassColumns(const PixelPlane& in, const PixelPlane& out, int amount, const RowDone& rowDone);

// The moving sprays; the directions in the order of the dialog's list.
enum class MoveDirection { RightToLeft, LeftToRight, TopToBottom, BottomToTop, FromCenter, FromPoint };
// One draw v per pixel; the offset grows along the direction (from 0 to v)
// over the spread length: the width, the height, or the distance from the
// centre (cx, cy: a column and a row of the plane, FromPoint only) to the
// farthest corner. A spread length of 0 gives no offset. radius >= 1.
void MovingSpray(const PixelPlane& in, const PixelPlane& out, int radius, MoveDirection direction, int cx, int cy,
                 const RowDone& rowDone);

// Runs along bands of `thickness` lines: lines are the plane's rows
// (alongRows) or its columns, positions the columns or the rows.
enum class RunColour {
  Line,        // the run's source pixel; first-run offset rand() % (n + 1)
  Pile,        // the source pixel with the ramp; first-run offset rand() % (n / 2 + 1)
  Brightness,  // each pixel's own colour with the ramp; as Pile
};
struct RunPlan {
  bool alongRows = true;
  RunColour colour = RunColour::Line;
  // The ramp index grows from the run's first position (true) or from its
  // last one (false).
  bool rampFromStart = true;
  bool brighten = false;
  double step = 0;
  int maxLength = 2;  // >= 2
  int thickness = 1;  // >= 1
};
// rowDone(first line of the band) follows every band.
void PaintRuns(const PixelPlane& in, const PixelPlane& out, const RunPlan& plan, const RowDone& rowDone);
// Whether PaintRuns can work with these values (it would never end or
// divide by zero otherwise).
inline bool RunsUsable(int maxLength, int thickness) { return maxLength >= 2 && thickness >= 1; }

// Oil painting: every pixel takes the colour of the first window position
// (rows from row - radius upward, columns left to right) whose level
// trunc(luma) / coarseness is the most frequent in its window, or keeps its
// colour when all levels differ. Window rows and columns outside the plane
// are mirrored about the pixel, then held to the nearest edge (a plane
// smaller than the window). radius >= 0, coarseness >= 1.
void OilPaint(const PixelPlane& in, const PixelPlane& out, int radius, int coarseness, const RowDone& rowDone);

}  // namespace lumareth::effects
