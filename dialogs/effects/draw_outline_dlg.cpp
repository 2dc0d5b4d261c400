/*
 * Runs the outline dialog. The direction buttons and the strength slider repaint the preview,
 * which convolves the region with the edge kernel built from the three settings. The sensitivity
 * slider's custom-draw and release notifications update its echo and keep the strength slider's
 * range at 1..sensitivity through FollowSensitivity, which the drawing-style dialog also calls.
 */
#include "dialogs/effects/draw_outline_dlg.h"

#include <string>

#include "dialogs/effects/preview_routines.h"
#include "effects/kernels.h"
#include "res/effect_templates_filters.h"

namespace lumareth::effects {

void FollowSensitivity(CSliderCtrl& sensitivity, CSliderCtrl& strength) {
  if (!sensitivity.m_hWnd || !strength.m_hWnd) return;
  const int p = sensitivity.GetPos();
  // Custom draw arrives on every repaint of the slider, so SetRange is skipped when the maximum
  // already equals the position, as well as for positions below 1.
  if (p < 1 || strength.GetRangeMax() == p) return;
  strength.SetRange(1, p, TRUE);
}

}  // namespace lumareth::effects

CDrawOutlineDlg::CDrawOutlineDlg(CWnd* pParent) : CEffectDialog(DrawOutlineTemplate(), EffectFrameOptions{}, pParent) {
  OnNotifyId(IDC_FILTER_SLIDER1, NM_CUSTOMDRAW, &CDrawOutlineDlg::OnCustomDrawSensitivity);
  OnNotifyId(IDC_FILTER_SLIDER1, NM_RELEASEDCAPTURE, &CDrawOutlineDlg::OnSensitivityReleased);
  // The strength echo uses the base class's plain decimal text.
  BindSliderEcho(IDC_FILTER_SLIDER2, IDC_FILTER_ECHO3);  // OnCustomDrawStrength
  BindReleaseRepaint({IDC_FILTER_SLIDER2});
  // Each of the nine direction buttons repaints on click.
  BindClickRepaint({IDC_FILTER_OPTION1, IDC_FILTER_OPTION2, IDC_FILTER_OPTION3, IDC_FILTER_OPTION4, IDC_FILTER_OPTION5,
                    IDC_FILTER_OPTION6, IDC_FILTER_OPTION7, IDC_FILTER_OPTION8, IDC_FILTER_OPTION9});
}

void CDrawOutlineDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_EFFECT_OVERVIEW, overviewStatic);
  DDX_Control(pDX, IDC_EFFECT_PREVIEW, previewStatic);
  DDX_Control(pDX, IDC_FILTER_SLIDER2, strengthSlider);
  DDX_Control(pDX, IDC_FILTER_SLIDER1, sensitivitySlider);
  DDX_Control(pDX, IDC_FILTER_ECHO3, strengthEdit);
  DDX_Control(pDX, IDC_FILTER_ECHO1, sensitivityEdit);
  DDX_Radio(pDX, IDC_FILTER_OPTION1, direction);
  DDX_Slider(pDX, IDC_FILTER_SLIDER1, sensitivity);
  DDX_Slider(pDX, IDC_FILTER_SLIDER2, strength);
  // Applies only when saving: with sensitivity 2 and strength 3, the stored strength becomes 2.
  if (pDX->m_bSaveAndValidate && strength > sensitivity) strength = sensitivity;
}

BOOL CDrawOutlineDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  // The strength's starting range 1..3 matches the sensitivity's starting position 3.
  sensitivitySlider.SetRange(1, 5, TRUE);
  sensitivitySlider.SetPos(3);
  strengthSlider.SetRange(1, 3, TRUE);
  strengthSlider.SetPos(2);
  // A direction is checked at open; without one, CheckedDirection gives -1.
  if (CWnd* first = GetDlgItem(IDC_FILTER_OPTION1)) first->SendMessage(BM_SETCHECK, BST_CHECKED);
  return TRUE;
}

// Scans in kFilterOptionIds order and returns the first checked index, so the index follows that
// table, not the control ids.
int CDrawOutlineDlg::CheckedDirection(const CWnd& dialog) {
  for (int i = 0; i < 9; ++i)
    if (const CWnd* button = dialog.GetDlgItem(kFilterOptionIds[i]))
      if (button->SendMessage(BM_GETCHECK) == BST_CHECKED) return i;
  return -1;
}

// Every change of the sensitivity, the keyboard's included, is drawn: the
// echo and the strength's range follow it there.
void CDrawOutlineDlg::OnCustomDrawSensitivity(NMHDR*, LRESULT* pResult) {
  // The echo is written here rather than through BindSliderEcho, because this same notification
  // also narrows the strength's range.
  if (sensitivityEdit.m_hWnd) sensitivityEdit.SetWindowText(std::to_string(sensitivitySlider.GetPos()));
  lumareth::effects::FollowSensitivity(sensitivitySlider, strengthSlider);
  *pResult = 0;
}

// The release repaints once per drag, and the range is followed again in case no custom draw
// arrived with the final position.
void CDrawOutlineDlg::OnSensitivityReleased(NMHDR*, LRESULT* pResult) {
  RequestRepaint();
  lumareth::effects::FollowSensitivity(sensitivitySlider, strengthSlider);
  *pResult = 0;
}

void CDrawOutlineDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  const lumareth::effects::Kernel k = lumareth::effects::EdgeKernel(
      CheckedDirection(*this), SliderPos(IDC_FILTER_SLIDER1), SliderPos(IDC_FILTER_SLIDER2));
  // An empty kernel leaves the region as drawn.
  if (k.Empty()) return;
  lumareth::effects::PreviewConvolve(source, target, k.Data(), k.size, k.divisor, w, h);
}
