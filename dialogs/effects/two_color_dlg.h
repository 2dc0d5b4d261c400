// The two-colour dialog of the two-colour filter, the fourteen two-colour
// gradations and the three two-colour prints. `mode` picks the command:
//   1      the two-colour filter ("ColorFilter1" / "ColorFilter2": white, blue)
//   2..15  the gradations, with the white/black base radios
//          (2 left to right, 3 top to bottom, 4..6 and 9, 10 circles,
//          7 centre to sides, 8 centre to top and bottom, 11..15 squares)
//   16..18 the prints, previewed as the two-colour filter with a notice
// The gradations and prints keep "ColorGra1" / "ColorGra2" (white, white).
// There is no region: the whole picture, fitted into the preview static,
// shows the dialog's own copy of the effect. A colour chosen with a colour
// button is written to the profile at once, also when the dialog is then
// cancelled. After OK the command reads the colours (and `base`).
#pragma once

#include "dialogs/effects/effect_dialog.h"
#include "effects/gradation_mix.h"

class CTwoColorDlg : public CEffectDialog {
 public:
  explicit CTwoColorDlg(CWnd* pParent = nullptr);

  // 1 to 18, written by the opening command before DoModal (0 until then:
  // the template's caption, no effect in the preview).
  int mode = 0;
  COLORREF color1 = 0;
  COLORREF color2 = 0;
  BYTE red1 = 0, green1 = 0, blue1 = 0;
  BYTE red2 = 0, green2 = 0, blue2 = 0;
  // 0 "白ベース", 1 "黒ベース", -1 none checked; stored by OK.
  int base = -1;

  BOOL OnInitDialog() override;
  void OnColor1();
  void OnColor2();

  // The profile entries and defaults of the colours of a mode.
  static const char* Entry1(int mode);
  static const char* Entry2(int mode);
  static COLORREF Default1(int mode);
  static COLORREF Default2(int mode);
  // The caption of a mode; null outside 1..18.
  static const char* Caption(int mode);
  // The fitted size of a preview static of window size w0 x h0 for a W x H
  // picture: the width kept for a wide picture, the height otherwise, the
  // other side in proportion, at least 1 pixel.
  static CSize FittedSize(int w0, int h0, int W, int H);

  // ---- Previews (source read with GetPixel, target written with SetPixelV) ----
  // Per channel trunc((c1 × Y + c2 × (255 − Y)) × 1/255), Y = (0.11 B +
  // 0.59 G) + 0.30 R.
  static void PreviewTwoColorFilter(CDC* source, CDC* target, int w, int h, BYTE r1, BYTE g1, BYTE b1, BYTE r2,
                                    BYTE g2, BYTE b2);
  // A gradation shape over the w x h area, colour 2 given first, the centre
  // (cx, cy) with y downward; a centre whose area is one pixel across gives
  // colour 1.
  static void PreviewGradation(lumareth::effects::GradationShape shape, bool whiteBase, CDC* source, CDC* target,
                               int w, int h, BYTE r2, BYTE g2, BYTE b2, BYTE r1, BYTE g1, BYTE b1, int cx, int cy);
  // The gradation previews of each shape and base: PreviewGradation with
  // that shape.
  static void PreviewLeftToRightBlackBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2, BYTE r1,
                                          BYTE g1, BYTE b1);
  static void PreviewLeftToRightWhiteBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2, BYTE r1,
                                          BYTE g1, BYTE b1);
  static void PreviewTopToBottomBlackBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2, BYTE r1,
                                          BYTE g1, BYTE b1);
  static void PreviewTopToBottomWhiteBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2, BYTE r1,
                                          BYTE g1, BYTE b1);
  static void PreviewCircleBlackBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2, BYTE r1,
                                     BYTE g1, BYTE b1, int cx, int cy);
  static void PreviewCircleWhiteBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2, BYTE r1,
                                     BYTE g1, BYTE b1, int cx, int cy);
  static void PreviewCenterToSidesBlackBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2,
                                            BYTE r1, BYTE g1, BYTE b1, int cx, int cy);
  static void PreviewCenterToSidesWhiteBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2,
                                            BYTE r1, BYTE g1, BYTE b1, int cx, int cy);
  static void PreviewCenterToTopBottomBlackBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2,
                                                BYTE r1, BYTE g1, BYTE b1, int cx, int cy);
  static void PreviewCenterToTopBottomWhiteBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2,
                                                BYTE r1, BYTE g1, BYTE b1, int cx, int cy);
  static void PreviewSquareBlackBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2, BYTE r1,
                                     BYTE g1, BYTE b1, int cx, int cy);
  static void PreviewSquareWhiteBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2, BYTE r1,
                                     BYTE g1, BYTE b1, int cx, int cy);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;
  // The swatches and, for the prints, the notice.
  void PaintBeforeFrames() override;

  CButton baseGroup;
  CStatic swatch2;
  CStatic previewStatic;
  CStatic swatch1;

 private:
  void SplitColors();
};
