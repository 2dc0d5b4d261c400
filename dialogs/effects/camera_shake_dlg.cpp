/*
 * Runs the camera shake dialog: two sliders whose echoes follow their positions, ranged from the
 * current picture's size when the dialog opens. OK's data exchange copies the positions into
 * shiftX and shiftY.
 */
#include "dialogs/effects/camera_shake_dlg.h"

#include "image/zn_image.h"
#include "res/effect_templates_filters.h"

CCameraShakeDlg::CCameraShakeDlg(CWnd* pParent) : CEffectDialog(CameraShakeTemplate(), EffectFrameOptions{}, pParent) {
  BindSliderEcho(IDC_FILTER_SLIDER1, IDC_FILTER_ECHO1);  // OnCustomDrawShiftX
  BindSliderEcho(IDC_FILTER_SLIDER2, IDC_FILTER_ECHO2);  // OnCustomDrawShiftY
}

void CCameraShakeDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_FILTER_ECHO2, verticalEdit);
  DDX_Control(pDX, IDC_FILTER_ECHO1, horizontalEdit);
  DDX_Control(pDX, IDC_FILTER_SLIDER2, verticalSlider);
  DDX_Control(pDX, IDC_FILTER_SLIDER1, horizontalSlider);
  DDX_Slider(pDX, IDC_FILTER_SLIDER1, shiftX);
  DDX_Slider(pDX, IDC_FILTER_SLIDER2, shiftY);
}

BOOL CCameraShakeDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  const CZnImage* image = Image();
  const int W = image ? image->width : 0;
  const int H = image ? image->height : 0;
  // For a 640 x 480 picture the ranges are -320..320 starting at 64 and -240..240 starting at 48.
  // With no picture both collapse to 0..0 at 0.
  horizontalSlider.SetRange(-(W / 2), W / 2, FALSE);
  verticalSlider.SetRange(-(H / 2), H / 2, FALSE);
  horizontalSlider.SetPos(W / 10);
  verticalSlider.SetPos(H / 10);
  return TRUE;
}
