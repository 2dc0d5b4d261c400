// The dialog of the enlarge-reduce command: the new width and height (1 to
// 30000 each, checked on OK, height first), the aspect box that couples the
// two while typing, and the interpolation ("ニアレストネイバー法" 0,
// "バイリニア法" 1, the start). OK stays disabled until one of the edits has
// changed. The opening command writes `width` and `height` (the picture's
// size) before DoModal and reads them and `interpolation` after OK.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

// What the two size dialogs share: reading a typed number and the other
// side that keeps the picture's proportions.
namespace size_fields {

// The leading decimal number of at most the first 9 characters of `text`
// (white space and a sign allowed before the digits; none gives 0).
int TypedNumber(const std::string& text);
// trunc(value x numerator / denominator), product first, in 64 bits (0 for
// a denominator of 0).
std::int64_t Proportional(std::int64_t value, int numerator, int denominator);

}  // namespace size_fields

class CEnlargeReduceDlg : public CDialog {
 public:
  explicit CEnlargeReduceDlg(CWnd* pParent = nullptr);

  int height = 0;
  int width = 0;
  int interpolation = -1;

  BOOL OnInitDialog() override;
  void OnChangeWidth();
  void OnChangeHeight();
  void OnAdvice();

  static const char* const kAdvice;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

  CStatic methodLabel;
  CComboBox methodCombo;
  CEdit heightEdit;
  CEdit widthEdit;

 private:
  // The other edit follows a change when the aspect box is checked; a
  // change the dialog makes itself is not followed back.
  void Couple(int changedId, int otherId, int imageNumerator, int imageDenominator);
  int updatingEdit_ = 0;
};
