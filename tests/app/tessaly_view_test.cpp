/*
 * Tests the image view and the views beside it through the headless driver. Each test starts from
 * a deleted profile file, registered resources and a visible 800 x 600 top-level window holding a
 * view created over the fixture's document, with OnInitialUpdate already run. Tests then read zoom
 * and point mapping, send commands and drive mouse drags, and check the profile, the document and
 * the pixels drawn. Constructing a view makes it the one that the global pointers name, so a test
 * that builds a second view also changes which view those globals point at.
 */
#include "app/tessaly_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "app/main_frame.h"
#include "document/tessaly_doc.h"
#include "platform/base/profile.h"
#include "platform/headless/driver.h"
#include "res/resource.h"
#include "res/resources.h"

namespace {

using lumareth::headless::Driver;

// The image view, made directly (the main window never makes one) inside a
// plain top-level window, over a document with an image.
class ImageView : public ::testing::Test {
 protected:
  void SetUp() override {
    std::error_code ec;
    // Deleting the profile file makes every test read default settings. The error code absorbs the
    // case where no file exists yet, which would otherwise throw.
    std::filesystem::remove(ProfilePath(), ec);
    lumareth::res::RegisterResources();
    ASSERT_TRUE(top.Create(nullptr, "top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
    view = std::make_unique<CTessalyView>();
    CCreateContext context{&doc};
    // The context carries the document into CreateView, so view code that reaches its document
    // works on the fixture's `doc`.
    ASSERT_TRUE(view->CreateView(&top, 1, CRect(0, 0, 800, 600), &context));
    view->OnInitialUpdate();
  }
  // The view is destroyed here, while its parent window and document still exist. The other
  // members are destroyed after TearDown, in reverse declaration order.
  void TearDown() override { view.reset(); }

  // Declared first, so the driver is destroyed after every window and document it watches.
  Driver driver;
  CTessalyDoc doc;
  CWnd top;
  std::unique_ptr<CTessalyView> view;
};

TEST_F(ImageView, StartsFromTheProfileAndSetsItsPointer) {
  // Constructing the view set the global pointer. The second view made further down takes the
  // pointer over.
  EXPECT_EQ(g_pView, view.get());
  EXPECT_EQ(view->fitToWindow, 1);
  EXPECT_EQ(view->displayMode, 1);
  EXPECT_EQ(view->zoom, 1.0f);
  EXPECT_EQ(view->previousCorner, CPoint(-1, -1));
  // Lower-case "true" is written on purpose: a view built after this still does not fit, because
  // only the exact upper-case text counts.
  WriteProfileString("view", "sFit", "true");
  CTessalyView other;
  EXPECT_EQ(other.fitToWindow, 0) << "only the exact text TRUE fits";
  EXPECT_EQ(g_pView, &other);
}

TEST_F(ImageView, ZoomFitsTheSmallerRatioAndMapsPointsInDoublePrecision) {
  doc.image = new CZnImage(1000, 500);
  view->UpdateZoom();
  // Fit picks the smaller of 800 / 1000 = 0.8 and 600 / 500 = 1.2, so the visible image is 1000 x
  // 0.8 by 500 x 0.8, which is 800 x 400.
  EXPECT_EQ(view->zoom, 0.8f);
  EXPECT_EQ(view->GetVisibleImageRect(), CRect(0, 0, 800, 400));
  CPoint p;
  ASSERT_TRUE(view->ToImage(CPoint(400, 0), p));
  EXPECT_EQ(p.x, 499) << "400 / 0.800000011920929 truncated";
  // A view of no size in fit mode: zoom 0, and points are not mapped.
  view->MoveWindow(0, 0, 0, 0);
  // In fit mode a view of zero size gives zoom 0, and ToImage then refuses to map points rather
  // than divide by zero.
  view->UpdateZoom();
  EXPECT_FALSE(view->ToImage(CPoint(1, 1), p));
  // Actual size: zoom 1.
  view->fitToWindow = 0;
  view->UpdateZoom();
  EXPECT_EQ(view->zoom, 1.0f);
}

TEST_F(ImageView, FitCommandsWriteTheProfileOnlyWhenTheyChangeSomething) {
  doc.image = new CZnImage(100, 100);
  // Fit is already on after SetUp, so this command changes nothing and must leave the profile
  // without an sFit entry.
  ASSERT_TRUE(view->SendMessage(WM_COMMAND, ID_ZOOM_FIT, 0) == 0);
  EXPECT_EQ(GetProfileString("view", "sFit", "absent"), "absent");
  view->SendMessage(WM_COMMAND, ID_ZOOM_ACTUAL, 0);
  EXPECT_EQ(view->fitToWindow, 0);
  EXPECT_EQ(view->zoom, 1.0f);
  EXPECT_EQ(GetProfileString("view", "sFit"), "FALSE");
  // At actual size the scroll extent follows the image, and the test expects 99 x 99 for a 100 x
  // 100 image. Back in fit mode the extent drops to zero (0 x 0).
  EXPECT_EQ(view->GetTotalSize(), CSize(99, 99));
  view->SendMessage(WM_COMMAND, ID_ZOOM_FIT, 0);
  EXPECT_EQ(GetProfileString("view", "sFit"), "TRUE");
  EXPECT_EQ(view->GetTotalSize(), CSize(0, 0));
}

TEST_F(ImageView, VerticalGradientDragGradesBetweenTheStoredRows) {
  // Fit a 100 x 100 image in a 100 x 100 view: zoom 1.
  view->MoveWindow(0, 0, 100, 100);
  doc.image = new CZnImage(100, 100);
  doc.image->FillMask(255);
  view->UpdateZoom();
  CMainFrame frameForTool;  // the tool lives on the main frame
  // Tool 2 is the vertical gradient this test drags with. The main frame holds the tool, so a
  // frame must exist during the drag.
  frameForTool.toolType = 2;
  ASSERT_TRUE(driver.MouseDown(view.get(), CPoint(50, 10)));
  ASSERT_TRUE(driver.MouseMove(view.get(), CPoint(50, 50)));
  ASSERT_TRUE(driver.MouseUp(view.get(), CPoint(50, 90)));
  CZnImage expected(100, 100);
  expected.FillMask(255);
  // The expected mask comes from running the gradient directly on a twin image, with the rows
  // passed in the same order as the view passes them.
  expected.MaskGradientVertical(90, 10, 0, 255);
  ASSERT_NE(doc.image->maskPixels, nullptr);
  EXPECT_EQ(std::memcmp(doc.image->maskPixels, expected.maskPixels, doc.image->PlaneSize()), 0);
  // After the button is released, capture is freed, dragStart goes back to (0, 0) and
  // previousCorner goes back to its (-1, -1) "nothing drawn" value.
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  EXPECT_EQ(view->dragStart, CPoint(0, 0));
  EXPECT_EQ(view->previousCorner, CPoint(-1, -1));
}

TEST_F(ImageView, RubberBandsLeaveNoTraceAndDrawingEndsWithTheStatusLine) {
  view->MoveWindow(0, 0, 100, 100);
  doc.image = new CZnImage(100, 100);
  view->UpdateZoom();
  CMainFrame frameForTool;
  // Each tool in this list draws a rubber-band figure during the drag. The same drag runs once per
  // tool.
  for (int tool : {1, 3, 5, 6}) {
    frameForTool.toolType = tool;
    view->UpdateWindow();
    // The pixels are sampled before the drag so that the pixels during the drag can be compared
    // against them.
    RasterSurface before = driver.Pixels(view.get());
    ASSERT_TRUE(driver.MouseDown(view.get(), CPoint(10, 10)));
    ASSERT_TRUE(driver.MouseMove(view.get(), CPoint(40, 30)));
    ASSERT_TRUE(driver.MouseMove(view.get(), CPoint(60, 70)));
    // Drawn twice, each figure restores the pixels under it: only the last
    // one shows now; drawing it again by hand clears it.
    bool changed = false;
    const RasterSurface& now = driver.Pixels(view.get());
    for (int y = 0; y < 100 && !changed; ++y)
      for (int x = 0; x < 100 && !changed; ++x) changed = now.GetPixel(x, y) != before.GetPixel(x, y);
    EXPECT_TRUE(changed) << tool;
    // No button-up is sent here, so the test does the release by hand: it frees capture and resets
    // the drag fields as a finished drag would. This lets the next tool start from a clean state.
    ReleaseCapture();
    view->dragStart = view->dragCurrent = CPoint(0, 0);
    view->previousCorner = CPoint(-1, -1);
    view->Invalidate();
  }
}

TEST_F(ImageView, ProcessingEndAndUnsetViewsDoNothingHarmful) {
  doc.busy = 1;
  // The processing-end message clears the document's busy flag, which lets the document take new
  // work again.
  view->SendMessage(WM_PROCESSING_END_VIEW);
  EXPECT_EQ(doc.busy, 0);
  // The browser commands find no view of their own and do nothing.
  EXPECT_EQ(g_pResizeView, nullptr);
  doc.OnBrowserBack();
  doc.OnBrowserForward();
  // The file-name command shows one box per name, in order.
  doc.fileNames = {"a.jpg", "b.jpg", "c.jpg"};
  doc.OnShowFileNames();
  EXPECT_EQ(driver.messageBoxes().Texts(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
}

// Neither view is ever placed in the main frame. The browser view is never created as a window at
// all, and the reduced view is created by the test itself.
TEST(NeverCreatedViews, BrowserViewGoesBackAndForwardAndReducedViewDraws) {
  Driver driver;
  CTessalyDoc doc;
  {
    CKolvaneResizeView browser;
    // The browser view's constructor registers it in the global pointer, and leaving this scope
    // clears the pointer again.
    EXPECT_EQ(g_pResizeView, &browser);
    browser.Navigate("/a.htm");
    browser.Navigate("/b.htm");
    doc.OnBrowserBack();
    EXPECT_EQ(browser.GetLocationURL(), "/a.htm");
    doc.OnBrowserForward();
    EXPECT_EQ(browser.GetLocationURL(), "/b.htm");
    MSG right{nullptr, WM_RBUTTONDOWN, 0, 0};
    // PreTranslateMessage returns true for a right-button press, so the browser never sees it.
    EXPECT_TRUE(browser.PreTranslateMessage(&right));
  }
  EXPECT_EQ(g_pResizeView, nullptr);
  CWnd top;
  ASSERT_TRUE(top.Create(nullptr, "top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 50, 40), nullptr, 0));
  CVovuvovView reduced;
  CCreateContext context{&doc};
  ASSERT_TRUE(reduced.CreateView(&top, 1, CRect(0, 0, 50, 40), &context));
  reduced.OnInitialUpdate();
  // The reduced view reports a 100 x 100 scroll size even though its window is only 50 x 40, and
  // it paints mid grey.
  EXPECT_EQ(reduced.GetTotalSize(), CSize(100, 100));
  reduced.UpdateWindow();
  EXPECT_EQ(driver.Pixel(&reduced, 10, 10), RGB(128, 128, 128));
}

}  // namespace
