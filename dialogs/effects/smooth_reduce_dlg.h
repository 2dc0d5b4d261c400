// The dialog of the smooth-reduce command: the smaller width and height
// (typed as in the enlarge-reduce dialog, with the aspect box), and the
// colour to ignore, picked by a click in the preview while "指定色を無視する"
// is checked (white until then). The preview shows the region unprocessed.
// OK is enabled exactly when both typed numbers are below the picture's
// sides. The opening command writes `width` and `height` (the picture's
// size) before DoModal and reads them and `ignoreColor` after OK.
#pragma once

#include "dialogs/effects/effect_dialog.h"

class CSmoothReduceDlg : public CEffectDialog {
 public:
  explicit CSmoothReduceDlg(CWnd* pParent = nullptr);

  COLORREF ignoreColor = 0xFFFFFF;
  int height = 0;
  int width = 0;

  BOOL OnInitDialog() override;
  void OnPaint() override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnChangeWidth();
  void OnChangeHeight();
  void OnAdvice();

  static const char* const kAdvice;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  void Couple(int changedId, int otherId, int imageNumerator, int imageDenominator);
  void ApplyOkRule();
  // The area of the preview frame that shows picture, in client coordinates.
  CRect PictureAreaInClient() const;
  CRect WindowInClient(int id) const;

  int dragging_ = 0;
  int picking_ = 0;
  int updatingEdit_ = 0;
  int typedWidth_ = 0;
  int typedHeight_ = 0;
};
