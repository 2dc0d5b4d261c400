// Drawing through a window's device context: what the backend is told.
#include <gtest/gtest.h>

#include <map>

#include "platform/headless/driver.h"
#include "platform/ui/window.h"

namespace {

using lumareth::headless::Driver;
using namespace lumareth::ui;

// Counts the surface changes each window reports; installed for its
// lifetime, then the backend it replaced is back.
class CountingBackend : public Backend {
 public:
  // Installs itself at construction, saving the current backend, and puts that one back at
  // destruction; copying is deleted so the restore cannot happen twice.
  CountingBackend() : previous_(&CurrentBackend()) { SetBackend(this); }
  ~CountingBackend() override { SetBackend(previous_); }
  CountingBackend(const CountingBackend&) = delete;
  CountingBackend& operator=(const CountingBackend&) = delete;

  // Counts by window handle; reading changes for a window that never reported yields 0 through the
  // map's operator[].
  void SurfaceChanged(CWnd* wnd) override { ++changes[wnd->m_hWnd]; }
  std::map<HWND, int> changes;

 private:
  Backend* previous_;
};

// A plain window of 60 x 40 pixels with its surface made.
struct Canvas {
  Canvas() {
    EXPECT_TRUE(wnd.Create(nullptr, "canvas", WS_POPUP | WS_VISIBLE, CRect(10, 10, 70, 50), nullptr, 0));
    // Makes the surface now, so it exists before the first drawing in each test.
    wnd.GetSurface();
  }
  CWnd wnd;
};

// Channels stay in range for the 40 x 25 area drawn: red reaches 39 * 5 + 1 = 196, green 24 * 6 +
// 2 = 146, and blue is masked to its low byte.
COLORREF Pattern(int x, int y) { return RGB(x * 5 + 1, y * 6 + 2, (x * y) & 0xFF); }

TEST(WindowDC, ThousandPixelsThroughOneContextAreOneChange) {
  Driver driver;
  Canvas canvas;
  Canvas other;
  CountingBackend counting;
  CDC* dc = canvas.wnd.GetDC();
  ASSERT_NE(dc, nullptr);
  // 40 x 25 = 1000 pixels drawn through the one context held from GetDC.
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 40; ++x) dc->SetPixelV(x, y, Pattern(x, y));
  EXPECT_EQ(counting.changes[canvas.wnd.m_hWnd], 0) << "nothing is told before the context is given back";
  // ReleaseDC returns 1 for a context it handed out and closes the batch, giving one change report
  // for this window and none for the other.
  EXPECT_EQ(canvas.wnd.ReleaseDC(dc), 1);
  EXPECT_EQ(counting.changes[canvas.wnd.m_hWnd], 1);
  EXPECT_EQ(counting.changes[other.wnd.m_hWnd], 0);
  const RasterSurface& pixels = driver.Pixels(&canvas.wnd);
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(pixels.GetPixel(x, y), Pattern(x, y)) << x << "," << y;

  // A context that drew nothing tells nothing.
  canvas.wnd.ReleaseDC(canvas.wnd.GetDC());
  EXPECT_EQ(counting.changes[canvas.wnd.m_hWnd], 1);
}

TEST(WindowDC, DrawingOutsideGetDCIsReportedOperationByOperation) {
  Driver driver;
  Canvas canvas;
  CountingBackend counting;
  CClientDC dc(&canvas.wnd);
  for (int x = 0; x < 5; ++x) dc.SetPixelV(x, 3, Pattern(x, 3));
  // With no GetDC batch open, the client context reports each of its five pixels separately.
  EXPECT_EQ(counting.changes[canvas.wnd.m_hWnd], 5);
  EXPECT_EQ(driver.Pixel(&canvas.wnd, 4, 3), Pattern(4, 3));
}

TEST(WindowDC, SeveralContextsReportWhenTheLastIsGivenBack) {
  Driver driver;
  Canvas canvas;
  CountingBackend counting;
  CDC* first = canvas.wnd.GetDC();
  CDC* second = canvas.wnd.GetDC();
  first->SetPixelV(1, 1, RGB(10, 20, 30));
  second->SetPixelV(2, 2, RGB(40, 50, 60));
  CClientDC client(&canvas.wnd);
  client.SetPixelV(3, 3, RGB(70, 80, 90));  // joins the open batch
  EXPECT_EQ(canvas.wnd.ReleaseDC(first), 1);
  EXPECT_EQ(canvas.wnd.ReleaseDC(first), 0) << "given back once only";
  EXPECT_EQ(counting.changes[canvas.wnd.m_hWnd], 0);
  CDC stranger;
  EXPECT_EQ(canvas.wnd.ReleaseDC(&stranger), 0);
  EXPECT_EQ(counting.changes[canvas.wnd.m_hWnd], 0) << "a context not handed out ends nothing";
  // The batch ends only when the last outstanding GetDC context is released.
  EXPECT_EQ(canvas.wnd.ReleaseDC(second), 1);
  EXPECT_EQ(counting.changes[canvas.wnd.m_hWnd], 1);
  EXPECT_EQ(driver.Pixel(&canvas.wnd, 1, 1), RGB(10, 20, 30));
  EXPECT_EQ(driver.Pixel(&canvas.wnd, 2, 2), RGB(40, 50, 60));
  EXPECT_EQ(driver.Pixel(&canvas.wnd, 3, 3), RGB(70, 80, 90));
  client.SetPixelV(4, 4, RGB(1, 1, 1));
  // After the batch closed, the client context reports its next pixel on its own again.
  EXPECT_EQ(counting.changes[canvas.wnd.m_hWnd], 2) << "no batch is left open";
}

TEST(WindowDC, AContextNeverGivenBackEndsWithItsWindow) {
  Driver driver;
  CountingBackend counting;
  HWND gone = nullptr;
  {
    Canvas canvas;
    gone = canvas.wnd.m_hWnd;
    CDC* dc = canvas.wnd.GetDC();
    dc->SetPixelV(5, 5, RGB(1, 2, 3));
    // A resize gives the window a new surface; the context keeps the old one
    // and leaves the new one free of its batch.
    canvas.wnd.MoveWindow(10, 10, 50, 30, FALSE);
    // Read after the move, so whatever the resize itself reported is left out of the checks below.
    const int afterMove = counting.changes[gone];
    CClientDC client(&canvas.wnd);
    client.SetPixelV(1, 1, RGB(4, 5, 6));
    // The client's pixel on the new surface is reported at once, since the open batch belongs to
    // the old surface.
    EXPECT_EQ(counting.changes[gone], afterMove + 1);
    const int beforeDestroy = counting.changes[gone];
    canvas.wnd.DestroyWindow();
    EXPECT_EQ(counting.changes[gone], beforeDestroy) << "a window going away reports nothing";
  }
  // The context from GetDC was never released, yet the window is gone once the canvas leaves
  // scope.
  EXPECT_FALSE(IsWindow(gone));
}

}  // namespace
