/*
 * Shows the motion-blur choice of six direction buttons. Each button click invalidates an area the
 * size of the preview frame at the dialog's top-left, so the next paint reruns the preview. That
 * preview takes the first checked button's kernel, convolves the whole frame and advances the
 * progress bar row by row. DDX_Radio stores the checked index in `direction` on OK.
 */
#include "dialogs/effects/motion_blur_dlg.h"

#include "dialogs/effects/preview_routines.h"
#include "effects/kernels.h"
#include "res/effect_templates_filters.h"

namespace {

// Clicks in the overview move the region, the convolution reports its rows to the dialog's
// progress control, and no wait cursor is shown.
EffectFrameOptions FrameOptions() {
  EffectFrameOptions options;
  options.region = EffectFrameOptions::Region::ClickMove;
  options.progressId = IDC_EFFECT_PROGRESS;
  options.waitCursor = false;
  return options;
}

}  // namespace

CMotionBlurDlg::CMotionBlurDlg(CWnd* pParent) : CEffectDialog(MotionBlurTemplate(), FrameOptions(), pParent) {
  // All six buttons share one handler; a button's index in kFilterOptionIds is the direction later
  // passed to MotionKernel.
  for (int i = 0; i < 6; ++i) OnCommandId(static_cast<UINT>(kFilterOptionIds[i]), BN_CLICKED, &CMotionBlurDlg::OnDirectionClicked);
}

void CMotionBlurDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_EFFECT_PROGRESS, progress);
  DDX_Control(pDX, IDC_EFFECT_OVERVIEW, overviewStatic);
  DDX_Control(pDX, IDC_EFFECT_PREVIEW, previewStatic);
  DDX_Radio(pDX, IDC_FILTER_OPTION1, direction);
}

BOOL CMotionBlurDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  // Checks the first button, so the dialog opens with direction 0 selected.
  if (CWnd* first = GetDlgItem(IDC_FILTER_OPTION1)) first->SendMessage(BM_SETCHECK, BST_CHECKED);
  return TRUE;
}

// The area of the preview frame's size at the dialog's top-left corner.
void CMotionBlurDlg::OnDirectionClicked() {
  const CSize frame = PreviewFrameSize();
  const CRect area(0, 0, frame.cx, frame.cy);
  InvalidateRect(&area, TRUE);
}

void CMotionBlurDlg::RunPreview(CDC* source, CDC* target, int, int) {
  int checked = -1;
  for (int i = 0; i < 6 && checked < 0; ++i)
    if (IsChecked(kFilterOptionIds[i])) checked = i;
  const lumareth::effects::Kernel k = lumareth::effects::MotionKernel(checked);
  // An empty kernel leaves the target showing the unprocessed region.
  if (k.Empty()) return;
  // The w and h arguments are ignored; the frame's full size is filtered.
  const CSize frame = PreviewFrameSize();
  lumareth::effects::PreviewConvolve(source, target, k.Data(), k.size, k.divisor, frame.cx, frame.cy,
                                     PreviewProgress());
}
