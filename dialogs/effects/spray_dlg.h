// The spray dialog: one dialog for the 22 effects that move, copy or recolour
// pixels (sprays, glass, sand pictures, lines and random lines, oil
// painting, noise and edges). `mode` (0 to 21, written by the opening
// command) picks the caption, the labels, ranges and starts of the two
// sliders, whether the second slider and the colour group show, and the
// preview. After OK the command reads `radius`, `parameter` and, in modes 19
// to 21, `drawColor`.
#pragma once

#include <span>

#include "dialogs/effects/effect_dialog.h"

class CSprayDlg : public CEffectDialog {
 public:
  // One row of the mode table.
  struct Mode {
    const char* caption;
    const char* label1;
    int min1, max1, start1;
    const char* label2;  // null: slider 1067, its label and echo are hidden
    int min2, max2, start2;
    const char* colorEntry;  // profile section "color"; null: no colour group
  };
  static std::span<const Mode> Modes();
  static constexpr int kModeCount = 22;

  explicit CSprayDlg(CWnd* pParent = nullptr);

  // The drawing colour of modes 19 to 21 (0x00BBGGRR); white until read
  // from the profile.
  COLORREF drawColor = 0xFFFFFF;
  // 0 to 21; any other value keeps the template's texts and computes no
  // preview.
  int mode = -1;
  // Slider 1066 and slider 1067, stored by OK; `parameter` is 0 after OK in
  // the modes that hide slider 1067.
  int radius = 0;
  int parameter = 0;

  BOOL OnInitDialog() override;
  void OnColorButton();

  // The preview of `mode` on the w x h area of `source` into `target`: a
  // and b the two slider positions, c the drawing colour. Values a mode
  // cannot use (a radius, coarseness or modulus below 1) write nothing.
  static void Preview(CDC* source, CDC* target, int w, int h, int mode, int a, int b, COLORREF c);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // The colour swatch: every pixel inside its one-pixel frame.
  void PaintBeforeFrames() override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

  CButton colorGroup;
  CStatic swatch;
  CStatic label1;
  CStatic label2;
  CSliderCtrl slider2;
  CEdit echo2;
  CStatic overviewStatic;
  CStatic previewStatic;
  CSliderCtrl slider1;
  CEdit echo1;
  CWnd* colorButton = nullptr;

 private:
  const Mode* CurrentMode() const;
};
