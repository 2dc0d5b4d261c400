// The frame every effect dialog stands on: the whole picture scaled into the
// overview frame with a red outline of the preview region, that region at
// actual size in the preview frame with the dialog's own copy of the effect
// written over it, the region moved by dragging (or clicking) in the
// overview, slider echoes, and the repaint that recomputes the preview when
// a slider is released or an option clicked.
//
// A dialog of its own derives from CEffectDialog, gives its template and its
// options, binds its sliders and buttons with the Bind* calls, and overrides
// RunPreview (and, where it differs, PreviewCondition or PaintBeforeFrames).
// Everything else here is the same for every effect dialog.
//
// Coordinates. The preview origin (`previewX`, `previewY`) is the column of
// the region's left edge and the stored row of its lowest row (stored rows
// count from the bottom of the picture). Device pixel (x, y) of the preview
// frame, y from the top, shows column previewX + x and stored row
// previewY + h - 1 - y.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

class CZnImage;

struct EffectFrameOptions {
  // How the user picks the region.
  enum class Region {
    Drag,        // button down in the overview captures; moves and the release move the region
    ClickMove,   // a button release in the overview moves the region; never captures
    WholeImage,  // no region: the preview is computed over the scaled picture in the overview
  };
  Region region = Region::Drag;
  int previewId = 1063;   // black-frame static showing the region at actual size
  int overviewId = 1064;  // black-frame static showing the whole picture scaled
  // Check box 1192 where the dialog has one: no preview while unchecked.
  int previewCheckId = 0;
  // Progress bar 1186 where the dialog has one (its range and steps are the
  // preview routine's business; ShowPreviewProgress binds it to the check).
  int progressId = 0;
  bool waitCursor = true;  // the wait cursor while a preview is computed
  // Windows disabled, in this order, while a preview is computed, and
  // enabled again in the same order on every way out; the dialog itself
  // last when disableDialog is set.
  std::vector<int> disableDuringPreview;
  bool disableDialog = false;

  // The defaults with the one change many dialogs make.
  static EffectFrameOptions WholeImageRegion() {
    EffectFrameOptions o;
    o.region = Region::WholeImage;
    return o;
  }
  static EffectFrameOptions NoWaitCursor() {
    EffectFrameOptions o;
    o.waitCursor = false;
    return o;
  }
  static EffectFrameOptions WithProgressBar() {
    EffectFrameOptions o;
    o.progressId = 1186;
    return o;
  }
};

class CEffectDialog : public CDialog {
 public:
  CEffectDialog(const lumareth::ui::DialogTemplate& dialogTemplate, EffectFrameOptions options,
                CWnd* pParent = nullptr);
  // The dialog keeps a pointer to its template, so the template must outlive
  // it (a static, as the resource templates are); a temporary is refused.
  CEffectDialog(lumareth::ui::DialogTemplate&& dialogTemplate, EffectFrameOptions options,
                CWnd* pParent = nullptr) = delete;

  int previewX = 0;
  int previewY = 0;

  // ---- The frame's arithmetic (pure, for the handlers and for tests) ---------------
  // The overview scale: min(aw / W, ah / H) as a single-precision float.
  static float OverviewScale(int aw, int ah, int W, int H);
  // The red outline of the region on the overview, one pixel inside the
  // scaled outline of the region and clipped to the scaled picture:
  // {left, top, right, bottom} as the pen visits its corners.
  static CRect RedFrameRect(int previewX, int previewY, int pw, int ph, float s, int W, int H);
  // The region {previewX, previewY, previewX + pw, previewY + ph} clipped to
  // the picture, in (column, stored row).
  static CRect PreviewRegion(int previewX, int previewY, int pw, int ph, int W, int H);
  // The origin the pointer at (x, y) of the overview (relative to its
  // top-left corner) gives, clamped so that the region stays inside the
  // picture (or at 0 where the picture is smaller than the frame).
  static CPoint OriginFromOverviewPoint(int x, int y, float s, int pw, int ph, int W, int H);

  // ---- Frame handlers -----------------------------------------------------------------
  BOOL OnInitDialog() override;  // the framework's, then the origin 0, 0
  void OnPaint() override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  // Release repaint (NM_RELEASEDCAPTURE of a slider).
  void OnSliderReleased(NMHDR* pNMHDR, LRESULT* pResult);
  // Click repaint (BN_CLICKED of an option button or check box).
  void OnRadioClicked();
  // The preview check: shows the progress bar, empty, when checked (hides
  // it when not); does not repaint.
  void OnPreviewCheckClicked();

  // The size of the preview frame (pw x ph) and of the overview frame's
  // client area, in pixels.
  CSize PreviewFrameSize() const;
  CSize OverviewFrameSize() const;
  // The picture the dialog shows (the document's), or null.
  static CZnImage* Image();

 protected:
  // ---- What a dialog adds -----------------------------------------------------------------
  // Slider echo: on every NM_CUSTOMDRAW of the slider its position, as
  // `format` writes it (decimal by default), becomes the text of the edit.
  void BindSliderEcho(int sliderId, int editId, std::function<std::string(int)> format = nullptr);
  // NM_RELEASEDCAPTURE of these sliders runs the release repaint.
  void BindReleaseRepaint(std::initializer_list<int> sliderIds);
  // BN_CLICKED of these buttons runs the click repaint.
  void BindClickRepaint(std::initializer_list<int> buttonIds);
  // The repaint both run: {0, 0, 1, 1} of the client area invalidated with
  // erase; the paint handler redraws both frames and the preview.
  void RequestRepaint();
  // The preview check unchecked and the progress bar hidden (OnInitDialog of
  // the dialogs with a preview check).
  void ResetPreviewCheck();
  // The colour button: the colour read from profile section "color" under
  // `entry` (`defaultColor` when absent), the colour dialog opened with it
  // in its full form; on OK the choice is written to the entry at once,
  // stored in `color` and the dialog repaints. True when a colour was chosen.
  bool ChooseProfileColor(const char* entry, COLORREF defaultColor, COLORREF& color);
  // A colour swatch (a static whose outermost pixel ring is its frame)
  // filled with `color` inside the frame; nothing when absent.
  void PaintSwatch(int swatchId, COLORREF color);
 public:
  // The colour kept in profile section "color" under `entry` (a COLORREF,
  // clamped to 0..0xFFFFFF), `defaultColor` when absent.
  static COLORREF StoredColor(const char* entry, COLORREF defaultColor);

 protected:
  // The position of a slider of the dialog (TBM_GETPOS), 0 when absent.
  int SliderPos(int sliderId) const;
  // A slider of the dialog given its range (TBM_SETRANGEMIN, then
  // TBM_SETRANGEMAX with a redraw) and then its position; nothing when absent.
  void SetSlider(int sliderId, int low, int high, int pos);
  // Whether a button of the dialog is checked (BM_GETCHECK).
  bool IsChecked(int buttonId) const;
  // The preview progress bar, or null.
  CProgressCtrl* PreviewProgress();

  // Runs before the overview is drawn on every paint (a histogram graph).
  virtual void PaintBeforeFrames() {}
  // Whether the preview is computed on this paint: by default the preview
  // check (where the dialog has one) is checked and the dialog does not hold
  // the mouse capture.
  virtual bool PreviewCondition();
  // The dialog's preview routine: `source` holds the unprocessed region at
  // its top-left corner (w x h, inside a pw x ph bitmap cleared to black;
  // for WholeImage the scaled picture), `target` is the preview frame's (or
  // the overview's) device context. Reads with GetPixel, writes with
  // SetPixelV. The default computes nothing.
  virtual void RunPreview(CDC* /*source*/, CDC* /*target*/, int /*w*/, int /*h*/) {}

  // Named apart from the helpers dialogs build their options with (Options(),
  // FrameOptions()), which it would otherwise hide.
  const EffectFrameOptions& GetFrameOptions() const { return options_; }

 private:
  void OnCustomDrawEcho(NMHDR* pNMHDR, LRESULT* pResult);
  // The overview frame's rectangle in the dialog's client coordinates.
  CRect OverviewRectInClient() const;
  void MoveRegionTo(CPoint point);
  void PaintRegionPreview();
  void PaintWholeImagePreview();
  // The preview computation with its busy state (wait cursor, disabled
  // windows), given back on every way out.
  void ComputePreview(CDC* source, CDC* target, int w, int h);

  struct Echo {
    int sliderId;
    int editId;
    std::function<std::string(int)> format;
  };
  EffectFrameOptions options_;
  std::vector<Echo> echoes_;
};
