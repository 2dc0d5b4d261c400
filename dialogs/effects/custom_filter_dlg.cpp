/*
 * Builds the custom-filter dialog on the shared effect frame. The constructor routes every cell's
 * and the weight's text changes to a repaint. The data exchange moves the weight and the 121 cells
 * between the edits and `kernel`/`weight`. The preview parses the edit texts again on every paint
 * instead of reading the members, so it follows input that OK has not yet checked. LeadingNumber
 * is the lenient parser that lets half-typed texts still drive the preview.
 */
#include "dialogs/effects/custom_filter_dlg.h"

#include <climits>
#include <cctype>
#include <vector>

#include "dialogs/effects/preview_routines.h"
#include "res/effect_templates_filters.h"

namespace {

// The frame for this template uses its own preview and overview statics and the progress bar,
// which ComputePreview resets and PreviewConvolve is handed. The other options keep their
// defaults.
EffectFrameOptions FrameOptions() {
  EffectFrameOptions options;
  options.previewId = IDC_CUSTOM_PREVIEW;
  options.overviewId = IDC_CUSTOM_OVERVIEW;
  options.progressId = IDC_EFFECT_PROGRESS;
  return options;
}

// Index of the centre cell: row 5, column 5 of the 11 x 11 grid, so 11 x 5 + 5 = 60.
constexpr int kCentre = 60;

}  // namespace

CCustomFilterDlg::CCustomFilterDlg(CWnd* pParent) : CEffectDialog(CustomFilterTemplate(), FrameOptions(), pParent) {
  // The kernel starts as the identity: a centre of 1 with a weight of 1 leaves the region as it
  // is.
  kernel[kCentre] = 1;
  // One EN_CHANGE handler per cell, so typing in any cell asks for a repaint.
  for (int i = 0; i < 121; ++i) OnCommandId(static_cast<UINT>(CustomCellId(i)), EN_CHANGE, &CCustomFilterDlg::OnEditChange);
  OnCommandId(IDC_CUSTOM_WEIGHT, EN_CHANGE, &CCustomFilterDlg::OnEditChange);
  OnCommandId(IDC_CUSTOM_RESET, BN_CLICKED, &CCustomFilterDlg::OnReset);
  // Clicking the preview check repaints; since PreviewCondition tests the check, unchecking shows
  // the region unfiltered.
  BindClickRepaint({IDC_EFFECT_PREVIEW_CHECK});
}

void CCustomFilterDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_EFFECT_PROGRESS, progress);
  DDX_Control(pDX, IDC_CUSTOM_WEIGHT, weightEdit);
  DDX_Control(pDX, IDC_CUSTOM_OVERVIEW, overviewStatic);
  DDX_Control(pDX, IDC_CUSTOM_PREVIEW, previewStatic);
  DDX_Text(pDX, IDC_CUSTOM_WEIGHT, weight);
  DDV_MinMaxInt(pDX, weight, 1, 3200);
  for (int i = 0; i < 121; ++i) DDX_Text(pDX, CustomCellId(i), kernel[static_cast<std::size_t>(i)]);
  // Every cell is read before the first is checked, so a cell out of range
  // returns the focus to the cell read last.
  for (int i = 0; i < 121; ++i) DDV_MinMaxInt(pDX, kernel[static_cast<std::size_t>(i)], -255, 255);
  // cellEdits[i] wraps the edit of cell i, in the same grid order as `kernel`.
  for (int i = 0; i < 121; ++i) DDX_Control(pDX, CustomCellId(i), cellEdits[static_cast<std::size_t>(i)]);
}

BOOL CCustomFilterDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  // The check is on at open, so the first paint already shows the filtered region.
  if (CWnd* check = GetDlgItem(IDC_EFFECT_PREVIEW_CHECK)) check->SendMessage(BM_SETCHECK, BST_CHECKED);
  return TRUE;
}

void CCustomFilterDlg::OnReset() {
  for (int i = 0; i < 121; ++i)
    if (CWnd* cell = GetDlgItem(CustomCellId(i))) cell->SetWindowText("0");
  // Set after the loop, so the zeros do not overwrite the centre's "1".
  if (CWnd* centre = GetDlgItem(IDC_CUSTOM_CENTRE)) centre->SetWindowText("1");
  if (CWnd* w = GetDlgItem(IDC_CUSTOM_WEIGHT)) w->SetWindowText("1");
}

void CCustomFilterDlg::OnEditChange() { RequestRepaint(); }

// Examples: "  -12x" gives -12, "+" gives 0, "abc" gives 0.
int CCustomFilterDlg::LeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Capping at INT_MAX + 1 keeps the long long from overflowing on long digit strings and lets
    // "-2147483648" reach INT_MIN exactly.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  // Only the positive cap needs this step: "99999999999" gives 2147483647, and "-99999999999"
  // gives -2147483648.
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

bool CCustomFilterDlg::PreviewCondition() {
  return IsChecked(IDC_EFFECT_PREVIEW_CHECK) && CEffectDialog::PreviewCondition();
}

void CCustomFilterDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  const CWnd* weightWnd = GetDlgItem(IDC_CUSTOM_WEIGHT);
  // A missing weight edit counts as 0, which skips the preview below.
  const int divisor = weightWnd ? LeadingNumber(weightWnd->GetWindowText()) : 0;
  std::vector<short> cells(121);
  for (int i = 0; i < 121; ++i) {
    const CWnd* cell = GetDlgItem(CustomCellId(i));
    // Every paint reads the cells' current texts, not `kernel`, which only OK fills.
    cells[static_cast<std::size_t>(i)] = static_cast<short>(cell ? LeadingNumber(cell->GetWindowText()) : 0);
  }
  // A weight that reads as 0 divides nothing: the region stays as drawn.
  if (divisor == 0) return;
  // 11 is the kernel's side length; the progress bar follows the rows as they are computed.
  lumareth::effects::PreviewConvolve(source, target, cells.data(), 11, divisor, w, h, PreviewProgress());
}
