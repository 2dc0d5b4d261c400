// Every effect dialog as it opens: for each dialog and each mode its opening
// command gives it, the range and the start position of every slider (and of
// the add-noise dialog's two up-down controls), read from the controls once
// OnInitDialog has run. One table, so that a range narrowed or a start moved
// in any dialog shows here even where that dialog's own tests look elsewhere.
//
// The table is complete by construction: a row must name every slider and
// up-down control of the dialog's template, apart from those the template
// hides and nothing refers to (the sliders 1196 to 1198, the tone dialog's
// up-down). Hidden sliders that the dialog leaves alone keep the control's
// default range 0..100 and the position 0 that data exchange puts there.
//
// The pictures are chosen so that a side exchanged for the other, or the
// smaller side taken for the larger, changes a picture-bound range: 320 x 213
// and the same turned upright, 213 x 320.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dialogs/effects/add_noise_dlg.h"
#include "dialogs/effects/blinds_dlg.h"
#include "dialogs/effects/blur_sharpen_dlg.h"
#include "dialogs/effects/camera_shake_dlg.h"
#include "dialogs/effects/cells_dlg.h"
#include "dialogs/effects/color_adjust_dlg.h"
#include "dialogs/effects/draw_outline_dlg.h"
#include "dialogs/effects/drawing_style_dlg.h"
#include "dialogs/effects/histogram_correction_dlg.h"
#include "dialogs/effects/hue_gradation_dlg.h"
#include "dialogs/effects/light_diffusion_dlg.h"
#include "dialogs/effects/light_source_dlg.h"
#include "dialogs/effects/liquid_dlg.h"
#include "dialogs/effects/max_min_brightness_dlg.h"
#include "dialogs/effects/metallize_dlg.h"
#include "dialogs/effects/moving_spray_dlg.h"
#include "dialogs/effects/pile_tile_dlg.h"
#include "dialogs/effects/polygon_tile_dlg.h"
#include "dialogs/effects/random_polygon_dlg.h"
#include "dialogs/effects/reduced_image_dlg.h"
#include "dialogs/effects/relief_dlg.h"
#include "dialogs/effects/roll_dlg.h"
#include "dialogs/effects/single_hue_filter_dlg.h"
#include "dialogs/effects/sphere_tile_dlg.h"
#include "dialogs/effects/spray_dlg.h"
#include "dialogs/effects/tone_adjust_dlg.h"
#include "dialogs/effects/unsharp_mask_dlg.h"
#include "support/effect_kit.h"

namespace {

using effectkit::EffectDialogTest;

// A slider (TBM_GETRANGEMIN, TBM_GETRANGEMAX, TBM_GETPOS) or an up-down
// control (UDM_GETRANGE, UDM_GETPOS) as the dialog opens.
struct Control {
  int id;
  int lo, hi, pos;
  bool operator==(const Control&) const = default;
};
void PrintTo(const Control& c, std::ostream* os) { *os << c.id << ": " << c.lo << ".." << c.hi << " at " << c.pos; }

enum class Picture { Wide, Tall };  // 320 x 213, 213 x 320

struct RangeCase {
  std::string name;
  std::function<std::unique_ptr<CDialog>()> make;
  std::vector<Control> controls;
  Picture picture = Picture::Wide;
};

// A dialog of class D with its `mode` written, as its opening command does.
template <class D>
std::function<std::unique_ptr<CDialog>()> WithMode(int mode) {
  return [mode] {
    auto d = std::make_unique<D>();
    d->mode = mode;
    return d;
  };
}
template <class D>
std::function<std::unique_ptr<CDialog>()> Plain() {
  return [] { return std::make_unique<D>(); };
}

// A slider the dialog never sets: the control's default range, and the 0
// that data exchange put there.
constexpr Control Untouched(int id) { return {id, 0, 100, 0}; }

bool IsUpDown(const lumareth::ui::DialogItemTemplate& item) { return item.className == "msctls_updown32"; }
bool IsSlider(const lumareth::ui::DialogItemTemplate& item) { return item.className == "msctls_trackbar32"; }

Control Read(CDialog& d, int id, bool upDown) {
  CWnd* w = d.GetDlgItem(id);
  if (upDown) {
    const auto range = static_cast<std::uintptr_t>(w->SendMessage(UDM_GETRANGE));
    const auto pos = static_cast<std::uintptr_t>(w->SendMessage(UDM_GETPOS));
    return {id, static_cast<short>(HIWORD(range)), static_cast<short>(LOWORD(range)),
            static_cast<short>(LOWORD(pos))};
  }
  return {id, effectkit::SliderMin(d, id), effectkit::SliderMax(d, id), effectkit::SliderPos(d, id)};
}

std::vector<RangeCase> Cases() {
  std::vector<RangeCase> cases;
  const auto add = [&](std::string name, std::function<std::unique_ptr<CDialog>()> make,
                       std::vector<Control> controls, Picture picture = Picture::Wide) {
    cases.push_back({std::move(name), std::move(make), std::move(controls), picture});
  };
  const Control untouched1068 = Untouched(1068), untouched1069 = Untouched(1069), untouched1070 = Untouched(1070);

  // ---- Filters, kernels and colour -----------------------------------------------------------
  // Drawing styles: sensitivity, strength, then the mode's vagueness,
  // brightness and sharpness (hidden rows untouched).
  {
    const Control sensitivity{1066, 1, 5, 3}, strength{1067, 1, 3, 2};
    const Control inkBlur{1068, 0, 5, 2}, inkBrightness{1069, 10, 70, 30};
    const Control pressure{1068, 1, 5, 5}, roughness{1068, 1, 15, 5};
    const Control density200{1069, 0, 254, 200}, density250{1069, 0, 254, 250};
    const std::vector<std::vector<Control>> modes = {
        {sensitivity, strength, inkBlur, inkBrightness, {1070, 0, 100, 50}},
        {sensitivity, strength, inkBlur, inkBrightness, {1070, 0, 100, 50}},
        {sensitivity, strength, inkBlur, inkBrightness, {1070, 1, 254, 128}},
        {sensitivity, strength, untouched1068, untouched1069, untouched1070},
        {sensitivity, strength, pressure, density200, untouched1070},
        {sensitivity, strength, pressure, density200, untouched1070},
        {sensitivity, strength, pressure, density250, untouched1070},
        {sensitivity, strength, roughness, density200, untouched1070},
        {sensitivity, strength, roughness, density200, untouched1070},
        {sensitivity, strength, roughness, density250, untouched1070},
    };
    for (int m = 0; m < 10; ++m) add("drawing style " + std::to_string(m), WithMode<CDrawingStyleDlg>(m), modes[m]);
  }
  add("draw outline", Plain<CDrawOutlineDlg>(), {{1066, 1, 5, 3}, {1067, 1, 3, 2}});
  // The range set over the position 0 moves it to the range's low end.
  for (int m = 1; m <= 3; ++m) add("blur and sharpen " + std::to_string(m), WithMode<CBlurSharpenDlg>(m), {{1066, 1, 5, 1}});
  add("unsharp mask 4", WithMode<CUnsharpMaskDlg>(4), {{1066, 1, 5, 1}, {1067, 1, 40, 1}});
  add("unsharp mask 5 (flow)", WithMode<CUnsharpMaskDlg>(5), {{1066, 1, 9, 1}, {1067, 1, 5, 1}});
  for (int m = 0; m <= 1; ++m) add("max/min brightness " + std::to_string(m), WithMode<CMaxMinBrightnessDlg>(m), {{1066, 1, 20, 10}});
  // Halves and tenths of the picture's own sides.
  add("camera shake, wide", Plain<CCameraShakeDlg>(), {{1066, -160, 160, 32}, {1067, -106, 106, 21}});
  add("camera shake, tall", Plain<CCameraShakeDlg>(), {{1066, -106, 106, 21}, {1067, -160, 160, 32}}, Picture::Tall);
  add("histogram correction", Plain<CHistogramCorrectionDlg>(), {{1066, 0, 255, 0}, {1067, 0, 255, 255}});
  add("single-hue filter", Plain<CSingleHueFilterDlg>(), {{1066, -180, 180, 0}});
  {
    const std::vector<std::vector<Control>> modes = {
        {{1066, -255, 255, 0}, {1067, -255, 255, 0}, {1068, -255, 255, 0}},
        {{1066, -100, 100, 0}, {1067, -100, 100, 0}, {1068, -100, 100, 0}},
        {{1066, -180, 180, 0}, {1067, -255, 255, 0}, {1068, -255, 255, 0}},
        {{1066, 0, 255, 128}, {1067, 0, 255, 128}, {1068, 0, 255, 128}},
        {{1066, 5, 50, 10}, {1067, 5, 50, 10}, {1068, 5, 50, 10}},
    };
    for (int m = 1; m <= 5; ++m) add("colour adjustment " + std::to_string(m), WithMode<CColorAdjustDlg>(m), modes[m - 1]);
  }
  {
    const std::vector<std::vector<Control>> modes = {
        {{1066, -100, 100, 0}}, {{1066, -100, 100, 0}}, {{1066, 2, 10, 4}}, {{1066, 0, 255, 128}}};
    for (int m = 1; m <= 4; ++m) add("tone adjustment " + std::to_string(m), WithMode<CToneAdjustDlg>(m), modes[m - 1]);
  }
  // Size 1..10 at the 1 data exchange wrote; roughness 10..10000 at 100.
  add("add noise", Plain<CAddNoiseDlg>(), {{1189, 1, 10, 1}, {1191, 10, 10000, 100}});

  // ---- Light, texture, shape and geometry ------------------------------------------------------
  using Shape = CLightDiffusionDlg::Shape;
  const auto diffusion = [](Shape shape) {
    return [shape]() -> std::unique_ptr<CDialog> { return std::make_unique<CLightDiffusionDlg>(shape); };
  };
  add("light diffusion cloud", diffusion(Shape::Cloud), {{1066, 1, 150, 20}, {1067, 0, 255, 255}});
  add("light diffusion line", diffusion(Shape::Line), {{1066, 1, 150, 20}, {1067, -90, 90, 0}, {1068, 0, 255, 255}});
  add("light diffusion cross", diffusion(Shape::Cross),
      {{1066, 1, 150, 20}, {1067, -90, 90, 45}, {1068, -90, 90, -45}, {1069, 0, 255, 255}});
  add("light diffusion snow", diffusion(Shape::Snow),
      {{1066, 1, 150, 20}, {1067, -90, 90, -30}, {1068, -90, 90, 30}, {1069, -90, 90, 90}, {1070, 0, 255, 255}});
  // No position is set: each slider stands at the low end of its range.
  for (int m = 0; m <= 1; ++m) add("liquid " + std::to_string(m), WithMode<CLiquidDlg>(m), {{1066, 1, 5, 1}, {1067, 10, 70, 10}});
  add("liquid 2 (illustration)", WithMode<CLiquidDlg>(2), {{1066, 31, 150, 31}, {1067, 30, 70, 30}});
  add("painting", Plain<CPaintingDlg>(), {{1066, 1, 7, 3}, {1067, 0, 48, 24}});
  // The side slider keeps its range and start where it is hidden.
  for (int m = 0; m <= 6; ++m) {
    const bool turns = m == 4 || m == 6;
    add("hue gradation " + std::to_string(m), WithMode<CHueGradationDlg>(m),
        {{1066, -180, 180, 0}, turns ? Control{1067, 1, 6, 1} : Control{1067, 1, 30, 10}, {1068, 5, 100, 20}});
  }
  // The radius range follows the interval (trunc(0.92 x 20) = 18), except
  // in the honeycomb modes; hidden rows keep their ranges and starts.
  for (int m = 0; m <= 6; ++m) {
    const bool honeycomb = m >= 5;
    add("sphere tile " + std::to_string(m), WithMode<CSphereTileDlg>(m),
        {{1066, 5, 100, 20}, {1067, 4, honeycomb ? 100 : 18, 16}, {1068, 1, 100, 50}, {1069, 1, 100, 5}, {1070, 0, 6, 0}});
  }
  add("circle mosaic", Plain<CCircleMosaicDlg>(), {{1066, 3, 100, 10}, {1067, 0, 50, 0}});
  add("beads", Plain<CBeadsDlg>(), {{1066, 3, 100, 10}, {1067, 0, 255, 100}, {1068, 0, 255, 100}, {1069, 0, 50, 0}});
  // Height 0..m / 2 at m / 20, m the smaller side (213).
  for (Picture p : {Picture::Wide, Picture::Tall})
    add(std::string("button bevel, ") + (p == Picture::Wide ? "wide" : "tall"), Plain<CButtonBevelDlg>(),
        {{1066, 0, 106, 10}, {1067, -255, 255, 128}, {1068, -255, 255, 128}}, p);
  for (int m = 0; m <= 11; ++m) {
    const bool tiles = m >= 4 && m <= 7;
    add("pile and tile " + std::to_string(m), WithMode<CPileTileDlg>(m),
        {{1066, 2, 100, 10}, tiles ? Control{1067, 2, 100, 10} : Control{1067, 0, 255, 100}, {1068, 1, 255, 100}});
  }
  // D = trunc(sqrt(320² + 213²)) = trunc(384.4...) = 384: size 0..D / 10 at
  // D / 20, spread 0..D at D / 2. The frame: 0..min / 2 at min / 20, the
  // spread slider hidden and untouched.
  for (Picture p : {Picture::Wide, Picture::Tall}) {
    const std::string shape = p == Picture::Wide ? ", wide" : ", tall";
    for (int m = 0; m <= 1; ++m)
      add("light source " + std::to_string(m) + shape, WithMode<CLightSourceDlg>(m), {{1066, 0, 38, 19}, {1067, 0, 384, 192}}, p);
    add("light source 2 (frame)" + shape, WithMode<CLightSourceDlg>(2), {{1066, 0, 106, 10}, Untouched(1067)}, p);
  }
  for (int m = 0; m <= 5; ++m)
    add("blinds " + std::to_string(m), WithMode<CBlindsDlg>(m), {{1066, 10, 150, 30}, {1067, -255, 255, 30}, {1068, -255, 255, 30}});
  add("square pyramid", Plain<CSquarePyramidDlg>(), {{1066, 1, 50, 10}, {1067, 1, 50, 10}, {1068, 10, 30, 20}, {1069, 10, 30, 20}});

  // ---- Sprays, reliefs, cells, tiles ---------------------------------------------------------------
  {
    struct SprayMode {
      Control first;
      Control second;  // untouched where the mode hides it
    };
    const Control radius{1066, 2, 300, 10}, sand{1066, 2, 300, 100}, noise{1066, 1, 255, 50}, edge{1066, 1, 254, 1};
    const Control hidden = Untouched(1067);
    const std::vector<SprayMode> modes = {
        {radius, hidden},                          // 0 spray
        {radius, hidden},                          // 1 cut glass
        {radius, hidden},                          // 2 block glass
        {sand, hidden},                            // 3 sand picture
        {radius, hidden},                          // 4 to 7 directed sprays
        {radius, hidden},
        {radius, hidden},
        {radius, hidden},
        {radius, {1067, -90, 90, 0}},              // 8 spray at an angle
        {radius, hidden},                          // 9, 10 lines
        {radius, hidden},
        {{1066, 1, 5, 1}, {1067, 1, 50, 10}},      // 11 oil painting
        {radius, {1067, 1, 50, 10}},               // 12, 13 random lines
        {radius, {1067, 1, 50, 10}},
        {radius, hidden},                          // 14, 15 cut glass across and along
        {radius, hidden},
        {noise, hidden},                           // 16, 17 noise
        {noise, hidden},
        {edge, {1067, -255, 255, -50}},            // 18 shaded edges
        {edge, hidden},                            // 19 coloured edges
        {sand, hidden},                            // 20, 21 one-colour sand pictures
        {sand, hidden},
    };
    for (int m = 0; m < static_cast<int>(modes.size()); ++m)
      add("spray " + std::to_string(m), WithMode<CSprayDlg>(m), {modes[m].first, modes[m].second});
  }
  add("chocolate bar", Plain<CChocolateBarDlg>(),
      {{1066, 3, 300, 50}, {1067, 3, 300, 40}, {1068, 0, 20, 10}, {1069, -255, 255, 50}, {1070, 1, 10, 1}});
  add("cylinder", Plain<CCylinderDlg>(),
      {{1066, 1, 300, 100}, {1067, 1, 300, 50}, {1068, 0, 255, 100}, {1069, 0, 255, 50}, {1070, 1, 10, 1}});
  for (int m = 0; m <= 1; ++m)
    add("twill " + std::to_string(m), WithMode<CTwillDlg>(m), {{1066, 3, 100, 10}, {1067, 0, 255, 100}, {1068, 0, 255, 100}});
  add("crystal", Plain<CCrystalDlg>(), {{1066, 3, 100, 10}, {1067, 0, 255, 100}, {1068, 0, 255, 100}});
  add("glass", Plain<CGlassDlg>(), {{1066, 3, 30, 10}, {1067, 3, 30, 10}});
  // Roughness 2..M at M / 10, M the larger side / 10 = 32.
  for (Picture p : {Picture::Wide, Picture::Tall})
    add(std::string("washi, ") + (p == Picture::Wide ? "wide" : "tall"), Plain<CJapanesePaperDlg>(),
        {{1066, 1, 7, 3}, {1067, 0, 48, 24}, {1068, 2, 32, 3}}, p);
  for (int m = 0; m <= 2; ++m) add("polygon tile " + std::to_string(m), WithMode<CPolygonTileDlg>(m), {{1066, 5, 100, 20}});
  // The command hands the range over; the start is its middle, (8 + 107) / 2.
  for (int m = 0; m <= 1; ++m)
    add("random polygon " + std::to_string(m),
        [m]() -> std::unique_ptr<CDialog> {
          auto d = std::make_unique<CRandomPolygonDlg>();
          d->mode = m;
          d->finenessMin = 8;
          d->finenessMax = 107;
          return d;
        },
        {{1066, 8, 107, 57}});
  for (int m = 1; m <= 2; ++m) add("roll " + std::to_string(m), WithMode<CRollDlg>(m), {{1066, -100, 100, 0}, {1067, 0, 360, 0}});
  for (int m = 3; m <= 4; ++m) add("rotation " + std::to_string(m), WithMode<CRollDlg>(m), {{1066, 0, 100, 30}, {1067, -89, 89, 45}});
  for (int m = 0; m <= 1; ++m) add("metallize " + std::to_string(m), WithMode<CMetallizeDlg>(m), {{1066, 10, 70, 10}});
  for (int m = 1; m <= 3; ++m) add("reduced image " + std::to_string(m), WithMode<CReducedImageDlg>(m), {{1066, 2, 30, 10}});
  add("moving spray", Plain<CMovingSprayDlg>(), {{1066, 2, 300, 10}});
  return cases;
}

class EffectDialogRanges : public EffectDialogTest {};

}  // namespace

TEST_F(EffectDialogRanges, EveryDialogOpensWithItsSlidersRangesAndStartPositions) {
  const std::set<int> spareSliders = {1196, 1197, 1198};
  const auto noRole = [&](const lumareth::ui::DialogItemTemplate& item) {
    return (IsSlider(item) && spareSliders.count(item.id)) || (IsUpDown(item) && !(item.style & WS_VISIBLE));
  };
  int dialogs = 0, controls = 0;
  for (const RangeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const bool wide = c.picture == Picture::Wide;
    auto image = std::make_unique<CZnImage>(wide ? 320 : 213, wide ? 213 : 320, 0, 0, 0);
    effectkit::FillPixels(*image, effectkit::Varied);
    SetPicture(std::move(image));
    std::unique_ptr<CDialog> dialog = c.make();
    std::vector<Control> got;
    std::vector<Control> want;
    Run(*dialog, [&](CDialog& d) {
      const lumareth::ui::DialogTemplate* t = d.GetTemplate();
      ASSERT_NE(t, nullptr);
      // The template's sliders and up-downs in template order, each read
      // from the control and looked up in the row.
      for (const lumareth::ui::DialogItemTemplate& item : t->items) {
        if (!(IsSlider(item) || IsUpDown(item)) || noRole(item)) continue;
        got.push_back(Read(d, item.id, IsUpDown(item)));
        bool listed = false;
        for (const Control& row : c.controls)
          if (row.id == item.id) {
            want.push_back(row);
            listed = true;
          }
        if (!listed) ADD_FAILURE() << "control " << item.id << " is not in the table";
      }
      driver.Click(&d, IDCANCEL);
    });
    EXPECT_EQ(got, want);
    EXPECT_EQ(want.size(), c.controls.size()) << "a row names a control the template does not have";
    ++dialogs;
    controls += static_cast<int>(got.size());
  }
  RecordProperty("dialogs", dialogs);
  RecordProperty("controls", controls);
}
