// Change batches of a raster surface: drawing inside a batch is reported
// once, with the union of what it changed.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/surface.h"

namespace {

// Fixture: a 40 by 30 surface whose change handler appends every reported rectangle to reports,
// and a device context drawing onto it, so each test can count the reports and compare their
// rectangles.
struct Reporting {
  Reporting() : surface(RasterSurface::Create(40, 30)) {
    surface->SetChangeHandler([this](const CRect& r) { reports.push_back(r); });
    dc.AttachSurface(surface);
  }
  std::shared_ptr<RasterSurface> surface;
  CDC dc;
  std::vector<CRect> reports;
};

// Gives each pixel a colour taken from its coordinates, so the read-back loop below catches a
// pixel written to the wrong place.
COLORREF Pattern(int x, int y) { return RGB(x * 7, y * 9, (x ^ y) * 3); }

TEST(SurfaceBatch, ReportsOnceWithTheUnionWhenTheLastBatchEnds) {
  Reporting r;
  r.surface->BeginChangeBatch();
  r.surface->BeginChangeBatch();  // a second context of the same window
  for (int y = 2; y < 12; ++y)
    for (int x = 3; x < 23; ++x) r.dc.SetPixelV(x, y, Pattern(x, y));
  const CRect far(30, 20, 35, 25);
  r.dc.FillSolidRect(&far, RGB(1, 2, 3));
  r.dc.SetPixelV(100, 100, RGB(9, 9, 9));  // outside: nothing to mark
  EXPECT_TRUE(r.reports.empty());
  // The pixels span x 3..22 and y 2..11, which is (3,2,23,12). The union with far (30,20,35,25) is
  // (3,2,35,25). The point at (100,100) lies off the 40 by 30 surface, so it adds nothing.
  EXPECT_EQ(r.surface->ChangedRect(), CRect(3, 2, 35, 25)) << "the changed rectangle grows at once";
  r.surface->EndChangeBatch();
  EXPECT_TRUE(r.reports.empty()) << "another batch is still open";
  EXPECT_TRUE(r.surface->InChangeBatch());
  // Batches are counted, so only the end that matches the first begin reports.
  r.surface->EndChangeBatch();
  ASSERT_EQ(r.reports.size(), 1u);
  EXPECT_EQ(r.reports[0], CRect(3, 2, 35, 25));
  EXPECT_FALSE(r.surface->InChangeBatch());
  for (int y = 2; y < 12; ++y)
    for (int x = 3; x < 23; ++x) ASSERT_EQ(r.surface->GetPixel(x, y), Pattern(x, y)) << x << "," << y;
  EXPECT_EQ(r.surface->GetPixel(34, 24), RGB(1, 2, 3));

  // After the batch each operation is reported again, alone.
  r.dc.SetPixelV(0, 0, RGB(5, 5, 5));
  r.dc.SetPixelV(1, 0, RGB(5, 5, 5));
  ASSERT_EQ(r.reports.size(), 3u);
  EXPECT_EQ(r.reports[1], CRect(0, 0, 1, 1));
  EXPECT_EQ(r.reports[2], CRect(1, 0, 2, 1));
}

TEST(SurfaceBatch, EmptyUnbalancedAndSilentEndsReportNothing) {
  Reporting r;
  r.surface->BeginChangeBatch();
  r.surface->EndChangeBatch();
  EXPECT_TRUE(r.reports.empty()) << "nothing drawn, nothing reported";

  // An end with no batch open must not push the depth below zero, or the next draw would be held
  // back instead of reported at once.
  r.surface->EndChangeBatch();  // no batch open
  EXPECT_FALSE(r.surface->InChangeBatch());
  r.dc.SetPixelV(4, 4, RGB(1, 1, 1));
  EXPECT_EQ(r.reports.size(), 1u) << "an extra end leaves no debt behind";

  r.reports.clear();
  r.surface->BeginChangeBatch();
  r.dc.SetPixelV(5, 5, RGB(1, 1, 1));
  // Passing false ends the batch without a report and drops the rectangle it gathered. The next
  // batch shows this by reporting only its own pixel.
  r.surface->EndChangeBatch(false);
  EXPECT_TRUE(r.reports.empty());
  r.surface->BeginChangeBatch();
  r.dc.SetPixelV(6, 7, RGB(1, 1, 1));
  r.surface->EndChangeBatch();
  ASSERT_EQ(r.reports.size(), 1u);
  EXPECT_EQ(r.reports[0], CRect(6, 7, 7, 8)) << "a silent end drops what it held";
}

}  // namespace
