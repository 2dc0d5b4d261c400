/*
 * Tests StretchDIBits on 24-bit bottom-up DIBs drawn into memory contexts, reading each
 * destination pixel back. Dib tags every source pixel with its column and stored row, so each
 * pixel read back tells which source pixel landed there. The tests check exact copies for each row
 * padding, nearest-neighbour scaling against hand-worked tables, clipping at the surface edge,
 * source rectangles counted from the bottom, and a return of the source height on success. Bad
 * requests must return 0 and leave the surface untouched. The call also takes a BITMAPINFOHEADER
 * directly or through a struct holding one as bmiHeader.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "codec/ik5.h"  // the real 40-byte header must work with the transfer
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_test_util.h"

namespace {

using gditest::MemDC;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 24-bit bottom-up DIB whose pixel at column c of stored row r is Tag(c, r);
// padding bytes hold 0xEE so that reading them shows.
struct Dib {
  int width, height;
  std::size_t stride;
  std::vector<BYTE> bytes;
  // Each row is padded to a multiple of 4 bytes: widths 1 to 5 give strides 4, 8, 12, 12 and 16,
  // which is 1, 2, 3, 0 and 1 padding bytes.
  Dib(int w, int h) : width(w), height(h), stride((static_cast<std::size_t>(w) * 3 + 3) / 4 * 4) {
    bytes.assign(stride * h, 0xEE);
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) {
        // Stored row r starts stride × r bytes in, and row 0 is the bottom of the picture.
        BYTE* p = bytes.data() + stride * r + c * 3;
        p[0] = 77;                       // blue
        p[1] = static_cast<BYTE>(r + 1);  // green
        p[2] = static_cast<BYTE>(c + 1);  // red
      }
  }
  // The +1 keeps every tag off black, so no tag matches a zero background. Example: Tag(2, 0) is
  // RGB(3, 1, 77).
  static COLORREF Tag(int c, int r) { return RGB(c + 1, r + 1, 77); }
  // Uncompressed, with a positive height for bottom-up order; the refusal test varies these same
  // fields.
  DibDesc Desc() const { return DibDesc{width, height, 24, 0}; }
};

TEST(GdiStretchDIBits, OneToOneIsExactAndBottomUp) {
  for (int w : {1, 2, 3, 4, 5}) {  // every padding length
    Dib dib(w, 3);
    MemDC m(w, 3);
    // On success the call returns the number of source rows, here 3.
    EXPECT_EQ(m.dc.StretchDIBits(0, 0, w, 3, 0, 0, w, 3, dib.bytes.data(), dib.Desc(),
                                 DIB_RGB_COLORS, SRCCOPY),
              3);
    // Destination row y shows stored row 2 - y because the DIB is bottom-up.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < w; ++x) EXPECT_EQ(m.dc.GetPixel(x, y), Dib::Tag(x, 2 - y)) << w;
  }
}

TEST(GdiStretchDIBits, DoublingMakesTwoByTwoBlocks) {
  Dib dib(3, 2);
  MemDC m(6, 4);
  EXPECT_EQ(m.dc.StretchDIBits(0, 0, 6, 4, 0, 0, 3, 2, dib.bytes.data(), dib.Desc(),
                               DIB_RGB_COLORS, SRCCOPY),
            2);
  // Each source pixel fills a 2 × 2 block, so destination (x, y) comes from column x / 2 and
  // stored row 1 - y / 2.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(m.dc.GetPixel(x, y), Dib::Tag(x / 2, 1 - y / 2));
}

// Source index of destination index j: floor(j × src / dst), rows counted from
// the bottom. The tables are written out by hand.
TEST(GdiStretchDIBits, NearestNeighbourMappings) {
  struct Case {
    int srcW, srcH, dstW, dstH;
    std::vector<int> cols;        // source column per destination column
    std::vector<int> rowsFromTop; // source stored row per destination row, top first
  } cases[] = {
      // 3 → 2: columns 0, 1; rows from the bottom 0, 1 → top row shows stored row 1.
      {3, 3, 2, 2, {0, 1}, {1, 0}},
      // 2 → 5: columns floor(j × 2 / 5) = 0, 0, 0, 1, 1.
      {2, 2, 5, 5, {0, 0, 0, 1, 1}, {1, 1, 0, 0, 0}},
      // 3 → 7: floor(j × 3 / 7) = 0, 0, 0, 1, 1, 2, 2; rows from the bottom the same.
      {3, 3, 7, 7, {0, 0, 0, 1, 1, 2, 2}, {2, 2, 1, 1, 0, 0, 0}},
      // 5 → 3: floor(j × 5 / 3) = 0, 1, 3.
      {5, 5, 3, 3, {0, 1, 3}, {3, 1, 0}},
      // 4 → 1 × 2 → 3 mixed.
      {4, 2, 1, 3, {0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    Dib dib(c.srcW, c.srcH);
    MemDC m(c.dstW, c.dstH);
    // The return is the source height, not the destination height.
    EXPECT_EQ(m.dc.StretchDIBits(0, 0, c.dstW, c.dstH, 0, 0, c.srcW, c.srcH, dib.bytes.data(),
                                 dib.Desc(), DIB_RGB_COLORS, SRCCOPY),
              c.srcH);
    for (int y = 0; y < c.dstH; ++y)
      for (int x = 0; x < c.dstW; ++x)
        EXPECT_EQ(m.dc.GetPixel(x, y), Dib::Tag(c.cols[x], c.rowsFromTop[y]))
            << c.srcW << "x" << c.srcH << "->" << c.dstW << "x" << c.dstH << " at " << x << "," << y;
  }
}

TEST(GdiStretchDIBits, ClippedToTheSurfaceWithoutShiftingTheMapping) {
  Dib dib(3, 3);
  struct Case {
    int x, y;
  } cases[] = {{-2, -1}, {3, 2}, {-5, 4}, {0, -7}};
  for (const Case& c : cases) {
    // The RGB(1, 1, 1) background differs from every tag, so pixels the call did not write can be
    // told apart.
    MemDC m(5, 5, RGB(1, 1, 1));
    m.dc.StretchDIBits(c.x, c.y, 6, 6, 0, 0, 3, 3, dib.bytes.data(), dib.Desc(), DIB_RGB_COLORS,
                       SRCCOPY);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) {
        // j and k are positions in the unclipped 6 × 6 destination, where the mapping is computed,
        // so clipping must not shift it. Example: for (-2, -1), surface pixel (0, 0) has j = 2 and
        // k = 1, which is row 4 from the bottom, and shows Tag(1, 2); the case (0, -7) lies wholly
        // above the surface and draws nothing.
        const int j = x - c.x, k = y - c.y;
        const bool in = j >= 0 && j < 6 && k >= 0 && k < 6;
        EXPECT_EQ(m.dc.GetPixel(x, y), in ? Dib::Tag(j / 2, (5 - k) / 2) : RGB(1, 1, 1));
      }
  }
}

TEST(GdiStretchDIBits, SourceRectangleCountsRowsFromTheBottom) {
  Dib dib(4, 4);
  MemDC m(2, 2);
  // The source origin (1, 1) counts rows from the bottom, so the copy takes stored rows 1 and 2,
  // and the top destination row shows the higher one, row 2.
  m.dc.StretchDIBits(0, 0, 2, 2, 1, 1, 2, 2, dib.bytes.data(), dib.Desc(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(m.dc.GetPixel(0, 0), Dib::Tag(1, 2));
  EXPECT_EQ(m.dc.GetPixel(1, 0), Dib::Tag(2, 2));
  EXPECT_EQ(m.dc.GetPixel(0, 1), Dib::Tag(1, 1));
  EXPECT_EQ(m.dc.GetPixel(1, 1), Dib::Tag(2, 1));
}

TEST(GdiStretchDIBits, RefusesBadRequestsAndDrawsNothing) {
  Dib dib(2, 2);
  const DibDesc good = dib.Desc();
  struct Case {
    const char* name;
    DibDesc desc;
    int dw, dh, xs, ys, sw, sh;
    UINT usage;
    DWORD rop;
    bool nullBits;
  } cases[] = {
      {"32 bits", {2, 2, 32, 0}, 2, 2, 0, 0, 2, 2, DIB_RGB_COLORS, SRCCOPY, false},
      {"compressed", {2, 2, 24, 1}, 2, 2, 0, 0, 2, 2, DIB_RGB_COLORS, SRCCOPY, false},
      {"top-down", {2, -2, 24, 0}, 2, 2, 0, 0, 2, 2, DIB_RGB_COLORS, SRCCOPY, false},
      {"zero width", {0, 2, 24, 0}, 2, 2, 0, 0, 2, 2, DIB_RGB_COLORS, SRCCOPY, false},
      {"mirrored", good, -2, 2, 0, 0, 2, 2, DIB_RGB_COLORS, SRCCOPY, false},
      {"empty destination", good, 2, 0, 0, 0, 2, 2, DIB_RGB_COLORS, SRCCOPY, false},
      {"source beyond", good, 2, 2, 1, 0, 2, 2, DIB_RGB_COLORS, SRCCOPY, false},
      {"negative source", good, 2, 2, 0, -1, 2, 2, DIB_RGB_COLORS, SRCCOPY, false},
      {"palette usage", good, 2, 2, 0, 0, 2, 2, 1, SRCCOPY, false},
      {"other rop", good, 2, 2, 0, 0, 2, 2, DIB_RGB_COLORS, 0x00330008, false},
      {"null bits", good, 2, 2, 0, 0, 2, 2, DIB_RGB_COLORS, SRCCOPY, true},
  };
  for (const Case& c : cases) {
    // A white 2 × 2 surface; all 4 pixels must stay white after a refused call.
    MemDC m(2, 2, kWhite);
    EXPECT_EQ(m.dc.StretchDIBits(0, 0, c.dw, c.dh, c.xs, c.ys, c.sw, c.sh,
                                 c.nullBits ? nullptr : dib.bytes.data(), c.desc, c.usage, c.rop),
              0)
        << c.name;
    EXPECT_EQ(m.With(kWhite).size(), 4u) << c.name;
  }
}

TEST(GdiStretchDIBits, TakesTheFortyByteHeader) {
  Dib dib(3, 2);
  BITMAPINFOHEADER header{};
  header.biSize = 40;
  header.biWidth = 3;
  header.biHeight = 2;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  MemDC m(3, 2);
  // The free function takes the raw HDC from GetSafeHdc; the top-right pixel (2, 0) shows stored
  // row 1.
  EXPECT_EQ(StretchDIBits(m.dc.GetSafeHdc(), 0, 0, 3, 2, 0, 0, 3, 2, dib.bytes.data(), &header,
                          DIB_RGB_COLORS, SRCCOPY),
            2);
  EXPECT_EQ(m.dc.GetPixel(2, 0), Dib::Tag(2, 1));
  // A header-plus-colour-table struct is taken through its bmiHeader.
  struct Info {
    BITMAPINFOHEADER bmiHeader;
    DWORD bmiColors[1];
  } info{header, {0}};
  MemDC n(3, 2);
  // This form takes a CDC pointer and a struct whose first member is the header; the bottom-left
  // pixel (0, 1) shows stored row 0.
  EXPECT_EQ(StretchDIBits(&n.dc, 0, 0, 3, 2, 0, 0, 3, 2, dib.bytes.data(), &info, DIB_RGB_COLORS,
                          SRCCOPY),
            2);
  EXPECT_EQ(n.dc.GetPixel(0, 1), Dib::Tag(0, 0));
  // A null header pointer makes the call return 0.
  EXPECT_EQ(StretchDIBits(&n.dc, 0, 0, 3, 2, 0, 0, 3, 2, dib.bytes.data(),
                          static_cast<const BITMAPINFOHEADER*>(nullptr), DIB_RGB_COLORS, SRCCOPY),
            0);
}

// The drawing scheme of the picture class: white memory bitmap, DIB stretched
// into it, then copied to the target at an offset.
TEST(GdiStretchDIBits, MemoryBitmapThenBlitToTarget) {
  Dib dib(2, 2);
  const int scale = 2, dw = 2 * scale, dh = 2 * scale;
  MemDC target(6, 6, RGB(9, 9, 9));
  CDC mem;
  // The memory context is made compatible with the target, and the bitmap is selected into it
  // before drawing; the old bitmap is selected back before DeleteDC.
  mem.CreateCompatibleDC(&target.dc);
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&target.dc, dw, dh));
  CBitmap* old = mem.SelectObject(&bitmap);
  CRect all(0, 0, dw, dh);
  CBrush white(kWhite);
  // The white fill comes first, so any pixel the stretch leaves untouched is white.
  mem.FillRect(&all, &white);
  StretchDIBits(&mem, 0, 0, dw, dh, 0, 0, 2, 2, dib.bytes.data(), dib.Desc(), DIB_RGB_COLORS,
                SRCCOPY);
  // The 4 × 4 block lands from (1, 1) to (4, 4) and the rest of the target keeps RGB(9, 9, 9);
  // pixel (x, y) inside the block shows source column (x - 1) / 2 and stored row 1 - (y - 1) / 2.
  target.dc.BitBlt(1, 1, dw, dh, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
  mem.DeleteDC();
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool in = x >= 1 && x < 5 && y >= 1 && y < 5;
      EXPECT_EQ(target.dc.GetPixel(x, y), in ? Dib::Tag((x - 1) / 2, 1 - (y - 1) / 2) : RGB(9, 9, 9));
    }
}

}  // namespace
