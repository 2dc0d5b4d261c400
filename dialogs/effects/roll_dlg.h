// The dialog of the roll effects. `mode` 1 "ロール（水平）" and 2 "ロール（垂直）"
// wrap the picture round an upright or a lying cylinder: shade -100..100
// and angle 0..360, both starting at 0. Modes 3 "回転（水平）" and 4
// "回転（垂直）" turn the flat picture about its vertical or horizontal centre
// line (shade 0..100 at 30, angle -89..89 at 45) and fill the freed margins
// with a background colour kept in profile section "color" under
// "kaiten_h" or "kaiten_v" (white when absent); no command opens them.
// There is no region: the whole picture, scaled to fit the picture frame
// (fitted to the picture's proportions when the dialog opens), is shown with
// the effect. After OK the opening command reads `shade` and `angle`.
#pragma once

#include <vector>

#include "dialogs/effects/effect_dialog.h"

class CRollDlg : public CEffectDialog {
 public:
  explicit CRollDlg(CWnd* pParent = nullptr);

  COLORREF backColor = 0xFFFFFF;
  int mode = 0;
  // Positions of sliders 1066 and 1067, stored by OK.
  int shade = 0;
  int angle = 0;

  BOOL OnInitDialog() override;
  void OnPaint() override;
  void OnBackColor();

  // The previews on a scaled picture sw x sh (three bytes a pixel, blue,
  // green, red, rows from the top), each returning its result and its size.
  // Rolls: the front half of a cylinder round which the picture is wrapped,
  // 2r wide (high), r = trunc(sw / 2pi) (sh); darkened by shade x (r - r
  // sin(theta)) / scale; turned by trunc(offset x scale) pixels.
  struct Picture {
    int width = 0;
    int height = 0;
    std::vector<BYTE> bytes;
  };
  static Picture RollHorizontal(const Picture& source, double scale, double shade, int offset);
  static Picture RollVertical(const Picture& source, double scale, double shade, int offset);
  // Turns: the picture narrowed to cos(angle) about its centre line, one
  // half lightened and the other darkened by shade / side x sin(angle) x the
  // distance from the line, the margins in `background`.
  static Picture RotateHorizontal(const Picture& source, double shade, int angle, COLORREF background);
  static Picture RotateVertical(const Picture& source, double shade, int angle, COLORREF background);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

 private:
  const char* ColourEntry() const;
};
