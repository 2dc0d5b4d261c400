/*
 * Collects a smaller size and a colour to ignore for the smooth reduce. Width and height edits
 * report each change to Couple, which records the typed numbers, fills in the other side through
 * size_fields::Proportional while the aspect box is checked, and then re-evaluates OK. Button down
 * decides whether the press hit the picture area or the overview frame. Button up either hands a
 * frame drag to the base class or samples the clicked preview pixel as the ignored colour. OnPaint
 * fills the swatch after the base paint.
 */
#include "dialogs/effects/smooth_reduce_dlg.h"

#include <string>

#include "dialogs/effects/enlarge_reduce_dlg.h"
#include "image/zn_image.h"
#include "platform/base/services.h"
#include "res/effect_templates_tiles.h"

const char* const CSmoothReduceDlg::kAdvice =
    "「綺麗に縮小」は縮小画像の各ピクセルの色を決定するのに、元画像のピクセルの色をぼかします。\n"
    "「無視する色」に設定された色はぼかす対象になりません。\n"
    "そのため「無視する色」の周囲は縮小後もシャープさが保たれます。\n\n"
    "「無視する色」の設定は「指定色を無視する」をチェックした状態で、左上の画像内をクリックすることでできます。";

// The preview shows the region as it is: no computation, no wait cursor.
CSmoothReduceDlg::CSmoothReduceDlg(CWnd* pParent)
    : CEffectDialog(SmoothReduceTemplate(), EffectFrameOptions::NoWaitCursor(), pParent) {
  OnCommandId(IDC_SIZE_WIDTH, EN_CHANGE, &CSmoothReduceDlg::OnChangeWidth);
  OnCommandId(IDC_SIZE_HEIGHT, EN_CHANGE, &CSmoothReduceDlg::OnChangeHeight);
  OnCommandId(IDC_SIZE_ADVICE, BN_CLICKED, &CSmoothReduceDlg::OnAdvice);
}

void CSmoothReduceDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_SIZE_HEIGHT, height);
  DDV_MinMaxInt(pDX, height, 1, 30000);
  DDX_Text(pDX, IDC_SIZE_WIDTH, width);
  DDV_MinMaxInt(pDX, width, 1, 30000);
}

BOOL CSmoothReduceDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  ignoreColor = 0xFFFFFF;
  dragging_ = picking_ = 0;
  CheckDlgButton(IDC_SIZE_IGNORE_PICK, BST_UNCHECKED);
  CheckDlgButton(IDC_SIZE_KEEP_ASPECT, BST_CHECKED);
  // OK stays disabled until an edit change reaches ApplyOkRule.
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
  updatingEdit_ = 0;
  // The typed copies start at the values written before DoModal; Couple overwrites one or both on
  // every edit change.
  typedWidth_ = width;
  typedHeight_ = height;
  return TRUE;
}

void CSmoothReduceDlg::ApplyOkRule() {
  const CZnImage* image = Image();
  // Both sides must be strictly smaller. For a 640 x 480 picture, 639 x 479 enables OK, while 640
  // x 100 disables it, and so does having no picture.
  const bool smaller = image && typedWidth_ < image->width && typedHeight_ < image->height;
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(smaller ? TRUE : FALSE);
}

void CSmoothReduceDlg::Couple(int changedId, int otherId, int imageNumerator, int imageDenominator) {
  const int typed = size_fields::TypedNumber(GetDlgItemText(changedId));
  (changedId == IDC_SIZE_WIDTH ? typedWidth_ : typedHeight_) = typed;
  // SetDlgItemText on the other edit raises its EN_CHANGE, which re-enters Couple for that edit;
  // the flag makes the nested call only record its number and check OK, so the two edits do not
  // keep rewriting each other.
  if (updatingEdit_ == 0 && IsDlgButtonChecked(IDC_SIZE_KEEP_ASPECT)) {
    updatingEdit_ = 1;
    SetDlgItemText(otherId, std::to_string(size_fields::Proportional(typed, imageNumerator, imageDenominator)));
    // The number now in the other edit, whether or not its change was reported.
    (otherId == IDC_SIZE_WIDTH ? typedWidth_ : typedHeight_) = size_fields::TypedNumber(GetDlgItemText(otherId));
    updatingEdit_ = 0;
  }
  ApplyOkRule();
}

void CSmoothReduceDlg::OnChangeWidth() {
  const CZnImage* image = Image();
  // A width change scales by image height over image width: width 320 on a 640 x 480 picture sets
  // the height to Proportional(320, 480, 640). With no picture, both terms are 0.
  Couple(IDC_SIZE_WIDTH, IDC_SIZE_HEIGHT, image ? image->height : 0, image ? image->width : 0);
}

void CSmoothReduceDlg::OnChangeHeight() {
  const CZnImage* image = Image();
  Couple(IDC_SIZE_HEIGHT, IDC_SIZE_WIDTH, image ? image->width : 0, image ? image->height : 0);
}

void CSmoothReduceDlg::OnAdvice() { AfxMessageBox(kAdvice, MB_OK); }

CRect CSmoothReduceDlg::WindowInClient(int id) const {
  CRect r;
  if (CWnd* item = GetDlgItem(id)) {
    item->GetWindowRect(&r);
    ScreenToClient(&r);
  }
  return r;
}

CRect CSmoothReduceDlg::PictureAreaInClient() const {
  const CRect preview = WindowInClient(IDC_EFFECT_PREVIEW);
  const CZnImage* image = Image();
  if (!image) return CRect();
  CRect shown;
  // The frame is clipped to the picture's size from the frame's top-left corner: a 300 x 200 frame
  // and a 100 x 400 picture give a 100 x 200 area.
  shown.IntersectRect(CRect(0, 0, preview.Width(), preview.Height()), CRect(0, 0, image->width, image->height));
  shown.OffsetRect(preview.left, preview.top);
  return shown;
}

void CSmoothReduceDlg::OnLButtonDown(UINT, CPoint point) {
  // picking_ and dragging_ are set here and read at button up; only a press inside the overview
  // frame captures the mouse.
  picking_ = PictureAreaInClient().PtInRect(point) ? 1 : 0;
  if (WindowInClient(IDC_EFFECT_OVERVIEW).PtInRect(point)) {
    dragging_ = 1;
    SetCapture();
  } else {
    dragging_ = 0;
  }
  Default();
}

void CSmoothReduceDlg::OnLButtonUp(UINT nFlags, CPoint point) {
  // A release that neither ends a capture nor began on the picture is ignored.
  if (CWnd::GetCapture() != this && picking_ == 0) return;
  if (dragging_ == 1 && picking_ == 0) {
    // The frame's release: the region moves to the point and both frames repaint.
    CEffectDialog::OnLButtonUp(nFlags, point);
    return;
  }
  if (CWnd::GetCapture() == this) ReleaseCapture();
  if (picking_ == 1 && dragging_ == 0 && IsDlgButtonChecked(IDC_SIZE_IGNORE_PICK)) {
    const CRect preview = WindowInClient(IDC_EFFECT_PREVIEW);
    CWnd* previewWnd = GetDlgItem(IDC_EFFECT_PREVIEW);
    if (previewWnd && preview.PtInRect(point)) {
      if (CDC* dc = previewWnd->GetDC()) {
        // The pixel is read through the preview window's own DC, relative to its top-left corner,
        // and masked to the 24 colour bits.
        ignoreColor = dc->GetPixel(point.x - preview.left, point.y - preview.top) & 0xFFFFFF;
        previewWnd->ReleaseDC(dc);
      }
    }
  }
  // Every handled release repaints, so the swatch shows a newly picked colour.
  RequestRepaint();
  Default();
}

void CSmoothReduceDlg::OnPaint() {
  CEffectDialog::OnPaint();
  if (CWnd* swatch = GetDlgItem(IDC_SIZE_IGNORE_SWATCH)) {
    CRect r;
    swatch->GetClientRect(&r);
    if (CDC* dc = swatch->GetDC()) {
      dc->FillSolidRect(&r, ignoreColor);
      swatch->ReleaseDC(dc);
    }
  }
}
