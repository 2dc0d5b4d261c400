/*
 * Runs the moving-spray dialog over the whole picture. OnInitDialog fills the direction list,
 * stretches the dialog to nearly the desktop, lines the controls up along the bottom and shrinks
 * the preview static to the scaled picture. Changes in the list and slider releases trigger
 * repaints. In the from-a-point direction a press inside the picture captures the mouse and moves
 * repaint; the release converts the client point into picture coordinates in centerX and centerY.
 * RunPreview scales the radius and centre by the picture's factor and calls Preview, which flips
 * rows to bottom-first, runs MovingSpray and flips them back.
 */
#include "dialogs/effects/moving_spray_dlg.h"

#include <vector>

#include "dialogs/effects/preview_routines.h"
#include "effects/sprays.h"
#include "image/zn_image.h"
#include "res/effect_templates_sprays.h"

using namespace lumareth::effects;

namespace {

// Indexed by the combo selection, which is cast straight to MoveDirection, so this order must
// match that enum; index 5 is kFromPoint.
const char* const kDirections[6] = {"右から左へ",     "左から右へ",     "上から下へ",
                                    "下から上へ",     "中心から周辺へ", "指定ポイントから周辺へ"};

// Places a child window, keeping its size, at (x, y) of the client area.
void MoveKeepingSize(CWnd* wnd, int x, int y) {
  if (!wnd) return;
  CRect r;
  wnd->GetWindowRect(&r);
  wnd->MoveWindow(x, y, r.Width(), r.Height());
}

int WidthOf(CWnd* wnd) {
  CRect r;
  if (wnd) wnd->GetWindowRect(&r);
  return r.Width();
}

}  // namespace

CMovingSprayDlg::CMovingSprayDlg(CWnd* pParent) : CEffectDialog(MovingSprayTemplate(), EffectFrameOptions::WholeImageRegion(), pParent) {
  BindSliderEcho(IDC_MOVING_RADIUS, IDC_MOVING_ECHO);  // OnCustomDrawRadius
  BindReleaseRepaint({IDC_MOVING_RADIUS});
  OnCommandId(IDC_MOVING_DIRECTION, CBN_SELCHANGE, &CMovingSprayDlg::OnSelChangeDirection);
}

void CMovingSprayDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_MOVING_DIRECTION_LABEL, directionLabel);
  DDX_Control(pDX, IDC_MOVING_DIRECTION, directionList);
  DDX_Control(pDX, IDC_MOVING_RADIUS, radiusSlider);
  DDX_Control(pDX, IDC_MOVING_RADIUS_LABEL, radiusLabel);
  DDX_Control(pDX, IDC_MOVING_ECHO, radiusEcho);
  DDX_Control(pDX, IDC_EFFECT_OVERVIEW, previewStatic);
  DDX_Slider(pDX, IDC_MOVING_RADIUS, radius);
}

BOOL CMovingSprayDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  // The centre is reset each time the dialog opens, so without a click the command reads column 0,
  // stored row 0.
  centerX = 0;
  centerY = 0;
  // The range 2..300 is set before the start position 10; DDX_Slider copies the final position to
  // `radius` on OK.
  radiusSlider.SetRange(2, 300, FALSE);
  radiusSlider.SetPos(10);
  for (const char* text : kDirections) directionList.AddString(text);
  directionList.SetCurSel(0);
  // Kept in step with the combo selection, so OnPaint and the mouse handlers know the direction
  // before any change.
  direction = 0;

  // Nearly the whole desktop, the controls along the bottom.
  const CSize desk = lumareth::ui::GetDesktopSize();
  const int W = desk.cx;
  const int H = desk.cy;
  // The dialog is inset 75 px left and right and 30 px top and bottom; a 1920 x 1080 desktop gives
  // a 1770 x 1020 window at (75, 30).
  MoveWindow(75, 30, W - 150, H - 60);
  // Every bottom control shares this top, 130 px above the desktop's height. Their x positions
  // count back from the desktop's width; the combo and its label also count back by the combo's
  // own width, so the combo ends at W − 760 whatever its width.
  const int y = H - 130;
  const int comboWidth = WidthOf(&directionList);
  MoveKeepingSize(GetDlgItem(IDOK), W - 370, y);
  MoveKeepingSize(GetDlgItem(IDCANCEL), W - 270, y);
  MoveKeepingSize(&radiusLabel, W - 730, y);
  MoveKeepingSize(&radiusSlider, W - 700, y);
  // The echo starts 15 px past the slider's right end (W − 700 + width + 15).
  MoveKeepingSize(&radiusEcho, W - 685 + WidthOf(&radiusSlider), y);
  MoveKeepingSize(&directionList, W - 760 - comboWidth, y);
  MoveKeepingSize(&directionLabel, W - 800 - comboWidth, y);

  // The picture's space at the static's place (windows have no frame or
  // caption here, so its place in the client area is kept as it is), then
  // the picture's own size within it (never enlarged).
  const CRect placed = PreviewRectInClient();
  CRect dialog;
  GetWindowRect(&dialog);
  // The static first gets the dialog's size less 36 by 100, so OverviewScale below sees the
  // largest space the picture may take.
  previewStatic.MoveWindow(placed.left, placed.top, dialog.Width() - 36, dialog.Height() - 100);
  if (CZnImage* image = Image(); image && image->width > 0 && image->height > 0) {
    CRect client;
    previewStatic.GetClientRect(&client);
    const float s = OverviewScale(client.Width(), client.Height(), image->width, image->height);
    // Only a scale below 1 shrinks the static to the scaled picture; otherwise it takes the
    // picture's own size. A 4000 x 3000 picture at s = 0.25 gives a 1000 x 750 static.
    const int w = s < 1 ? static_cast<int>(static_cast<double>(image->width) * s) : image->width;
    const int h = s < 1 ? static_cast<int>(static_cast<double>(image->height) * s) : image->height;
    previewStatic.MoveWindow(placed.left, placed.top, w, h);
  }
  return TRUE;
}

// Recomputed from the static's current client size, so it follows the resize done in OnInitDialog.
float CMovingSprayDlg::PreviewScale() const {
  CZnImage* image = Image();
  if (!image || image->width <= 0 || image->height <= 0) return 0;
  CRect client;
  previewStatic.GetClientRect(&client);
  return OverviewScale(client.Width(), client.Height(), image->width, image->height);
}

// The static's outer rectangle in dialog client coordinates, used both to test clicks and as the
// origin when turning a click into picture coordinates.
CRect CMovingSprayDlg::PreviewRectInClient() const {
  CRect r;
  previewStatic.GetWindowRect(&r);
  ScreenToClient(&r);
  return r;
}

void CMovingSprayDlg::OnPaint() {
  CEffectDialog::OnPaint();
  // Only the from-a-point direction draws the hint, 20 px above the static's bottom edge.
  if (direction != kFromPoint) return;
  CRect client;
  previewStatic.GetClientRect(&client);
  if (CDC* dc = previewStatic.GetDC()) {
    dc->TextOut(2, client.Height() - 20, kClickHint);
    previewStatic.ReleaseDC(dc);
  }
}

void CMovingSprayDlg::OnSelChangeDirection() {
  // Repaints so the preview and hint follow the new choice; the centre already set is kept.
  direction = directionList.GetCurSel();
  RequestRepaint();
}

void CMovingSprayDlg::OnLButtonDown(UINT, CPoint point) {
  // Presses outside the picture or in other directions are ignored; capture lets the move and
  // release handlers follow the drag even outside the static.
  if (direction != kFromPoint || !PreviewRectInClient().PtInRect(point)) return;
  SetCapture();
  Default();
}

void CMovingSprayDlg::OnMouseMove(UINT, CPoint) {
  // Each captured move reruns the preview with the old centre; the centre changes only on release.
  if (direction != kFromPoint || CWnd::GetCapture() != this) return;
  RequestRepaint();
  Default();
}

void CMovingSprayDlg::OnLButtonUp(UINT, CPoint point) {
  if (direction != kFromPoint || CWnd::GetCapture() != this) return;
  ReleaseCapture();
  CZnImage* image = Image();
  const CRect r = PreviewRectInClient();
  if (image && image->width > 0 && image->height > 0) {
    const float s = OverviewScale(r.Width(), r.Height(), image->width, image->height);
    // Not held to the picture: only distances to the point are used.
    if (s > 0) {
      // Dividing by the scale turns the offset into picture pixels, and the row is flipped so
      // centerY counts from the bottom. With s = 0.5, a click 100 px right and 40 px down from the
      // static's corner on a 600-row picture gives centerX 200 and centerY 600 − 80 = 520.
      centerX = static_cast<int>((point.x - r.left) / static_cast<double>(s));
      centerY = image->height - static_cast<int>((point.y - r.top) / static_cast<double>(s));
    }
  }
  RequestRepaint();
  Default();
}

void CMovingSprayDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  const float s = PreviewScale();
  // Radius and centre shrink by the picture's scale; radius 40 at s = 0.25 gives R = 10. Without a
  // picture s is 0, so R is 0 and Preview draws nothing.
  const int R = static_cast<int>(SliderPos(IDC_MOVING_RADIUS) * static_cast<double>(s));
  const int a = static_cast<int>(centerX * static_cast<double>(s));
  const int b = static_cast<int>(centerY * static_cast<double>(s));
  Preview(source, target, w, h, direction, R, a, b);
  if (direction == kFromPoint) target->TextOut(2, h - 20, kClickHint);
}

void CMovingSprayDlg::Preview(CDC* source, CDC* target, int w, int h, int direction, int R, int a, int b) {
  // A radius scaled below 1 (a picture far larger than the window) shows
  // the picture undisplaced.
  if (!source || !target || !PreviewAreaValid(w, h) || R < 1 || direction < 0 || direction > 5) return;
  // The picture with its bottom row first, as the routine sees it.
  const std::vector<BYTE> top = ReadPreviewBuffer<BYTE>(*source, w, h);
  // Three bytes per pixel with no padding, matching the preview buffer.
  const std::size_t stride = static_cast<std::size_t>(w) * 3;
  std::vector<BYTE> in(top.size());
  // Row y of `in` is row h − 1 − y of the buffer, so MovingSpray sees the bottom row first and b,
  // counted from the bottom, lines up.
  for (int y = 0; y < h; ++y)
    std::copy_n(top.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(h - 1 - y)), stride,
                in.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(y)));
  std::vector<BYTE> out = in;
  MovingSpray({in.data(), stride, h, w}, {out.data(), stride, h, w}, R, static_cast<MoveDirection>(direction), a, b,
              [](int) {});
  std::vector<BYTE> shown(out.size());
  // Flips the result back to top-first rows before it is written.
  for (int y = 0; y < h; ++y)
    std::copy_n(out.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(h - 1 - y)), stride,
                shown.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(y)));
  WritePreviewBuffer(*target, shown, w, h);
}
