// The dialog of the three polygon-tile commands: `mode` 0 triangles
// ("正三角形"), 1 rhombuses ("ひし形"), 2 hexagons ("正六角形"); one slider for
// the side length (5 to 100, start 20) and the tiling previewed on the
// region. Any other mode keeps the template caption and previews nothing.
// After OK the opening command reads `sideLength`.
#pragma once

#include "dialogs/effects/effect_dialog.h"

class CPolygonTileDlg : public CEffectDialog {
 public:
  explicit CPolygonTileDlg(CWnd* pParent = nullptr);

  int mode = 0;
  // Position of slider 1066, stored by OK.
  int sideLength = 0;

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

  CStatic overviewStatic;
  CStatic previewStatic;
  CSliderCtrl sideSlider;
  CEdit sideEcho;
};
