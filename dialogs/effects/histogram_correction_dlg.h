// The parameter dialog of the histogram correction, a levels stretch: the
// user picks a channel (RGB, R, G or B) and a minimum and a maximum input
// level; the levels between them are spread over 0 to 255. Besides the two
// frames it draws the picture's histogram (counted once when the dialog
// opens) in static 1188: the counts of the chosen channel as bars, the two
// levels as dotted lines. After OK the opening command reads `minimum`,
// `maximum` and `channel`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "dialogs/effects/effect_dialog.h"

class CHistogramCorrectionDlg : public CEffectDialog {
 public:
  explicit CHistogramCorrectionDlg(CWnd* pParent = nullptr);

  // Positions of sliders 1066 and 1067 and the checked channel radio (0 RGB,
  // 1 R, 2 G, 3 B), stored by OK.
  int minimum = 0;
  int maximum = 0;
  int channel = -1;

  BOOL OnInitDialog() override;

  // A channel value c through the levels lo..hi: 255 / (hi - lo) × (c - lo),
  // held in single precision, limited to 0..255 and truncated. With hi = lo
  // a value above lo gives 255 and any other 0; with hi < lo the mapping is
  // inverted between them.
  static int LevelsValue(int c, int lo, int hi);
  // The graph's scale M: the largest three-channel count over bins 1 to 254
  // (the clipped ends do not count), 0 when they are all empty.
  static std::int64_t GraphScale(const int* red, const int* green, const int* blue);
  // Where a bar of `value` ends in a graph ch pixels high (it is drawn from
  // row ch - 2 up to, not including, this row): trunc((ch - 2) - value / M ×
  // (ch - 2)) with M in single precision, 0 where that is negative; with no
  // scale (M <= 0) no bar: ch - 2.
  static int BarTop(std::int64_t value, std::int64_t m, int ch);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void PaintBeforeFrames() override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

  CEdit maxEdit;
  CEdit minEdit;
  CSliderCtrl maxSlider;
  CSliderCtrl minSlider;
  CStatic histogramStatic;
  CStatic overviewStatic;
  CStatic previewStatic;

  // Counts of the picture's pixels by red, green and blue byte.
  std::array<int, 256> redHistogram{};
  std::array<int, 256> greenHistogram{};
  std::array<int, 256> blueHistogram{};

 private:
  // The channel (0 RGB, 1 R, 2 G, 3 B) of the first radio of `order` that
  // is checked; -1 when none is.
  int FirstCheckedChannel(std::initializer_list<int> order) const;
  // The count of a bin for a channel: the three counts' sum for RGB.
  std::int64_t BarValue(int channel, std::size_t bin) const;
};
