#include "document/batch_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

CZnImage* Gradient(int w, int h) {
  // Each pixel holds its own column and picture row (from the top), so a
  // moved pixel can be recognised: blue = x, green = y, red = 7.
  auto* image = new CZnImage(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      BYTE* p = image->pixels + (h - 1 - y) * image->Stride() + x * 3;
      p[0] = static_cast<BYTE>(x);
      p[1] = static_cast<BYTE>(y);
      p[2] = 7;
    }
  }
  return image;
}

}  // namespace

TEST(ResizeTarget, LongSideAndTruncatedProportion) {
  const struct { int w, h, L; bool square; int tw, th; } cases[] = {
      {4000, 3000, 640, false, 640, 480},
      {3000, 4000, 640, false, 480, 640},
      {300, 200, 640, false, 640, 426},
      {100, 29, 100, false, 100, 28},  // 29 / 100 × 100 = 28.999…: the quotient comes first
      {50, 29, 100, false, 100, 57},
      {29, 50, 100, false, 57, 100},
      {500, 500, 100, false, 100, 100},
      {4000, 3000, 640, true, 640, 640},
      {3000, 4000, 640, true, 640, 640},
      {1000, 1, 10, false, 10, 1},  // never a side of 0
  };
  for (const auto& c : cases) {
    const TargetSize t = ResizeTargetSize(c.w, c.h, c.L, c.square);
    EXPECT_EQ(t.width, c.tw) << c.w << "x" << c.h;
    EXPECT_EQ(t.height, c.th) << c.w << "x" << c.h;
  }
}

TEST(ResizeTarget, RotationRule) {
  const struct { int choice, w, h; bool turns; } cases[] = {
      {0, 480, 640, false}, {-1, 480, 640, false}, {1, 480, 640, true},  {1, 640, 480, false},
      {2, 640, 480, true},  {2, 480, 640, false},  {1, 640, 640, false}, {2, 640, 640, false},
  };
  for (const auto& c : cases) EXPECT_EQ(RotationTurns(c.choice, c.w, c.h), c.turns) << c.choice << " " << c.w;
}

TEST(ResizeSteps, AreaAverageRotationAndSharpening) {
  // 8 × 4 down to long side 4: 4 × 2, each pixel the mean of its 2 × 2 block.
  std::unique_ptr<CZnImage> image(Gradient(8, 4));
  TargetSize t = ApplyResizeSteps(*image, 4, 0, 0, 0, 0);
  ASSERT_EQ(image->width, 4);
  ASSERT_EQ(image->height, 2);
  EXPECT_EQ(t.width, 4);
  for (int x = 0; x < 4; ++x) {
    // Top row: columns 2x, 2x+1 and rows 0, 1 → x mean 2x + 0.5, y mean 0.5, truncated.
    EXPECT_EQ(image->GetBlue(x, 1), 2 * x) << x;
    EXPECT_EQ(image->GetGreen(x, 1), 0);
    EXPECT_EQ(image->GetGreen(x, 0), 2);
  }

  // Portrait 4 × 8 turned to landscape: the same resampled picture, with the
  // old top-left corner at the new top-right one; new (x, y) = old (y, 7 − x)
  // in picture rows from the top.
  std::unique_ptr<CZnImage> upright(Gradient(4, 8));
  ApplyResizeSteps(*upright, 8, 0, 0, 0, 0);
  image.reset(Gradient(4, 8));
  t = ApplyResizeSteps(*image, 8, 0, 0, 1, 0);
  EXPECT_EQ(t.width, 4) << "the target before the turn";
  EXPECT_EQ(t.height, 8);
  ASSERT_EQ(upright->width, 4);
  ASSERT_EQ(image->width, 8);
  ASSERT_EQ(image->height, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int oldX = y, oldY = 7 - x;
      EXPECT_EQ(image->GetBlue(x, 3 - y), upright->GetBlue(oldX, 7 - oldY)) << x << "," << y;
      EXPECT_EQ(image->GetGreen(x, 3 - y), upright->GetGreen(oldX, 7 - oldY)) << x << "," << y;
    }
  }
  EXPECT_EQ(image->GetGreen(7, 3), upright->GetGreen(0, 7)) << "top-right now holds the old top-left";

  // Sharpening: centre 13, the eight neighbours −1, over 5, applied to the
  // resampled picture (the same steps without sharpening give it).
  auto spot = [] {
    auto* im = new CZnImage(5, 5, 100, 100, 100);
    im->pixels[2 * im->Stride() + 2 * 3 + 1] = 150;  // green of the centre
    return im;
  };
  std::unique_ptr<CZnImage> plain(spot());
  ApplyResizeSteps(*plain, 5, 0, 0, 0, 0);
  image.reset(spot());
  ApplyResizeSteps(*image, 5, 1, 0, 0, 0);
  ASSERT_EQ(image->width, 5);
  for (int row = 1; row <= 3; ++row) {
    for (int x = 1; x <= 3; ++x) {
      int sum = 14 * plain->GetGreen(x, row);
      for (int dr = -1; dr <= 1; ++dr)
        for (int dx = -1; dx <= 1; ++dx) sum -= plain->GetGreen(x + dx, row + dr);
      const int want = std::clamp(sum / 5, 0, 255);
      EXPECT_EQ(image->GetGreen(x, row), want) << x << "," << row;
    }
  }
  EXPECT_GT(image->GetGreen(2, 2), plain->GetGreen(2, 2)) << "the bright spot is lifted";
}

TEST(ResizeSteps, ContrastChoices) {
  const struct { int choice; float low, high; } cases[] = {{1, 8, 247}, {2, 16, 239}, {3, 24, 231}};
  for (const auto& c : cases) {
    for (int v : {0, 10, 100, 200, 240, 255}) {
      CZnImage image(4, 4, static_cast<BYTE>(v), static_cast<BYTE>(v), static_cast<BYTE>(v));
      ApplyResizeSteps(image, 4, 0, c.choice, 0, 0);
      const double value = 255.0 / (c.high - c.low) * (v - c.low);
      const int want = value > 255 ? 255 : value < 0 ? 0 : static_cast<int>(static_cast<float>(value));
      EXPECT_EQ(image.GetRed(1, 1), want) << c.choice << " " << v;
    }
  }
}

TEST(IndexPage, CellsRowsAndFillers) {
  const std::string q = "\"";
  // One cell with link, new window, alt and sizes.
  std::vector<IndexEntry> one = {{"a.jpg", "resize/mini_a.jpg", 640, 480}};
  std::string page = IndexPageText(1, "t", 5, 1, 1, 0, 1, 1, one);
  EXPECT_NE(page.find("\t\t\t<tr>\r\n\t\t\t\t<td align=\"center\"valign=\"center\"><a href = \"a.jpg\"target=\"blank\">"
                      "<img src=\"resize/mini_a.jpg\" border=\"0\" alt=\"a.jpg\" height=\"480\" width=\"640\"></a>"
                      "</td>\r\n\t\t\t</tr>\r\n"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("\t\t<table cellpadding= \"5\"cellspacing=\"0\">\r\n"), std::string::npos);
  EXPECT_EQ(page.substr(page.size() - 7), "</html>") << "no line end after the last tag";

  // Five images in two columns: three rows, one filler cell.
  std::vector<IndexEntry> five(5, IndexEntry{"x.jpg", "r/x.jpg", 40, 30});
  page = IndexPageText(2, "t", 0, 0, 0, 0, 0, 0, five);
  auto count = [&](const std::string& piece) {
    int n = 0;
    for (std::size_t at = page.find(piece); at != std::string::npos; at = page.find(piece, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("\t\t\t<tr>\r\n"), 3);
  EXPECT_EQ(count("\t\t\t</tr>\r\n"), 3);
  EXPECT_EQ(count("\t\t\t\t<td></td>\r\n"), 1);
  EXPECT_NE(page.find("\t\t\t\t<td></td>\r\n\t\t\t</tr>\r\n\t\t</table>"), std::string::npos);
  EXPECT_EQ(count("<a href"), 0);

  // The turned size is what the cell states: portrait rotation of 640 × 480.
  page = IndexPageText(1, "t", 0, 0, 0, 2, 0, 1, one);
  EXPECT_NE(page.find(" height=\"640\" width=\"480\">"), std::string::npos);
  // alt only with the link.
  page = IndexPageText(1, "t", 0, 0, 0, 0, 1, 0, one);
  EXPECT_EQ(page.find("alt="), std::string::npos);
}

TEST(IndexPage, TextIsEscapedAndAddressesEncoded) {
  std::vector<IndexEntry> odd = {{"a\"><script>.jpg", "r/p_a\"><script>.jpg", 10, 10},
                                 {"写 真.jpg", "r/写 真.jpg", 10, 10}};
  const std::string page = IndexPageText(2, "</title><b>", 0, 0, 1, 0, 1, 0, odd);
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_NE(page.find("<title>&lt;/title&gt;&lt;b&gt;</title>"), std::string::npos);
  EXPECT_NE(page.find("href = \"a%22%3E%3Cscript%3E.jpg\""), std::string::npos);
  EXPECT_NE(page.find("alt=\"a&quot;&gt;&lt;script&gt;.jpg\""), std::string::npos);
  EXPECT_NE(page.find("src=\"r/%E5%86%99%20%E7%9C%9F.jpg\""), std::string::npos);
}

TEST(ContactSheet, LayoutOfCellsAndGaps) {
  // Five 640 × 480 in three columns with a gap of 5.
  std::vector<TargetSize> five(5, TargetSize{640, 480});
  SheetLayout s = LayoutContactSheet(3, 5, five);
  EXPECT_EQ(s.rows, 2);
  EXPECT_EQ(s.width, 1940);
  EXPECT_EQ(s.height, 975);
  const std::vector<CPoint> want = {{5, 5}, {650, 5}, {1295, 5}, {5, 490}, {650, 490}};
  EXPECT_EQ(s.origins, want);

  // A 480 × 640 picture in a 640-wide column is centred: 80 each side.
  s = LayoutContactSheet(2, 5, {{640, 480}, {640, 480}, {480, 640}});
  EXPECT_EQ(s.origins[2], CPoint(5 + 80, 5 + 480 + 5));
  EXPECT_EQ(s.height, 5 + 480 + 5 + 640 + 5);

  // Gap 0: the cells touch each other and the edges.
  s = LayoutContactSheet(3, 0, {{10, 10}, {10, 10}, {10, 10}});
  EXPECT_EQ(s.width, 30);
  EXPECT_EQ(s.height, 10);
  EXPECT_EQ(s.origins, (std::vector<CPoint>{{0, 0}, {10, 0}, {20, 0}}));

  // Nothing written: nothing to lay out, and no division by zero.
  s = LayoutContactSheet(0, 5, {});
  EXPECT_EQ(s.width, 0);
  EXPECT_TRUE(s.origins.empty());
}

TEST(Split, GridAndNames) {
  const struct { int w, h, sw, sh, margin, columns, rows; } cases[] = {
      {1000, 750, 300, 300, 0, 3, 2}, {1000, 750, 300, 300, 1, 4, 3}, {200, 100, 300, 300, 0, 0, 0},
      {200, 100, 300, 300, 1, 1, 1},  {600, 600, 300, 300, 1, 2, 2},
  };
  for (const auto& c : cases) {
    const TileGrid g = SplitTileGrid(c.w, c.h, c.sw, c.sh, c.margin);
    EXPECT_EQ(g.columns, c.columns) << c.w << " " << c.margin;
    EXPECT_EQ(g.rows, c.rows) << c.w << " " << c.margin;
  }
  EXPECT_EQ(TileFileName("", "IMG_0001.JPG", 2, 0), "IMG_0001_2_0.jpg");
  EXPECT_EQ(TileFileName("p_", "photo.jpeg", 0, 11), "p_photo._0_11.jpg");
  EXPECT_EQ(TileFileName("", "写真.jpg", 1, 1), "写真_1_1.jpg") << "four characters, not bytes";
}
