/*
 * Shows the modal option dialogs for saving JPEG, TIFF and PNG files and returns the choices
 * through the provider that the savers ask. Each Ask method builds its dialog and runs it modally.
 * Only on OK does it copy the dialog's fields into the caller's references; on cancel it leaves
 * them as they were and returns false. InstallSaveOptionDialogs hands the savers the address of
 * one static provider.
 */
#include "dialogs/save_option_dialogs.h"

#include <string>

#include "codec/ik5.h"
#include "res/save_option_templates.h"

CJpegSaveDlg::CJpegSaveDlg() : CDialog(JpegSaveTemplate(), nullptr) {
  // Each custom-draw notification from the slider refreshes the echo edit, so the number shown
  // follows the slider's position.
  OnNotifyId(IDC_QUALITY_SLIDER, NM_CUSTOMDRAW, &CJpegSaveDlg::OnCustomDrawQuality);
}

void CJpegSaveDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_QUALITY_SLIDER, qualitySlider);
  DDX_Control(pDX, IDC_QUALITY_ECHO, qualityEcho);
  DDX_Slider(pDX, IDC_QUALITY_SLIDER, quality);
  DDX_Check(pDX, IDC_SAVE_OPTION_CHECK, progressive);
}

BOOL CJpegSaveDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  qualitySlider.SetRange(0, 100, TRUE);
  qualitySlider.SetPos(75);
  return TRUE;
}

void CJpegSaveDlg::OnCustomDrawQuality(NMHDR*, LRESULT* pResult) {
  qualityEcho.SetWindowText(std::to_string(qualitySlider.GetPos()));
  *pResult = 0;
}

CTiffSaveDlg::CTiffSaveDlg() : CDialog(TiffSaveTemplate(), nullptr) {}

void CTiffSaveDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, IDC_TIFF_NONE, compression);
}

CPngSaveDlg::CPngSaveDlg() : CDialog(PngSaveTemplate(), nullptr) {}

void CPngSaveDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_SAVE_OPTION_CHECK, interlace);
}

bool SaveOptionDialogs::AskJpeg(int& quality, int& progressive) {
  CJpegSaveDlg dlg;
  if (dlg.DoModal() != IDOK) return false;
  quality = dlg.quality;
  // Any check state other than 1, such as an indeterminate 2, becomes 0, so the saver only ever
  // sees 0 or 1.
  progressive = dlg.progressive == 1 ? 1 : 0;
  return true;
}

bool SaveOptionDialogs::AskPng(int& interlace) {
  CPngSaveDlg dlg;
  if (dlg.DoModal() != IDOK) return false;
  interlace = dlg.interlace == 1 ? 1 : 0;
  return true;
}

bool SaveOptionDialogs::AskTiff(int& compression) {
  CTiffSaveDlg dlg;
  if (dlg.DoModal() != IDOK) return false;
  // Radio index 1 maps to PackBits; index 0 or any other index saves uncompressed.
  compression = dlg.compression == 1 ? kIk5TiffPackBits : kIk5TiffNone;
  return true;
}

void InstallSaveOptionDialogs() {
  static SaveOptionDialogs dialogs;
  SetSaveOptionsProvider(&dialogs);
}
