// The pile and tile dialog: twelve effects that streak the picture in runs
// of random length, in four directions each: piles (runs one pixel thick in
// the colour of their first pixel, shaded along the run), random tiles (the
// same runs as tiles of a chosen thickness) and brightness piles (the
// shading laid over each pixel's own colour). `mode` 0 to 11 is written by
// the opening command; after OK it reads `length`, `shade`, `thickness` and
// `gloss` (0 光沢あり, 1 光沢なし).
#pragma once

#include <span>

#include "dialogs/effects/effect_dialog.h"
#include "effects/sprays.h"

class CPileTileDlg : public CEffectDialog {
 public:
  struct Slider {
    const char* label;  // null: hidden (slider 1068 of the piles)
    int minimum, maximum, start;
  };
  struct Mode {
    const char* caption;
    Slider sliders[3];
  };
  static constexpr int kModeCount = 12;
  static std::span<const Mode> Modes();

  explicit CPileTileDlg(CWnd* pParent = nullptr);

  int mode = -1;  // 0 to 11; any other value shows the region unprocessed
  int length = 0;
  int shade = 0;
  int thickness = 0;
  int gloss = -1;

  BOOL OnInitDialog() override;

  // The run plan of a mode's preview (rows counted from the top of the
  // region) with gloss on or off; false for a mode outside 0 to 11.
  static bool PreviewPlan(int mode, bool glossy, lumareth::effects::RunPlan& plan);
  // The preview of a plan on the w x h area of `source` into `target`.
  static void Render(CDC* source, CDC* target, int w, int h, const lumareth::effects::RunPlan& plan);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

  CStatic labels[3];
  CEdit echoes[3];
  CSliderCtrl sliders[3];
  CStatic overviewStatic;
  CStatic previewStatic;
  CWnd* glossOn = nullptr;
  CWnd* glossOff = nullptr;
};
