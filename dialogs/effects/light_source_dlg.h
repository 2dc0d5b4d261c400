// The parameter dialog of the light-source commands and of the picture
// frame. `mode` (written by the opening command): 0 a round light, 1 a
// cross-laser light, 2 a picture frame. The effect is previewed over the
// whole picture in the overview, which takes the picture's shape; a click
// in it places the light (released where the button goes up, anywhere). The
// colour comes from the profile, one entry per mode, and the colour button
// changes it there at once. After OK the command reads `lightX`, `lightY`
// (column and stored row), `lightColor`, `lightSize` and `spread`.
#pragma once

#include "dialogs/effects/effect_dialog.h"

class CLightSourceDlg : public CEffectDialog {
 public:
  explicit CLightSourceDlg(CWnd* pParent = nullptr);

  int mode = -1;
  int lightX = 0;
  int lightY = 0;
  BYTE lightColor[3] = {255, 255, 255};  // red, green, blue
  int lightSize = 0;  // slider 1066: the solid light's radius, or the frame's width
  int spread = 0;     // slider 1067: where the light has faded out
  COLORREF color = 0xFFFFFF;

  BOOL OnInitDialog() override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnColorButton();

  // The profile entry of section "color" for a mode; null outside 0..2.
  static const char* ColorEntry(int mode);
  // The overview's size for a W x H picture from its template size ww x wh:
  // the width kept for a wide picture, the height for a tall one, never
  // below one pixel.
  static CSize FittedSize(int ww, int wh, int W, int H);
  // trunc(√(W² + H²)) without overflow.
  static int Diagonal(int W, int H);

  // The round and cross-laser lights and the frame over the cw x ch area of
  // `source` into `target`, rows counted from the bottom; (a, b) the light's
  // point, spread and size already scaled.
  static void PreviewLight(CDC* source, CDC* target, int cw, int ch, int a, int b, int spread, int size, BYTE red,
                           BYTE green, BYTE blue, bool crossLaser);
  static void PreviewPictureFrame(CDC* source, CDC* target, int cw, int ch, int fw, BYTE red, BYTE green, BYTE blue);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void PaintBeforeFrames() override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

 private:
  void SetColor(COLORREF c);
};
