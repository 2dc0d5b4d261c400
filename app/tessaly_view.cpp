/*
 * Implements three views: the image editor's scroll view, an HTML view that swallows right-button
 * clicks, and a scroll view that paints the document's reduced image. The image view draws one of
 * four layers of the document's image at a zoom that is either fitted to the client area or 1.0.
 * It keeps the scroll sizes, the saved fit setting and the menu check marks in step with that
 * zoom. Mouse drags are converted to image coordinates and drawn as XOR rubber bands while the
 * button is held. On release the drag becomes a mask gradient or mask region, chosen by the main
 * frame's current tool. Each view sets its global pointer when constructed and clears it when
 * destroyed, and each paint ends with EndViewDrawing.
 */
#include "app/tessaly_view.h"

#include <algorithm>
#include <cmath>

#include "app/main_frame.h"
#include "document/tessaly_doc.h"
#include "platform/base/pause.h"
#include "platform/base/profile.h"
#include "platform/gdi/region.h"
#include "res/resource.h"

// Each of these is set by its view's constructor and cleared by its destructor only while it still
// points at that view, so a later view of the same kind is not cleared by an earlier one's
// destruction.
CTessalyView* g_pView = nullptr;
CKolvaneResizeView* g_pResizeView = nullptr;
CVovuvovView* g_pThumbnailView = nullptr;

namespace {
// The background both scroll views fill before drawing, so any area outside the picture stays
// grey.
constexpr COLORREF kGrey = RGB(128, 128, 128);

// A rectangle from two corners in either order.
CRect Corners(CPoint a, CPoint b) {
  CRect r(a.x, a.y, b.x, b.y);
  // Swaps coordinates so left <= right and top <= bottom; for example, (10, 50) and (5, 20) give
  // left 5, top 20, right 10, bottom 50, whichever way the drag went.
  r.NormalizeRect();
  return r;
}
}  // namespace

void EndViewDrawing() {
  // Without a main frame there is no progress bar or status line to reset, so the call does
  // nothing.
  if (!g_pMainFrame) return;
  g_pMainFrame->HideProgress();
  g_pMainFrame->SetProgressPos(0);
  g_pMainFrame->SetProgressText("");
  g_pMainFrame->UpdateStatusLine();
}

// ---- Image view --------------------------------------------------------------------
CTessalyView::CTessalyView() {
  processingDlg = std::make_unique<CProcessingDlg>(CProcessingDlg::ForView{}, this);
  // Any stored value other than "TRUE" selects actual size; a missing entry falls back to "TRUE",
  // so fit mode is the default. SaveFitSetting writes the same key back.
  fitToWindow = GetProfileString("view", "sFit", "TRUE") == "TRUE" ? 1 : 0;
  g_pView = this;

  OnMessage(WM_PROCESSING_END_VIEW, &CTessalyView::OnProcessingEnd);
  OnCommandId(ID_VIEW_COMPOSITE, &CTessalyView::OnViewComposite);
  OnCommandId(ID_VIEW_BASE, &CTessalyView::OnViewBase);
  OnCommandId(ID_VIEW_OVER, &CTessalyView::OnViewOver);
  OnCommandId(ID_VIEW_MASK, &CTessalyView::OnViewMask);
  OnUpdateCommandUI(ID_VIEW_COMPOSITE, &CTessalyView::OnUpdateViewComposite);
  OnUpdateCommandUI(ID_VIEW_MASK, &CTessalyView::OnUpdateViewMask);
  OnUpdateCommandUI(ID_VIEW_OVER, &CTessalyView::OnUpdateViewOver);
  OnUpdateCommandUI(ID_VIEW_BASE, &CTessalyView::OnUpdateViewBase);
  OnCommandId(ID_ZOOM_FIT, &CTessalyView::OnZoomFit);
  OnCommandId(ID_ZOOM_ACTUAL, &CTessalyView::OnZoomActual);
  OnUpdateCommandUI(ID_ZOOM_FIT, &CTessalyView::OnUpdateZoomFit);
  OnUpdateCommandUI(ID_ZOOM_ACTUAL, &CTessalyView::OnUpdateZoomActual);
  // These command ids go to the empty handler; only the first two also get the empty update
  // handler below.
  for (UINT id : {32816u, 32845u, 32847u, 32848u, 32852u, 32882u, 32883u}) OnCommandId(id, &CTessalyView::OnNothing);
  OnUpdateCommandUI(32816, &CTessalyView::OnUpdateNothing);
  OnUpdateCommandUI(32845, &CTessalyView::OnUpdateNothing);
}

CTessalyView::~CTessalyView() {
  processingDlg.reset();
  // The dialog is released first, and the global pointer is cleared only if no other view has
  // taken it over.
  if (g_pView == this) g_pView = nullptr;
}

CTessalyDoc* CTessalyView::Doc() const {
  // Falls back to the global document when the view has no document or one of another type;
  // dynamic_cast yields null in both cases.
  if (auto* doc = dynamic_cast<CTessalyDoc*>(m_pDocument)) return doc;
  return g_pDoc;
}

CZnImage* CTessalyView::Image() const {
  CTessalyDoc* doc = Doc();
  return doc ? doc->image : nullptr;
}

int CTessalyView::Tool() const { return g_pMainFrame ? g_pMainFrame->toolType : 0; }

void CTessalyView::OnInitialUpdate() {
  CScrollView::OnInitialUpdate();
  SetScrollSizes(MM_TEXT, CSize(10, 10));
  zoom = 1.0f;
}

void CTessalyView::OnDraw(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  CPoint scroll = GetScrollPosition();
  // Offsetting by the scroll position turns the client rectangle into the logical area now on
  // screen, so the grey fill covers exactly what is visible.
  client.OffsetRect(scroll.x, scroll.y);
  pDC->FillSolidRect(&client, kGrey);
  // Modes 1 to 3 draw a single layer only when that layer's pixels exist; any other mode value
  // draws nothing over the grey.
  if (CZnImage* image = Image()) {
    switch (displayMode) {
      case 1:
        if (image->basePixels) image->DrawBase(pDC, zoom);
        break;
      case 2:
        if (image->overPixels) image->DrawOver(pDC, zoom);
        break;
      case 3:
        if (image->maskPixels) image->DrawMask(pDC, zoom);
        break;
      case 4:
        // In fit mode the composed image is scaled by the zoom; at actual size only the part
        // inside the visible area is drawn.
        if (fitToWindow)
          image->Draw(pDC, zoom);
        else
          image->DrawClipped(pDC, client);
        break;
      default:
        break;
    }
  }
  EndViewDrawing();
}

void CTessalyView::OnSize(UINT nType, int cx, int cy) {
  CScrollView::OnSize(nType, cx, cy);
  // Without an image, zoom and scroll sizes are left as they are.
  if (!Image()) return;
  Sleep(100);
  UpdateZoom();
  UpdateScrollSizes();
}

LRESULT CTessalyView::OnProcessingEnd(WPARAM, LPARAM) {
  // Ends the busy state of the document, and hides the processing dialog only if its window has
  // been created.
  if (CTessalyDoc* doc = Doc()) doc->busy = 0;
  if (processingDlg->m_hWnd) processingDlg->ShowWindow(SW_HIDE);
  return 0;
}

void CTessalyView::OnViewComposite() {
  displayMode = 4;
  if (Image()) {
    CRect r = GetVisibleImageRect();
    InvalidateRect(&r);
  }
  Invalidate();
}

void CTessalyView::OnViewBase() {
  displayMode = 1;
  if (Image()) {
    CRect r = GetVisibleImageRect();
    InvalidateRect(&r);
  }
}

void CTessalyView::OnViewOver() {
  displayMode = 2;
  if (Image()) {
    CRect r = GetVisibleImageRect();
    InvalidateRect(&r);
  }
}

void CTessalyView::OnViewMask() {
  displayMode = 3;
  if (Image()) {
    CRect r = GetVisibleImageRect();
    InvalidateRect(&r);
  }
}

namespace {
void UpdateMode(CCmdUI* ui, CTessalyDoc* doc, int displayMode, int mode) {
  ui->SetCheck(displayMode == mode ? 1 : 0);
  // Each layer item is checked when it is the current display mode, and is enabled only when a
  // document exists and its compositeMode is nonzero.
  ui->Enable(doc && doc->compositeMode);
}
}  // namespace

void CTessalyView::OnUpdateViewComposite(CCmdUI* pCmdUI) { UpdateMode(pCmdUI, Doc(), displayMode, 4); }
void CTessalyView::OnUpdateViewMask(CCmdUI* pCmdUI) { UpdateMode(pCmdUI, Doc(), displayMode, 3); }
void CTessalyView::OnUpdateViewOver(CCmdUI* pCmdUI) { UpdateMode(pCmdUI, Doc(), displayMode, 2); }
void CTessalyView::OnUpdateViewBase(CCmdUI* pCmdUI) { UpdateMode(pCmdUI, Doc(), displayMode, 1); }

void CTessalyView::OnZoomFit() {
  // Already in fit mode: returns early, so there is no recomputation, repaint or profile write.
  if (fitToWindow) return;
  fitToWindow = 1;
  UpdateZoom();
  UpdateScrollSizes();
  Invalidate();
  SaveFitSetting();
}

void CTessalyView::OnZoomActual() {
  if (!fitToWindow) return;
  fitToWindow = 0;
  UpdateZoom();
  UpdateScrollSizes();
  Invalidate();
  SaveFitSetting();
}

void CTessalyView::OnUpdateZoomFit(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(fitToWindow ? 1 : 0);
  pCmdUI->Enable(Image() != nullptr);
}

void CTessalyView::OnUpdateZoomActual(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(fitToWindow ? 0 : 1);
  pCmdUI->Enable(Image() != nullptr);
}

void CTessalyView::UpdateZoom() {
  CZnImage* image = Image();
  // Actual-size mode, a missing image or an image with no size all give zoom 1.0, which also keeps
  // the divisions below away from zero.
  if (!fitToWindow || !image || image->width <= 0 || image->height <= 0) {
    zoom = 1.0f;
    return;
  }
  CRect client;
  GetClientRect(&client);
  double byWidth = static_cast<double>(client.Width()) / image->width;
  double byHeight = static_cast<double>(client.Height()) / image->height;
  // The smaller ratio keeps the whole picture inside the client area; a 1600×1000 image in an
  // 800×600 view gives 0.5 by width and 0.6 by height, so zoom is 0.5.
  zoom = static_cast<float>(byHeight < byWidth ? byHeight : byWidth);
}

CRect CTessalyView::GetVisibleImageRect() {
  CRect client;
  GetClientRect(&client);
  CZnImage* image = Image();
  if (!image) return CRect();
  // The picture's extent at the current zoom from the client origin, clipped to the client area; a
  // 1000×800 image at 0.5 in a 640×480 view gives 500×400.
  CRect r(0, 0, static_cast<int>(image->width * static_cast<double>(zoom)),
          static_cast<int>(image->height * static_cast<double>(zoom)));
  CRect visible;
  visible.IntersectRect(r, client);
  return visible;
}

void CTessalyView::UpdateScrollSizes() {
  CZnImage* image = Image();
  // Fit mode and no image both switch scrolling off with a zero size; actual size scrolls over the
  // image's width and height less one.
  if (fitToWindow || !image)
    SetScrollSizes(MM_TEXT, CSize(0, 0));
  else
    SetScrollSizes(MM_TEXT, CSize(image->width - 1, image->height - 1));
}

void CTessalyView::SaveFitSetting() { WriteProfileString("view", "sFit", fitToWindow ? "TRUE" : "FALSE"); }

bool CTessalyView::ToImage(CPoint point, CPoint& image) const {
  // Also rejects a NaN zoom, since the comparison is false for it.
  if (!(zoom > 0.0f)) return false;
  double x = point.x / static_cast<double>(zoom);
  double y = point.y / static_cast<double>(zoom);
  // Keeps the truncation to int within range when the zoom is very small.
  if (std::fabs(x) > 1e9 || std::fabs(y) > 1e9) return false;
  CPoint scroll = GetScrollPosition();
  image = CPoint(static_cast<int>(x) + scroll.x, static_cast<int>(y) + scroll.y);
  return true;
}

// Multiplies image coordinates by the zoom, truncates, then subtracts the scroll position;
// DrawRubberBand uses it to place the band on the client DC.
CPoint CTessalyView::ToView(CPoint image) const {
  CPoint scroll = GetScrollPosition();
  return CPoint(static_cast<int>(image.x * static_cast<double>(zoom)) - scroll.x,
                static_cast<int>(image.y * static_cast<double>(zoom)) - scroll.y);
}

void CTessalyView::DrawRubberBand(CPoint from, CPoint to, int tool) {
  CClientDC dc(this);
  CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
  CPen* oldPen = dc.SelectObject(&pen);
  // With an XOR pen, drawing the same band a second time restores the pixels under it, which is
  // how OnMouseMove erases the previous band.
  int oldRop = dc.SetROP2(R2_XORPEN);
  CPoint a = ToView(from);
  CPoint b = ToView(to);
  switch (tool) {
    case 1:
      dc.MoveTo(a);
      // Tool 1 draws a horizontal band at the start's height and tool 2 a vertical one at the
      // start's x; tools 3, 4 and 7 draw the full line.
      dc.LineTo(b.x, a.y);
      break;
    case 2:
      dc.MoveTo(a);
      dc.LineTo(a.x, b.y);
      break;
    case 3:
    case 4:
    case 7:
      dc.MoveTo(a);
      dc.LineTo(b.x, b.y);
      break;
    case 5:
    case 8:
    case 6:
    case 9: {
      // A hollow brush, so rectangles and ellipses are outlines only; the previous brush is put
      // back afterwards.
      CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
      if (tool == 5 || tool == 8)
        dc.Rectangle(a.x, a.y, b.x, b.y);
      else
        dc.Ellipse(a.x, a.y, b.x, b.y);
      if (oldBrush) dc.SelectObject(oldBrush);
      break;
    }
    default:
      break;
  }
  dc.SetROP2(oldRop);
  dc.SelectObject(oldPen);
}

void CTessalyView::OnRButtonDown(UINT /*nFlags*/, CPoint point) {
  if (const lumareth::ui::Menu* menu = lumareth::ui::FindMenu(IDR_VIEW_CONTEXT); menu && !menu->items.empty()) {
    CPoint screen = point;
    ClientToScreen(&screen);
    // Pops up the first item of the view's context menu at the click's screen position, and only
    // when the menu exists and has items.
    lumareth::ui::TrackPopupMenu(menu->items.front(), screen, AfxGetMainWnd());
  }
  Default();
}

void CTessalyView::OnLButtonDown(UINT /*nFlags*/, CPoint point) {
  // The drag begins only when an image exists and the point converts; ToImage writes dragStart
  // only on success.
  if (Image() && ToImage(point, dragStart)) SetCapture();
  Default();
}

void CTessalyView::OnMouseMove(UINT /*nFlags*/, CPoint point) {
  if (Image()) {
    int tool = Tool();
    bool capturing = GetCapture() == this;
    bool line = tool == 1 || tool == 2 || tool == 3 || tool == 4 || tool == 7;
    // A point of (0, 0) in dragCurrent means no band has been drawn since the last release, so
    // there is nothing to erase.
    if (capturing && line && dragCurrent != CPoint(0, 0)) DrawRubberBand(dragStart, dragCurrent, tool);
    CPoint now;
    if (ToImage(point, now)) {
      dragCurrent = now;
      if (capturing) {
        if (line) {
          DrawRubberBand(dragStart, dragCurrent, tool);
        } else if (tool == 5 || tool == 6 || tool == 8 || tool == 9) {
          // previousCorner is (-1, -1) until the first shape band is drawn; after that, the old
          // outline is XORed away before the new one is drawn.
          if (previousCorner != CPoint(-1, -1)) DrawRubberBand(dragStart, previousCorner, tool);
          DrawRubberBand(dragStart, dragCurrent, tool);
          previousCorner = dragCurrent;
        }
      }
    }
  }
  Default();
}

void CTessalyView::OnLButtonUp(UINT /*nFlags*/, CPoint point) {
  CZnImage* image = Image();
  if (GetCapture() == this && image && ToImage(point, dragEnd)) {
    const int h = image->height;
    CRgn region;
    switch (Tool()) {
      case 1: image->MaskGradientHorizontal(dragStart.x, dragEnd.x, 0, 255); break;
      // Mask gradients take y as the image height minus the top-down y from ToImage; with h 4000,
      // a drag start at y 100 is passed as 3900.
      case 2: image->MaskGradientVertical(h - dragStart.y, h - dragEnd.y, 0, 255); break;
      case 3: image->MaskGradientLine(dragStart.x, h - dragStart.y, dragEnd.x, h - dragEnd.y, 0, 255); break;
      case 4: image->MaskGradientRadial(dragStart.x, h - dragStart.y, dragEnd.x, h - dragEnd.y, 0, 255); break;
      case 5:
      case 6:
      case 8:
      case 9: {
        // A rectangle (5, 8) or an ellipse (6, 9), cut out of a new mask
        // (5, 6) or added to the mask there is (8, 9).
        CRect r = Corners(dragStart, dragEnd);
        if (Tool() == 5 || Tool() == 8) {
          region.CreateRectRgn(r.left, r.top, r.right, r.bottom);
        } else {
          region.CreateEllipticRgn(r.left, r.top, r.right, r.bottom);
        }
        if (Tool() <= 6) {
          image->MaskFromRegion(&region);
        } else {
          image->AddMaskRegion(&region);
        }
        break;
      }
      case 7: image->AddMaskGradientRadial(dragStart.x, h - dragStart.y, dragEnd.x, h - dragEnd.y, 0, 255); break;
      default: break;
    }
    // Only the part of the picture on screen is repainted to show the changed mask.
    CRect visible = GetVisibleImageRect();
    InvalidateRect(&visible);
  }
  if (GetCapture() == this) ReleaseCapture();
  // Resetting to the sentinels lets the next drag start with nothing to erase.
  dragStart = dragCurrent = dragEnd = CPoint(0, 0);
  previousCorner = CPoint(-1, -1);
  Default();
}

// ---- Plain HTML view ----------------------------------------------------------------
CKolvaneResizeView::CKolvaneResizeView() { g_pResizeView = this; }
CKolvaneResizeView::~CKolvaneResizeView() {
  if (g_pResizeView == this) g_pResizeView = nullptr;
}

BOOL CKolvaneResizeView::PreTranslateMessage(MSG* pMsg) {
  // Right-button downs and double-clicks are reported as handled, so they never reach the HTML
  // control.
  if (pMsg && (pMsg->message == WM_RBUTTONDOWN || pMsg->message == WM_RBUTTONDBLCLK)) return TRUE;
  return CHtmlView::PreTranslateMessage(pMsg);
}

// ---- Reduced-image view -------------------------------------------------------------
CVovuvovView::CVovuvovView() { g_pThumbnailView = this; }
CVovuvovView::~CVovuvovView() {
  if (g_pThumbnailView == this) g_pThumbnailView = nullptr;
}

void CVovuvovView::OnInitialUpdate() {
  CScrollView::OnInitialUpdate();
  // A fixed scroll size, independent of the reduced image's dimensions.
  SetScrollSizes(MM_TEXT, CSize(100, 100));
}

void CVovuvovView::OnDraw(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  CPoint scroll = GetScrollPosition();
  client.OffsetRect(scroll.x, scroll.y);
  pDC->FillSolidRect(&client, kGrey);
  // Uses the same fallback to the global document as the image view, and draws only when the
  // document has a reduced image.
  CTessalyDoc* doc = dynamic_cast<CTessalyDoc*>(m_pDocument);
  if (!doc) doc = g_pDoc;
  if (doc && doc->reducedImage) doc->reducedImage->DrawClipped(pDC, client);
  EndViewDrawing();
}
