// The dialog of the seven disc and sphere tile commands. `mode` picks the
// command, its caption, the controls shown and the preview:
//   0 円板          1 球           2 柄入りの球     3 丸く盛上げる
//   4 柄入りの円板  5 蜂の巣       6 柄入りの蜂の巣
// Sliders: interval 5..100 (start 20), radius 4..trunc(0.92 x interval)
// (start 16; 4..100 in modes 5 and 6, where it is the cell spacing),
// brightness 1..100 (50), shade 1..100 (5), light position 0..6 (0, shown
// as a word). The radius range follows the interval when the interval
// slider is released. The background colour is kept in profile section
// "color" under "CircleNew" (black when absent). After OK the opening
// command reads `interval`, `radius`, `brightness`, `shade`,
// `lightPosition` and `backColor`; hidden sliders still deliver theirs.
#pragma once

#include <string>

#include "dialogs/effects/effect_dialog.h"

class CSphereTileDlg : public CEffectDialog {
 public:
  explicit CSphereTileDlg(CWnd* pParent = nullptr);

  struct Rgb {
    BYTE red = 0, green = 0, blue = 0;
  };
  Rgb backColor;
  int mode = 0;
  int interval = 0;
  int radius = 0;
  int brightness = 0;
  int shade = 0;
  int lightPosition = 0;
  COLORREF color = 0;

  BOOL OnInitDialog() override;
  void OnPaint() override;
  void OnColorButton();
  void OnIntervalReleased(NMHDR* pNMHDR, LRESULT* pResult);
  void OnCustomDrawLight(NMHDR* pNMHDR, LRESULT* pResult);

  // The word of a light position ("中央", "左上", ... "左下"); empty outside 0..6.
  static std::string LightWord(int position);
  // The radius maximum for an interval: trunc(0.92 x interval).
  static int RadiusMaximum(int interval);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

 private:
  void SetBackColor(COLORREF c);
};
