/*
 * Runs the small settings dialog that the saturation-up and flip commands share, keeping its
 * slider position, echo text, folder and prefix in the profile section "saido". OnInitDialog loads
 * all four values, then applies the caption and strength visibility for the mode the caller set.
 * OnOK checks the output names before it writes the values back and closes.
 */
#include "dialogs/saturation_up_dlg.h"

#include "dialogs/output_settings_dlg.h"
#include "platform/base/profile.h"
#include "platform/base/services.h"
#include "res/saturation_up_template.h"

CSaturationUpDlg::CSaturationUpDlg(CWnd* pParent) : CDialog(SaturationUpTemplate(), pParent) {
  OnNotifyId(IDC_SU_STRENGTH, NM_CUSTOMDRAW, &CSaturationUpDlg::OnCustomDrawStrength);
  OnCommandId(IDC_SU_FOLDER, EN_CHANGE, &CSaturationUpDlg::OnChangeFolderName);
}

void CSaturationUpDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_SU_STRENGTH, strengthSlider);
  DDX_Control(pDX, IDC_SU_STRENGTH_ECHO, strengthEcho);
  DDX_Control(pDX, IDC_SU_FOLDER, folderEdit);
  DDX_Control(pDX, IDC_SU_PREFIX, prefixEdit);
  DDX_Slider(pDX, IDC_SU_STRENGTH, strength);
  DDX_Text(pDX, IDC_SU_FOLDER, folderName);
  DDX_Text(pDX, IDC_SU_PREFIX, prefix);
}

BOOL CSaturationUpDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const int position = GetProfileInt("saido", "slider1", 30);
  const std::string echo = GetProfileString("saido", "edit1", "30");
  const std::string folder = GetProfileString("saido", "edit2", "");
  const std::string typedPrefix = GetProfileString("saido", "edit3", "");

  strengthSlider.SetRangeMin(1, FALSE);
  strengthSlider.SetRangeMax(100, FALSE);
  strengthSlider.SetPos(position);
  // The echo is loaded from its own stored text rather than computed from the slider position.
  strengthEcho.SetWindowText(echo);
  folderEdit.SetWindowText(folder);
  prefixEdit.SetWindowText(typedPrefix);

  const char* caption = nullptr;
  bool showStrength = true;
  // Modes 6 and 7 hide the three strength controls; a mode outside 5..7 keeps the template's
  // caption and visibility.
  switch (mode) {
    case 5: caption = "彩度アップ"; break;
    case 6: caption = "水平方向に反転"; showStrength = false; break;
    case 7: caption = "垂直方向に反転"; showStrength = false; break;
    default: break;
  }
  if (caption) {
    SetWindowText(caption);
    for (int id : {IDC_SU_STRENGTH_LABEL, IDC_SU_STRENGTH, IDC_SU_STRENGTH_ECHO}) {
      GetDlgItem(id)->ShowWindow(showStrength ? SW_SHOW : SW_HIDE);
    }
  }
  // Sets OK's enabled state from the folder loaded above: an empty stored folder opens the dialog
  // with OK disabled.
  OnChangeFolderName();
  return TRUE;
}

void CSaturationUpDlg::OnCustomDrawStrength(NMHDR*, LRESULT* pResult) {
  strengthEcho.SetWindowText(std::to_string(strengthSlider.GetPos()));
  *pResult = 0;
}

void CSaturationUpDlg::OnChangeFolderName() {
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(GetDlgItemText(IDC_SU_FOLDER).empty() ? FALSE : TRUE);
}

void CSaturationUpDlg::OnOK() {
  // The results go to source folder + folder name under prefix + name: both
  // must stay plain names.
  if (!CheckOutputNames(*this, folderEdit, prefixEdit)) return;
  // Stored only after the name checks pass; the echo is saved as the text it shows.
  WriteProfileInt("saido", "slider1", strengthSlider.GetPos());
  WriteProfileString("saido", "edit1", strengthEcho.GetWindowText());
  WriteProfileString("saido", "edit2", folderEdit.GetWindowText());
  WriteProfileString("saido", "edit3", prefixEdit.GetWindowText());
  CDialog::OnOK();
}
