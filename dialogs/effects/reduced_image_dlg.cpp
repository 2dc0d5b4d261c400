/*
 * Shows the reduced-image dialog: a divisor slider from 2 to 30 starting at 10, a caption picked
 * from `mode`, and an echo box that is refreshed whenever the slider redraws.
 */
#include "dialogs/effects/reduced_image_dlg.h"

#include "res/effect_templates_tiles.h"

CReducedImageDlg::CReducedImageDlg(CWnd* pParent) : CDialog(ReducedImageTemplate(), pParent) {
  OnNotifyId(IDC_REDUCED_DIVISOR, NM_CUSTOMDRAW, &CReducedImageDlg::OnCustomDrawDivisor);
}

void CReducedImageDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_REDUCED_ECHO, echo);
  DDX_Control(pDX, IDC_REDUCED_DIVISOR, slider);
  DDX_Slider(pDX, IDC_REDUCED_DIVISOR, divisor);
}

BOOL CReducedImageDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  slider.SetRange(2, 30, FALSE);
  slider.SetPos(10);
  if (mode == 1) SetWindowText("縮小画像（埋め尽くす）");
  if (mode == 2) SetWindowText("縮小画像（半透明）");
  if (mode == 3) SetWindowText("縮小画像（万華鏡）");
  return TRUE;
}

void CReducedImageDlg::OnCustomDrawDivisor(NMHDR*, LRESULT* pResult) {
  // Custom draw arrives with every redraw of the slider, so the echo follows a drag; position 10
  // shows "10分の１".
  echo.SetWindowText(EchoText(slider.GetPos()));
  *pResult = 0;
}
