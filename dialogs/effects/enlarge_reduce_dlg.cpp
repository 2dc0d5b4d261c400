/*
 * Sets up the enlarge-reduce size dialog and keeps its two size edits in step. An EN_CHANGE of
 * either edit goes through OnChangeWidth or OnChangeHeight to Couple. Couple reads the typed
 * number and, with the aspect box checked, writes the proportional value into the other edit using
 * the picture's sides. That write raises the other edit's own EN_CHANGE, and the `updatingEdit_`
 * flag stops it from writing back. Any change also enables OK.
 */
#include "dialogs/effects/enlarge_reduce_dlg.h"

#include <cctype>

#include "dialogs/effects/effect_dialog.h"
#include "image/zn_image.h"
#include "platform/base/services.h"
#include "res/effect_templates_tiles.h"

namespace size_fields {

int TypedNumber(const std::string& text) {
  // Only the first 9 characters are read, so at most 9 digits can reach `value` and it stays below
  // 10^9. For example, "1234567890" reads as 123456789 and "  -12ab" as -12.
  const std::string head = text.substr(0, 9);
  std::size_t k = 0;
  while (k < head.size() && std::isspace(static_cast<unsigned char>(head[k]))) ++k;
  bool negative = false;
  // A lone sign with no digits after it leaves `value` at 0, so the result is 0.
  if (k < head.size() && (head[k] == '+' || head[k] == '-')) negative = head[k++] == '-';
  int value = 0;  // at most 9 digits: fits
  for (; k < head.size() && std::isdigit(static_cast<unsigned char>(head[k])); ++k) value = value * 10 + (head[k] - '0');
  return negative ? -value : value;
}

std::int64_t Proportional(std::int64_t value, int numerator, int denominator) {
  if (denominator == 0) return 0;
  // For a 640 x 480 picture, a width of 320 gives 320 × 480 / 640 = 240. The division truncates
  // toward zero.
  return value * numerator / denominator;
}

}  // namespace size_fields

const char* const CEnlargeReduceDlg::kAdvice =
    "「補間アルゴリズム」は「バイリニア法」と「ニアレストネイバー法」の２種類から選択できます。\n"
    "「バイリニア法」では元画像の色を平均して拡大縮小後の画像の色を決めます。\n"
    "「ニアレストネイバー法」では拡大縮小後の画像の色は元画像に使われている色の中から選ばれます。\n\n"
    "一般的には「バイリニア法」の方が綺麗に拡大縮小できますが、元画像の色をそのまま使う必要がある場合は"
    "「ニアレストネイバー法」を選択してください。";

CEnlargeReduceDlg::CEnlargeReduceDlg(CWnd* pParent) : CDialog(EnlargeReduceTemplate(), pParent) {
  OnCommandId(IDC_SIZE_WIDTH, EN_CHANGE, &CEnlargeReduceDlg::OnChangeWidth);
  OnCommandId(IDC_SIZE_HEIGHT, EN_CHANGE, &CEnlargeReduceDlg::OnChangeHeight);
  OnCommandId(IDC_SIZE_ADVICE, BN_CLICKED, &CEnlargeReduceDlg::OnAdvice);
}

void CEnlargeReduceDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_SIZE_METHOD_LABEL, methodLabel);
  DDX_Control(pDX, IDC_SIZE_METHOD, methodCombo);
  DDX_Control(pDX, IDC_SIZE_HEIGHT, heightEdit);
  DDX_Control(pDX, IDC_SIZE_WIDTH, widthEdit);
  DDX_Text(pDX, IDC_SIZE_HEIGHT, height);
  DDV_MinMaxInt(pDX, height, 1, 30000);
  DDX_Text(pDX, IDC_SIZE_WIDTH, width);
  DDV_MinMaxInt(pDX, width, 1, 30000);
  DDX_CBIndex(pDX, IDC_SIZE_METHOD, interpolation);
}

BOOL CEnlargeReduceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText("拡大・縮小");
  // The names are added only when the combo is empty, so a list that is already filled is not
  // doubled. Index 1 is then selected.
  if (methodCombo.GetCount() == 0) {
    methodCombo.AddString("ニアレストネイバー法");
    methodCombo.AddString("バイリニア法");
  }
  methodCombo.SetCurSel(1);
  CheckDlgButton(IDC_SIZE_KEEP_ASPECT, BST_CHECKED);
  // Runs after the base initialisation, so any edit change that came before this is undone. From
  // here on, the first change Couple sees enables OK.
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
  updatingEdit_ = 0;
  return TRUE;
}

void CEnlargeReduceDlg::Couple(int changedId, int otherId, int imageNumerator, int imageDenominator) {
  const int typed = size_fields::TypedNumber(GetDlgItemText(changedId));
  // When the write below raises EN_CHANGE of `otherId`, Couple runs again with the flag at 1. It
  // skips the coupling, so the two edits do not echo each other endlessly. With no picture the
  // denominator is 0 and the other edit gets "0".
  if (updatingEdit_ == 0 && IsDlgButtonChecked(IDC_SIZE_KEEP_ASPECT)) {
    updatingEdit_ = 1;
    SetDlgItemText(otherId, std::to_string(size_fields::Proportional(typed, imageNumerator, imageDenominator)));
    updatingEdit_ = 0;
  }
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(TRUE);
}

void CEnlargeReduceDlg::OnChangeWidth() {
  const CZnImage* image = CEffectDialog::Image();
  Couple(IDC_SIZE_WIDTH, IDC_SIZE_HEIGHT, image ? image->height : 0, image ? image->width : 0);
}

void CEnlargeReduceDlg::OnChangeHeight() {
  const CZnImage* image = CEffectDialog::Image();
  Couple(IDC_SIZE_HEIGHT, IDC_SIZE_WIDTH, image ? image->width : 0, image ? image->height : 0);
}

void CEnlargeReduceDlg::OnAdvice() { AfxMessageBox(kAdvice, MB_OK); }
