// The parameter dialogs of the relief textures: the chocolate bar (blocks
// of their mean colour with a lit and a shaded rim), the cylinder (blocks
// shaded away from their middle row or column) and the twill (cells shaded
// by one of twelve patterns, on a straight lattice in mode 0 and a diagonal
// one in mode 1). Each previews the region with its own copy of the effect.
// The opening commands read the members after OK.
#pragma once

#include "dialogs/effects/effect_dialog.h"

class CChocolateBarDlg : public CEffectDialog {
 public:
  explicit CChocolateBarDlg(CWnd* pParent = nullptr);

  int width = 0;       // slider 1066, 3..300
  int length = 0;      // slider 1067, 3..300
  int depth = 0;       // slider 1068, 0..half the smaller block side
  int lightShade = 0;  // slider 1069, -255..255: added on the lit rims, taken off the shaded ones
  int feed = 0;        // slider 1070, 1..10: rows of blocks shifted by 1 / feed of a block
  int feedDirection = -1;  // 0 横送り (rows of blocks shifted), 1 縦送り (columns)

  BOOL OnInitDialog() override;
  // Width or length released: the depth's range becomes 0..half the smaller.
  void OnBlockSizeReleased(NMHDR* pNMHDR, LRESULT* pResult);

  static void PreviewChocolateBar(CDC* source, CDC* target, int width, int length, int depth, int light, int shade,
                                  int feed, bool horizontalFeed, int w, int h);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;
};

class CCylinderDlg : public CEffectDialog {
 public:
  explicit CCylinderDlg(CWnd* pParent = nullptr);

  int feedDirection = -1;  // 0 横送り, 1 縦送り
  int rounding = -1;       // 0 縦 (shaded across the rows), 1 横 (across the columns)
  int width = 0;           // slider 1066, 1..300
  int length = 0;          // slider 1067, 1..300
  int light = 0;           // slider 1068, 0..255
  int shade = 0;           // slider 1069, 0..255: tenths per pixel of distance
  int feed = 0;            // slider 1070, 1..10

  BOOL OnInitDialog() override;
  // 縦送り and 横 redraw the frames during the click itself, not at the
  // next paint.
  void OnRadioRepaint();

  static void PreviewCylinder(CDC* source, CDC* target, int width, int length, double light, double shade, int w,
                              int h, int rounding, int feed, bool horizontalFeed);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;
};

class CTwillDlg : public CEffectDialog {
 public:
  explicit CTwillDlg(CWnd* pParent = nullptr);

  int mode = -1;     // 0 縦横組織 (squares), 1 斜め組織 (diamonds)
  int radius = 0;    // slider 1066, 3..100
  int light = 0;     // slider 1067, 0..255
  int shade = 0;     // slider 1068, 0..255
  int pattern = -1;  // index of the pattern radio, 0..11

  BOOL OnInitDialog() override;

  // The effect's profile number of a pattern index (0 outside 0..11), and
  // the factor that turns the shade slider into the effect's shade: 1 / 255
  // for the two knit patterns, 0.1 for the others.
  static int ProfileOf(int pattern);
  static double ShadeFactorOf(int pattern);

  static void PreviewTwill(CDC* source, CDC* target, int mode, int pattern, int r, double light, double shade, int w,
                           int h);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

 private:
  int CheckedPattern() const;
};
