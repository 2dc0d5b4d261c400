// The parameter dialogs of the blinds and of the button bevel.
//
// Blinds: `mode` (written by the opening command) 0 horizontal, 1 vertical,
// 2 left diagonal, 3 right diagonal, 4 a grid of both straight ones, 5 both
// diagonals; a brightness sawtooth repeating every `width` pixels with the
// strength shade / 10. After OK the command reads `width`, `shade1` and, in
// modes 4 and 5, `shade2`.
//
// Button bevel: the whole picture in the overview (which takes the
// picture's shape) with the bevel on it, its height scaled with the picture.
// After OK the command reads `height`, `horizontalLight` and `verticalLight`.
#pragma once

#include "dialogs/effects/effect_dialog.h"

class CBlindsDlg : public CEffectDialog {
 public:
  explicit CBlindsDlg(CWnd* pParent = nullptr);

  int width = 0;   // slider 1066, 10..150
  int shade1 = 0;  // slider 1067, -255..255
  int shade2 = 0;  // slider 1068, -255..255 (modes 4 and 5)
  int mode = -1;

  BOOL OnInitDialog() override;

  // The mode's sawtooth over the w x h area of `source` into `target`, the
  // phase counted from the area's own corner.
  static void PreviewBlinds(CDC* source, CDC* target, int mode, int width, double strength1, double strength2, int w,
                            int h);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;
};

class CButtonBevelDlg : public CEffectDialog {
 public:
  explicit CButtonBevelDlg(CWnd* pParent = nullptr);

  int height = 0;           // slider 1066, 0..half the shorter side
  int horizontalLight = 0;  // slider 1067, -255..255
  int verticalLight = 0;    // slider 1068, -255..255

  BOOL OnInitDialog() override;

  // The bevel of strip height t over the w x h area of `source` into `target`.
  static void PreviewBevel(CDC* source, CDC* target, int w, int h, int t, int a, int b);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;
};
