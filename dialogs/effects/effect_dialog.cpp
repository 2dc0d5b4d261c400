/*
 * Implements the shared frame of the effect dialogs. It draws the scaled picture into the overview
 * static with a red outline of the preview region. It then draws that region, or the whole scaled
 * picture, and passes a source memory DC and the visible target DC to the subclass's RunPreview
 * whenever PreviewCondition holds. The region origin previewX/previewY is in picture pixels, and
 * the overview maps previewY upward from the picture's bottom edge. Mouse drags or clicks move the
 * origin, depending on options_.region. Repaints are requested by invalidating one client pixel,
 * and the binding helpers connect slider echoes, slider releases and button clicks to that
 * request.
 */
#include "dialogs/effects/effect_dialog.h"

#include <exception>

#include "document/tessaly_doc.h"
#include "image/zn_image.h"
#include "platform/base/profile.h"
#include "platform/ui/common_dialogs.h"

namespace {

// Truncates toward zero: -0.5 gives 0, and 1.9 gives 1.
int Trunc(double value) { return static_cast<int>(value); }

// The windows a preview disables, given back in the same order on every way
// out, and the wait cursor with them. A window that was already disabled is
// left alone, so the preview never enables what the dialog had disabled.
class PreviewBusy {
 public:
  // The wait cursor comes first, then the listed controls, then the whole dialog.
  PreviewBusy(CEffectDialog& dialog, const EffectFrameOptions& options) {
    if (options.waitCursor) {
      BeginWaitCursor();
      waitCursor_ = true;
    }
    for (int id : options.disableDuringPreview) Disable(dialog.GetDlgItem(id));
    if (options.disableDialog) Disable(&dialog);
  }
  ~PreviewBusy() {
    // Re-enables exactly the windows Disable recorded, in the order they were disabled.
    for (HWND h : disabled_)
      if (CWnd* w = CWnd::FromHandle(h)) w->EnableWindow(TRUE);
    if (waitCursor_) EndWaitCursor();
  }
  PreviewBusy(const PreviewBusy&) = delete;
  PreviewBusy& operator=(const PreviewBusy&) = delete;

 private:
  void Disable(CWnd* wnd) {
    // Missing, windowless or already disabled windows are skipped and not recorded.
    if (!wnd || !wnd->m_hWnd || !wnd->IsWindowEnabled()) return;
    wnd->EnableWindow(FALSE);
    disabled_.push_back(wnd->m_hWnd);
  }
  std::vector<HWND> disabled_;
  bool waitCursor_ = false;
};

}  // namespace

CEffectDialog::CEffectDialog(const lumareth::ui::DialogTemplate& dialogTemplate, EffectFrameOptions options,
                             CWnd* pParent)
    : CDialog(dialogTemplate, pParent), options_(std::move(options)) {
  // The handler is registered only when a preview check is configured.
  if (options_.previewCheckId) OnCommandId(options_.previewCheckId, BN_CLICKED, &CEffectDialog::OnPreviewCheckClicked);
}

// ---- Arithmetic -----------------------------------------------------------------------------
float CEffectDialog::OverviewScale(int aw, int ah, int W, int H) {
  // An empty picture gives a scale of 0, for which OriginFromOverviewPoint returns (0, 0).
  if (W <= 0 || H <= 0) return 0.0f;
  const double sx = static_cast<double>(aw) / W;
  const double sy = static_cast<double>(ah) / H;
  // The smaller ratio keeps the whole picture inside the area: a 200 x 150 area and a 400 x 600
  // picture give min(0.5, 0.25) = 0.25.
  return static_cast<float>(sx < sy ? sx : sy);
}

CRect CEffectDialog::RedFrameRect(int previewX, int previewY, int pw, int ph, float s, int W, int H) {
  const double scale = s;
  // The outline sits one pixel inside the region. With previewX 100, pw 80 and s 0.25: left is 26
  // and right is 44. With H 600, previewY 0 and ph 60: bottom is 149 and top is 135.
  const int left = Trunc(previewX * scale + 1);
  const int right = Trunc((static_cast<double>(previewX) + pw) * scale - 1);
  const int bottom = Trunc((static_cast<double>(H) - previewY) * scale - 1);
  const int top = Trunc(bottom - ph * scale + 1);
  CRect frame(left, top, right, bottom);
  CRect result;
  // The outline is clipped to the scaled picture.
  result.IntersectRect(frame, CRect(0, 0, Trunc(W * scale), Trunc(H * scale)));
  return result;
}

CRect CEffectDialog::PreviewRegion(int previewX, int previewY, int pw, int ph, int W, int H) {
  CRect region;
  // Clipping to the picture can make the width and height passed to the preview smaller than the
  // frame.
  region.IntersectRect(CRect(previewX, previewY, previewX + pw, previewY + ph), CRect(0, 0, W, H));
  return region;
}

CPoint CEffectDialog::OriginFromOverviewPoint(int x, int y, float s, int pw, int ph, int W, int H) {
  if (!(s > 0.0f)) return CPoint(0, 0);
  const double scale = s;
  // The inverse of RedFrameRect's mapping. With s 0.25: x 30 gives 120, and y 20 with H 600 gives
  // 520, which a ph of 60 then pulls back to 540.
  int px = Trunc(x / scale);
  int py = H - Trunc(y / scale);
  if (px + pw > W) px = W - pw;
  if (py + ph > H) py = H - ph;
  // Last, so that a picture smaller than the frame keeps the origin at 0.
  if (px < 0) px = 0;
  if (py < 0) py = 0;
  return CPoint(px, py);
}

// ---- Queries --------------------------------------------------------------------------------
CZnImage* CEffectDialog::Image() { return g_pDoc ? g_pDoc->image : nullptr; }

// The preview uses its window rectangle, while the overview uses its client rectangle.
CSize CEffectDialog::PreviewFrameSize() const {
  CWnd* preview = GetDlgItem(options_.previewId);
  if (!preview) return CSize(0, 0);
  CRect r;
  preview->GetWindowRect(&r);
  return CSize(r.Width(), r.Height());
}

CSize CEffectDialog::OverviewFrameSize() const {
  CWnd* overview = GetDlgItem(options_.overviewId);
  if (!overview) return CSize(0, 0);
  CRect r;
  overview->GetClientRect(&r);
  return CSize(r.Width(), r.Height());
}

int CEffectDialog::SliderPos(int sliderId) const {
  CWnd* slider = GetDlgItem(sliderId);
  // A missing slider reads as 0.
  return slider ? static_cast<int>(slider->SendMessage(TBM_GETPOS)) : 0;
}

void CEffectDialog::SetSlider(int sliderId, int low, int high, int pos) {
  // The range is set before the position, so the position is placed within the new range.
  if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(sliderId))) {
    slider->SetRange(low, high, TRUE);
    slider->SetPos(pos);
  }
}

void CEffectDialog::PaintSwatch(int swatchId, COLORREF color) {
  CWnd* swatch = GetDlgItem(swatchId);
  if (!swatch) return;
  CRect r;
  swatch->GetWindowRect(&r);
  if (CDC* dc = swatch->GetDC()) {
    // A one-pixel edge of the swatch is left unpainted.
    dc->FillSolidRect(1, 1, r.Width() - 2, r.Height() - 2, color);
    swatch->ReleaseDC(dc);
  }
}

bool CEffectDialog::IsChecked(int buttonId) const {
  CWnd* button = GetDlgItem(buttonId);
  // Any non-zero check state counts as checked.
  return button && button->SendMessage(BM_GETCHECK) != 0;
}

CProgressCtrl* CEffectDialog::PreviewProgress() {
  // An id of 0 means the dialog has no progress bar.
  if (!options_.progressId) return nullptr;
  return static_cast<CProgressCtrl*>(GetDlgItem(options_.progressId));
}

CRect CEffectDialog::OverviewRectInClient() const {
  CWnd* overview = GetDlgItem(options_.overviewId);
  if (!overview) return CRect();
  CRect r;
  overview->GetWindowRect(&r);
  // The rectangle is in client coordinates, like the mouse points it is tested against.
  ScreenToClient(&r);
  return r;
}

// ---- Binding --------------------------------------------------------------------------------
void CEffectDialog::BindSliderEcho(int sliderId, int editId, std::function<std::string(int)> format) {
  // Each binding is appended; OnCustomDrawEcho serves every binding whose slider sent the
  // notification.
  echoes_.push_back({sliderId, editId, std::move(format)});
  OnNotifyId(static_cast<UINT>(sliderId), NM_CUSTOMDRAW, &CEffectDialog::OnCustomDrawEcho);
}

void CEffectDialog::BindReleaseRepaint(std::initializer_list<int> sliderIds) {
  for (int id : sliderIds) OnNotifyId(static_cast<UINT>(id), NM_RELEASEDCAPTURE, &CEffectDialog::OnSliderReleased);
}

void CEffectDialog::BindClickRepaint(std::initializer_list<int> buttonIds) {
  for (int id : buttonIds) OnCommandId(static_cast<UINT>(id), BN_CLICKED, &CEffectDialog::OnRadioClicked);
}

void CEffectDialog::OnCustomDrawEcho(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  for (const Echo& echo : echoes_) {
    if (static_cast<int>(pNMHDR->idFrom) != echo.sliderId) continue;
    const int pos = SliderPos(echo.sliderId);
    // Without a format, the echo is the position in decimal.
    SetDlgItemText(echo.editId, echo.format ? echo.format(pos) : std::to_string(pos));
  }
}

// ---- Handlers -------------------------------------------------------------------------------
BOOL CEffectDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The region starts at the picture origin every time the dialog opens.
  previewX = 0;
  previewY = 0;
  return TRUE;
}

void CEffectDialog::RequestRepaint() {
  // Any invalidation brings a WM_PAINT, and OnPaint redraws both frames through their own DCs,
  // whatever the invalid area is.
  CRect corner(0, 0, 1, 1);
  InvalidateRect(&corner, TRUE);
}

void CEffectDialog::OnSliderReleased(NMHDR*, LRESULT* pResult) {
  RequestRepaint();
  *pResult = 0;
}

void CEffectDialog::OnRadioClicked() { RequestRepaint(); }

void CEffectDialog::ResetPreviewCheck() {
  if (CWnd* check = GetDlgItem(options_.previewCheckId)) check->SendMessage(BM_SETCHECK, BST_UNCHECKED);
  if (CProgressCtrl* progress = PreviewProgress()) progress->ShowWindow(SW_HIDE);
}

void CEffectDialog::OnPreviewCheckClicked() {
  CProgressCtrl* progress = PreviewProgress();
  if (!progress) return;
  if (IsChecked(options_.previewCheckId)) {
    // The range is set to the frame height here; ComputePreview sets it to the region's height
    // once it runs.
    progress->SetRange32(0, PreviewFrameSize().cy);
    progress->SetPos(0);
    progress->ShowWindow(SW_SHOW);
  } else {
    progress->ShowWindow(SW_HIDE);
  }
}

COLORREF CEffectDialog::StoredColor(const char* entry, COLORREF defaultColor) {
  // Like every value read from the profile, brought into its range.
  return static_cast<COLORREF>(
      GetProfileIntClamped("color", entry, static_cast<int>(defaultColor & 0xFFFFFF), 0, 0xFFFFFF));
}

bool CEffectDialog::ChooseProfileColor(const char* entry, COLORREF defaultColor, COLORREF& color) {
  color = StoredColor(entry, defaultColor);
  CColorDialog dialog(color, CC_FULLOPEN);
  if (dialog.DoModal() != IDOK) return false;
  // Masked to 24 bits before it is stored and returned.
  color = dialog.GetColor() & 0xFFFFFF;
  WriteProfileInt("color", entry, static_cast<int>(color));
  RequestRepaint();
  return true;
}

bool CEffectDialog::PreviewCondition() {
  if (options_.previewCheckId && !IsChecked(options_.previewCheckId)) return false;
  // While the dialog holds the capture (a drag is under way), no preview is computed, so dragging
  // only moves the outline.
  return CWnd::GetCapture() != this;
}

void CEffectDialog::OnLButtonDown(UINT, CPoint point) {
  if (options_.region != EffectFrameOptions::Region::Drag) {
    Default();
    return;
  }
  // A drag can only start inside the overview.
  if (!OverviewRectInClient().PtInRect(point)) return;
  SetCapture();
  Default();
}

void CEffectDialog::OnMouseMove(UINT, CPoint point) {
  // During a drag the region follows the mouse and repaints on every move.
  if (options_.region == EffectFrameOptions::Region::Drag && CWnd::GetCapture() == this) {
    MoveRegionTo(point);
    RequestRepaint();
  }
  Default();
}

void CEffectDialog::OnLButtonUp(UINT, CPoint point) {
  switch (options_.region) {
    case EffectFrameOptions::Region::Drag:
      if (CWnd::GetCapture() == this) {
        ReleaseCapture();
        MoveRegionTo(point);
        RequestRepaint();
      }
      break;
    case EffectFrameOptions::Region::ClickMove: {
      const CRect overview = OverviewRectInClient();
      // A click outside the overview returns without calling Default.
      if (!overview.PtInRect(point)) return;
      const int oldX = previewX;
      const int oldY = previewY;
      MoveRegionTo(point);
      // Only a changed origin invalidates, and only the preview and overview rectangles.
      if (previewX != oldX || previewY != oldY) {
        CWnd* preview = GetDlgItem(options_.previewId);
        if (preview) {
          CRect r;
          preview->GetWindowRect(&r);
          ScreenToClient(&r);
          InvalidateRect(&r, TRUE);
        }
        CRect o = overview;
        InvalidateRect(&o, TRUE);
      }
      break;
    }
    case EffectFrameOptions::Region::WholeImage:
      break;
  }
  Default();
}

void CEffectDialog::MoveRegionTo(CPoint point) {
  CZnImage* image = Image();
  CWnd* overview = GetDlgItem(options_.overviewId);
  if (!image || !overview) return;
  CRect window;
  overview->GetWindowRect(&window);
  const float s = OverviewScale(window.Width(), window.Height(), image->width, image->height);
  const CRect a = OverviewRectInClient();
  const CSize frame = PreviewFrameSize();
  // The point is made relative to the overview's top-left corner.
  const CPoint origin = OriginFromOverviewPoint(point.x - a.left, point.y - a.top, s, frame.cx, frame.cy,
                                                image->width, image->height);
  previewX = origin.x;
  previewY = origin.y;
}

// ---- Painting -------------------------------------------------------------------------------
void CEffectDialog::OnPaint() {
  CPaintDC dc(this);
  CZnImage* image = Image();
  // Without a picture nothing is painted, PaintBeforeFrames included.
  if (!image || image->width <= 0 || image->height <= 0) return;
  PaintBeforeFrames();
  if (options_.region == EffectFrameOptions::Region::WholeImage)
    PaintWholeImagePreview();
  else
    PaintRegionPreview();
}

void CEffectDialog::PaintRegionPreview() {
  CZnImage* image = Image();
  CWnd* overview = GetDlgItem(options_.overviewId);
  CWnd* preview = GetDlgItem(options_.previewId);
  if (!overview || !preview) return;
  const int W = image->width;
  const int H = image->height;

  // The whole picture with the red outline of the region.
  const CSize area = OverviewFrameSize();
  const float s = OverviewScale(area.cx, area.cy, W, H);
  const CSize frame = PreviewFrameSize();
  if (CDC* odc = overview->GetDC()) {
    image->Draw(odc, s);
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* old = odc->SelectObject(&red);
    const CRect f = RedFrameRect(previewX, previewY, frame.cx, frame.cy, s, W, H);
    odc->MoveTo(f.left, f.top);
    odc->LineTo(f.left, f.bottom);
    odc->LineTo(f.right, f.bottom);
    odc->LineTo(f.right, f.top);
    odc->LineTo(f.left, f.top);
    odc->SelectObject(old);
    overview->ReleaseDC(odc);
  }

  // The region, unprocessed, into a bitmap (the preview's source) and into
  // the preview frame; then the preview over it.
  CDC* pdc = preview->GetDC();
  if (!pdc) return;
  CDC memory;
  memory.CreateCompatibleDC(pdc);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pdc, frame.cx, frame.cy);
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  // The black fill keeps the part of the bitmap outside the picture black.
  memory.FillSolidRect(0, 0, frame.cx, frame.cy, RGB(0, 0, 0));
  const CRect region = PreviewRegion(previewX, previewY, frame.cx, frame.cy, W, H);
  image->DrawPart(&memory, region);
  image->DrawPart(pdc, region);
  // The preview is given the clipped region's size, not the frame's size.
  if (PreviewCondition()) ComputePreview(&memory, pdc, region.Width(), region.Height());
  memory.SelectObject(oldBitmap);
  preview->ReleaseDC(pdc);
}

void CEffectDialog::PaintWholeImagePreview() {
  CZnImage* image = Image();
  CWnd* overview = GetDlgItem(options_.overviewId);
  if (!overview) return;
  const CSize area = OverviewFrameSize();
  const float s = OverviewScale(area.cx, area.cy, image->width, image->height);
  CDC* odc = overview->GetDC();
  if (!odc) return;
  image->Draw(odc, s);
  CDC memory;
  memory.CreateCompatibleDC(odc);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(odc, area.cx, area.cy);
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  memory.FillSolidRect(0, 0, area.cx, area.cy, RGB(0, 0, 0));
  image->Draw(&memory, s);
  // For the whole picture, the source bitmap is as large as the overview's client area.
  if (PreviewCondition()) ComputePreview(&memory, odc, area.cx, area.cy);
  memory.SelectObject(oldBitmap);
  overview->ReleaseDC(odc);
}

void CEffectDialog::ComputePreview(CDC* source, CDC* target, int w, int h) {
  // The busy guard restores the disabled windows and the cursor on every way out, the caught
  // exception included.
  PreviewBusy busy(*this, options_);
  if (CProgressCtrl* progress = PreviewProgress()) {
    // The progress bar counts the h rows of this preview.
    progress->SetRange32(0, h);
    progress->SetPos(0);
  }
  try {
    RunPreview(source, target, w, h);
  } catch (const std::exception&) {
    // A preview that cannot be computed (no memory for its buffers) leaves
    // the region as drawn; the dialog goes on.
  }
}
