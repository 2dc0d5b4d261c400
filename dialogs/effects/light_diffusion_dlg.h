// The parameter dialog of the four light-diffusion commands: every bright
// pixel spreads its light over a disc (cloud) or along one, two or three
// lines (line, cross, snow). The preview runs only while the preview check
// is on, with its progress bar advancing once per row and the dialog's
// windows disabled, since a large radius can take long. After OK the
// opening command reads `radius`, `angles` (degrees, as many as the shape
// has) and the low byte of `threshold`.
#pragma once

#include <span>

#include "dialogs/effects/effect_dialog.h"

class CLightDiffusionDlg : public CEffectDialog {
 public:
  enum class Shape { Cloud, Line, Cross, Snow };

  explicit CLightDiffusionDlg(Shape shape, CWnd* pParent = nullptr);

  // Positions of the sliders, stored by OK: radius 1..150, the angles
  // -90..90 (rising to the right on screen for a positive angle), threshold 0..255.
  int radius = 0;
  int angles[3] = {0, 0, 0};
  int threshold = 0;

  Shape shape() const { return shape_; }
  // How many angle sliders the shape has (0 to 3).
  int AngleCount() const;

  BOOL OnInitDialog() override;

  // The light spread over the w x h area of `source` into `target`: the
  // effect's spread with `lineAngles` (radians, in the area's rows, which
  // run downward; none: the disc). Light neither enters from outside the
  // area nor leaves it. One progress step per row.
  static void PreviewSpread(CDC* source, CDC* target, int radius, std::span<const double> lineAngles, int threshold,
                            int w, int h, CProgressCtrl* progress);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

 private:
  Shape shape_;
};
