/*
 * Computes the sizes, layouts and texts of the batch resize family. These are the target size and
 * filter steps of one picture, the HTML of an index page, the placement of images on a contact
 * sheet, and the tile grid and tile names of a split. RotationTurns is shared by the rotation step
 * and the index page, so the width and height embedded in the page agree with the turned copy. No
 * function keeps state between calls.
 */
#include "document/batch_layout.h"

#include <algorithm>
#include <array>

#include "platform/base/text.h"

namespace {

int AtLeastOne(int v) { return v < 1 ? 1 : v; }

}  // namespace

// Example: 3000 × 2000 with longSide 800 gives width 800 and height 2000 ÷ 3000 × 800 = 533.3,
// truncated to 533; a 2000 × 3000 portrait gives 533 × 800.
TargetSize ResizeTargetSize(int width, int height, int longSide, bool square) {
  TargetSize t;
  if (square) {
    t.width = t.height = longSide;
  } else if (height > width) {
    t.height = longSide;
    t.width = static_cast<int>(static_cast<double>(width) / height * longSide);
  } else {
    t.width = longSide;
    // A zero width reaches this branch only when the height is not larger, so the guard avoids
    // dividing by zero; 0 × 0 ends as 800 × 1 after the clamp.
    t.height = width > 0 ? static_cast<int>(static_cast<double>(height) / width * longSide) : 0;
  }
  // A very long, thin picture would lose its short side altogether.
  t.width = AtLeastOne(t.width);
  t.height = AtLeastOne(t.height);
  return t;
}

bool RotationTurns(int rotationChoice, int width, int height) {
  return (rotationChoice == 1 && width < height) || (rotationChoice == 2 && width > height);
}

TargetSize ApplyResizeSteps(CZnImage& image, int longSide, int sharpenChoice, int contrastChoice,
                            int rotationChoice, int square) {
  const TargetSize t = ResizeTargetSize(image.width, image.height, longSide, square != 0);
  if (t.width < image.width) {
    image.Resize(t.width, t.height);
  } else {
    image.ResizeBilinear(t.width, t.height);
  }
  if (sharpenChoice >= 1 && sharpenChoice <= 3) {
    // Each kernel is eight −1 entries round a centre of 13, 10 or 9, so it sums to 5, 2 or 1,
    // matching the divisor: flat areas keep their value, and the neighbours weigh least at choice
    // 1.
    static constexpr std::array<short, 4> kCentre = {0, 13, 10, 9};
    static constexpr std::array<int, 4> kDivisor = {0, 5, 2, 1};
    std::array<short, 9> kernel;
    kernel.fill(-1);
    kernel[4] = kCentre[static_cast<std::size_t>(sharpenChoice)];
    // Each filter step copies the current pixels to the base plane before it runs and frees that
    // copy afterwards, so no base plane outlives a step.
    image.CopyPixelsToBase();
    image.Convolve(kernel.data(), 3, kDivisor[static_cast<std::size_t>(sharpenChoice)]);
    image.FreeBase();
  }
  if (contrastChoice >= 1 && contrastChoice <= 3) {
    const float cut = 8.0f * static_cast<float>(contrastChoice);
    image.CopyPixelsToBase();
    image.Levels(0, 255, cut, 255 - cut, 0);
    image.FreeBase();
  }
  // After resampling, the image has the target size, so the target decides the turn; the returned
  // size stays unrotated, as IndexEntry expects.
  if (RotationTurns(rotationChoice, t.width, t.height)) {
    image.CopyPixelsToBase();
    image.RotateRight();
    image.FreeBase();
  }
  return t;
}

std::string IndexPageText(int columns, const std::string& pageTitle, int gap, int newWindow, int link,
                          int rotationChoice, int altText, int embedSize, const std::vector<IndexEntry>& entries) {
  const std::string q = "\"";
  std::string page;
  page += "<html>\r\n";
  page += "\t<head>\r\n";
  // The page is UTF-8 like every text of the program; without saying so a
  // browser may read the title and names in another encoding.
  page += "\t\t<meta charset=" + q + "utf-8" + q + ">\r\n";
  page += "\t\t<title>" + HtmlEscape(pageTitle) + "</title>\r\n";
  page += "\t</head>\r\n";
  page += "\t<body>\r\n";
  page += "\t\t<table cellpadding= " + q + std::to_string(gap) + q + "cellspacing=" + q + "0" + q + ">\r\n";
  const int n = static_cast<int>(entries.size());
  if (columns < 1) columns = 1;  // only reached with entries when the caller passed no columns
  for (int k = 0; k < n; ++k) {
    const IndexEntry& e = entries[static_cast<std::size_t>(k)];
    int w = e.width, h = e.height;
    // Swapped with the same test the resize steps use, so the embedded height and width match the
    // saved copy.
    if (RotationTurns(rotationChoice, w, h)) std::swap(w, h);
    if (k % columns == 0) page += "\t\t\t<tr>\r\n";
    page += "\t\t\t\t<td align=" + q + "center" + q + "valign=" + q + "center" + q + ">";
    if (link) {
      page += "<a href = " + q + HtmlEscape(PercentEncodePath(e.name)) + q;
      if (newWindow) page += "target=" + q + "blank" + q;
      page += ">";
    }
    page += "<img src=" + q + HtmlEscape(PercentEncodePath(e.url)) + q + " border=" + q + "0" + q;
    if (link && altText) page += " alt=" + q + HtmlEscape(e.name) + q;
    if (embedSize) page += " height=" + q + std::to_string(h) + q + " width=" + q + std::to_string(w) + q;
    page += ">";
    if (link) page += "</a>";
    page += "</td>\r\n";
    // Example: 5 entries in 3 columns open rows at k = 0 and 3; after k = 4, 5 % 3 = 2, so one
    // empty cell completes the last row before it is closed.
    if (k == n - 1 && n % columns != 0) {
      for (int i = 0; i < columns - n % columns; ++i) page += "\t\t\t\t<td></td>\r\n";
    }
    if (k % columns == columns - 1 || k == n - 1) page += "\t\t\t</tr>\r\n";
  }
  page += "\t\t</table>\r\n";
  page += "\t</body>\r\n";
  page += "</html>";
  return page;
}

SheetLayout LayoutContactSheet(int columns, int gap, const std::vector<TargetSize>& sizes) {
  SheetLayout s;
  const int n = static_cast<int>(sizes.size());
  if (n == 0 || columns < 1) return s;  // nothing to lay out
  s.columns = columns;
  // Rows round up: 5 sizes in 2 columns make 3 rows. Each column is as wide as its widest image
  // and each row as tall as its tallest.
  s.rows = n / columns + (n % columns != 0 ? 1 : 0);
  std::vector<int> columnWidth(static_cast<std::size_t>(columns), 0);
  std::vector<int> rowHeight(static_cast<std::size_t>(s.rows), 0);
  for (int k = 0; k < n; ++k) {
    const TargetSize& t = sizes[static_cast<std::size_t>(k)];
    int& cw = columnWidth[static_cast<std::size_t>(k % columns)];
    int& rh = rowHeight[static_cast<std::size_t>(k / columns)];
    cw = std::max(cw, t.width);
    rh = std::max(rh, t.height);
  }
  std::vector<int> left(static_cast<std::size_t>(columns));
  std::vector<int> top(static_cast<std::size_t>(s.rows));
  int x = gap;
  for (int c = 0; c < columns; ++c) {
    left[static_cast<std::size_t>(c)] = x;
    x += columnWidth[static_cast<std::size_t>(c)] + gap;
  }
  int y = gap;
  for (int r = 0; r < s.rows; ++r) {
    top[static_cast<std::size_t>(r)] = y;
    y += rowHeight[static_cast<std::size_t>(r)] + gap;
  }
  // The running x and y end one gap past the last cell, so the sheet has a gap on every side.
  s.width = x;
  s.height = y;
  for (int k = 0; k < n; ++k) {
    const TargetSize& t = sizes[static_cast<std::size_t>(k)];
    const auto c = static_cast<std::size_t>(k % columns);
    const auto r = static_cast<std::size_t>(k / columns);
    // Each image is centred in its cell, with halves truncated: a 91-pixel-wide image in a
    // 100-pixel column starts 4 pixels in.
    s.origins.emplace_back(left[c] + (columnWidth[c] - t.width) / 2, top[r] + (rowHeight[r] - t.height) / 2);
  }
  return s;
}

TileGrid SplitTileGrid(int width, int height, int splitWidth, int splitHeight, int addMargin) {
  TileGrid g;
  if (splitWidth < 1 || splitHeight < 1 || width < 1 || height < 1) return g;
  // Example: 1000 pixels split at 300 give 3 columns; with addMargin, the 100-pixel remainder adds
  // a fourth.
  g.columns = width / splitWidth + (addMargin && width % splitWidth != 0 ? 1 : 0);
  g.rows = height / splitHeight + (addMargin && height % splitHeight != 0 ? 1 : 0);
  return g;
}

std::string TileFileName(const std::string& prefix, const std::string& sourceName, int column, int row) {
  // Lengths count characters, not bytes, so a multi-byte name loses exactly four characters, and a
  // shorter name keeps none. Example: prefix t_, photo.png, column 2, row 0 give t_photo_2_0.jpg.
  const std::size_t length = Utf8Length(sourceName);
  return prefix + Utf8Left(sourceName, length >= 4 ? length - 4 : 0) + "_" + std::to_string(column) + "_" +
         std::to_string(row) + ".jpg";
}
