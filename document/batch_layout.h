// The arithmetic of the resize family: target sizes and the resize steps of
// one picture, the index page's text, the contact sheet's layout and the
// split's tile grid.
#pragma once

#include <string>
#include <vector>

#include "image/zn_image.h"

struct TargetSize {
  int width = 0;
  int height = 0;
};

// The long side becomes `longSide` pixels and the other side keeps the
// proportion, (short ÷ long) formed first and then multiplied, truncated; with
// `square` both sides are `longSide`. No side is ever below 1.
TargetSize ResizeTargetSize(int width, int height, int longSide, bool square);

// Whether the rotation choice turns a picture of this size (1: all landscape,
// 2: all portrait); a square is never turned.
bool RotationTurns(int rotationChoice, int width, int height);

// The resize steps of one loaded picture: resample to the target size, then
// the sharpening (choice 1 to 3), the contrast (choice 1 to 3) and the
// rotation (choice 1 or 2). Returns the target size before any rotation.
TargetSize ApplyResizeSteps(CZnImage& image, int longSide, int sharpenChoice, int contrastChoice,
                            int rotationChoice, int square);

// One written image of an index page or a contact sheet.
struct IndexEntry {
  std::string name;  // the source file name (the link)
  std::string url;   // the resized copy, relative to the source folder
  int width = 0;     // target size before any rotation
  int height = 0;
};

// The whole text of the index page: CR LF line ends, no line end after the
// last tag. Texts are escaped for HTML and the addresses percent-encoded.
std::string IndexPageText(int columns, const std::string& pageTitle, int gap, int newWindow, int link,
                          int rotationChoice, int altText, int embedSize, const std::vector<IndexEntry>& entries);

// The contact sheet of `sizes` (as saved, rotation applied) in `columns`
// columns with `gap` pixels round every cell. Origins are the top-left pixel
// of each image, counted from the sheet's top-left corner.
struct SheetLayout {
  int columns = 0;
  int rows = 0;
  int width = 0;
  int height = 0;
  std::vector<CPoint> origins;
};
SheetLayout LayoutContactSheet(int columns, int gap, const std::vector<TargetSize>& sizes);

// The split's grid of tiles over a w × h picture.
struct TileGrid {
  int columns = 0;
  int rows = 0;
};
TileGrid SplitTileGrid(int width, int height, int splitWidth, int splitHeight, int addMargin);
// prefix + the source name without its last four characters + "_c_r.jpg".
std::string TileFileName(const std::string& prefix, const std::string& sourceName, int column, int row);
