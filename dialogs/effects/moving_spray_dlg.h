// The moving-spray dialog: the whole picture, scaled to fit a window that
// fills nearly the whole desktop, with the moving spray applied to the
// scaled picture (its radius scaled alike). The direction list picks one of
// six directions; in the last (指定ポイントから周辺へ) a click on the
// picture sets the centre. After OK the command reads `direction`, `radius`
// and `centerX`, `centerY` (a column and a stored row of the picture, not
// limited to it; 0, 0 until a click).
#pragma once

#include "dialogs/effects/effect_dialog.h"

class CMovingSprayDlg : public CEffectDialog {
 public:
  explicit CMovingSprayDlg(CWnd* pParent = nullptr);

  int centerX = 0;
  int centerY = 0;
  int direction = 0;
  int radius = 0;

  static constexpr int kFromPoint = 5;
  // The hint shown over the picture in the direction from a point.
  static constexpr const char* kClickHint = "画像をクリックして中心を指定してください。";

  BOOL OnInitDialog() override;
  void OnPaint() override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnSelChangeDirection();

  // The preview on a w x h picture: the spray of `direction` with radius R
  // about the centre (a, b), b counted from the bottom row. R below 1 shows
  // the picture undisplaced.
  static void Preview(CDC* source, CDC* target, int w, int h, int direction, int R, int a, int b);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

  CStatic directionLabel;
  CComboBox directionList;
  CSliderCtrl radiusSlider;
  CStatic radiusLabel;
  CEdit radiusEcho;
  CStatic previewStatic;

 private:
  // The picture's scale in the preview static (its client size over the
  // picture's), 0 without a picture.
  float PreviewScale() const;
  CRect PreviewRectInClient() const;
};
