// The colour-filter commands: the two-colour and single-hue filters, the hue
// gradations, the two-colour gradations, printed matter, stripes and colour
// densities, and the metals.
#include <optional>

#include "dialogs/effects/hue_gradation_dlg.h"
#include "dialogs/effects/liquid_dlg.h"
#include "dialogs/effects/metallize_dlg.h"
#include "dialogs/effects/single_hue_filter_dlg.h"
#include "dialogs/effects/two_color_dlg.h"
#include "document/effect_families.h"
#include "document/tessaly_doc.h"
#include "effects/kernels.h"
#include "image/zn_image.h"
#include "res/effect_resource_colourfilters.h"

namespace lumareth::effects {

namespace {

// The progress range of the commands whose routines take more than the
// standard two steps per row.
// A command whose routine steps through the rows more than twice.
void ProgressRows(CTessalyDoc& doc, EffectRun& run, int stepsPerRow) {
  // Sets the upper end as stepsPerRow times the picture's height at the time of the body, before
  // Apply runs; for example 4 steps on a 300-row picture give 1200 instead of the default 600.
  run.SetProgressUpper(stepsPerRow * doc.image->height);
}

// ---- Two-colour and hue filters -----------------------------------------------------------

void OnColorFilterTwoColors(CTessalyDoc&, EffectRun& run) {
  // The two-colour dialog serves the filter, the gradations and the two-colour prints; mode 1 is
  // this filter, and the gradations and prints use modes 2 and up.
  CTwoColorDlg dialog;
  dialog.mode = 1;
  if (!run.Ask(dialog)) return;
  // The dialog is captured by reference rather than copied. This works because Apply calls the
  // routine before it returns, while the dialog still lives in this body.
  run.Apply([&dialog](CZnImage& image) {
    image.ColorFilterTwoColors(dialog.red1, dialog.green1, dialog.blue1, dialog.red2, dialog.green2, dialog.blue2);
  });
}

// The dialog's one hue value goes straight to the routine, narrowed to short.
void OnColorFilterSingleHue(CTessalyDoc&, EffectRun& run) {
  CSingleHueFilterDlg dialog;
  if (!run.Ask(dialog)) return;
  const auto hue = static_cast<short>(dialog.hue);
  run.Apply([hue](CZnImage& image) { image.ColorFilterSingleHue(hue); });
}

// The three values of the hue gradation dialog; sideLength is read only by the hexagon rotation.
struct HueValues {
  int baseHue, interval, side;
};

// Shows the hue gradation dialog in `mode` and gives nothing unless it ended with IDOK, so the
// caller returns without a change.
std::optional<HueValues> AskHueGradation(EffectRun& run, int mode) {
  CHueGradationDlg dialog;
  dialog.mode = mode;
  if (!run.Ask(dialog)) return std::nullopt;
  return HueValues{dialog.baseHue, dialog.interval, dialog.sideLength};
}

// Mode picks the dialog's layout, and Scale multiplies the interval before the routine gets it.
// Only the rotation row uses 5, so an interval of 3 reaches it as 15; the others pass it as is.
// The routine gets the interval first and the base hue second.
template <void (CZnImage::*Routine)(int, int), int Mode, int Scale>
void OnHueGradation(CTessalyDoc&, EffectRun& run) {
  const auto v = AskHueGradation(run, Mode);
  if (!v) return;
  run.Apply([v](CZnImage& image) { (image.*Routine)(Scale * v->interval, v->baseHue); });
}

// Mode 6 has its own body because its routine takes the side length before the interval. The
// interval is scaled by 5, as in the rotation.
void OnHueGradationHexagonRotation(CTessalyDoc&, EffectRun& run) {
  const auto v = AskHueGradation(run, 6);
  if (!v) return;
  run.Apply([v](CZnImage& image) { image.HueGradationHexagonRotation(v->side, 5 * v->interval, v->baseHue); });
}

// ---- Two-colour gradations ----------------------------------------------------------------------

using PointGradation = void (CZnImage::*)(COLORREF, COLORREF, int, int);

// Where a gradation starts, from the picture's size at the time of the call.
enum class Origin { None, Centre, BottomRight, BottomLeft, TopRight, TopLeft };

// Row 0 is the picture's bottom row, so "bottom" corners have y = 0 and "top" corners y = h - 1.
// On a 640 x 480 picture, Centre is (320, 240), TopRight (639, 479) and BottomLeft (0, 0). None
// gives (0, 0) for the gradations that take no point.
void OriginOf(Origin origin, const CZnImage& image, int& x, int& y) {
  const int w = image.width;
  const int h = image.height;
  switch (origin) {
    case Origin::Centre: x = w / 2, y = h / 2; return;
    case Origin::BottomRight: x = w - 1, y = 0; return;
    case Origin::BottomLeft: x = 0, y = 0; return;
    case Origin::TopRight: x = w - 1, y = h - 1; return;
    case Origin::TopLeft: x = 0, y = h - 1; return;
    case Origin::None: x = 0, y = 0; return;
  }
}

// Adapters that drop the point, so the linear gradations fit the same GradationCall signature as
// the point gradations.
void LeftToRightWhite(CZnImage& i, COLORREF a, COLORREF b, int, int) { i.GradationLeftToRightWhiteBase(a, b); }
void LeftToRightBlack(CZnImage& i, COLORREF a, COLORREF b, int, int) { i.GradationLeftToRightBlackBase(a, b); }
void TopToBottomWhite(CZnImage& i, COLORREF a, COLORREF b, int, int) { i.GradationTopToBottomWhiteBase(a, b); }
void TopToBottomBlack(CZnImage& i, COLORREF a, COLORREF b, int, int) { i.GradationTopToBottomBlackBase(a, b); }

using GradationCall = void (*)(CZnImage&, COLORREF, COLORREF, int, int);

// Turns a point-taking member routine into a free GradationCall, passing the colours in the order
// color2, color1 just as OnGradation hands them on.
template <PointGradation Routine>
void CallPoint(CZnImage& image, COLORREF color2, COLORREF color1, int x, int y) {
  (image.*Routine)(color2, color1, x, y);
}

// The modes follow the ids except for 33036 and 33037, whose captions (and
// corners) are those of modes 14 and 13.
template <int Mode, Origin At, GradationCall White, GradationCall Black>
void OnGradation(CTessalyDoc&, EffectRun& run) {
  // Mode only selects the dialog's caption and layout; which routine runs comes from the
  // template's White and Black calls.
  CTwoColorDlg dialog;
  dialog.mode = Mode;
  if (!run.Ask(dialog)) return;
  // Both routines receive colour 2 before colour 1.
  const COLORREF color1 = dialog.color1;
  const COLORREF color2 = dialog.color2;
  // Base 0 runs the White routine and 1 the Black one.
  const int base = dialog.base;
  run.Apply([=](CZnImage& image) {
    // The origin is worked out inside the routine, from the picture the routine is given.
    int x = 0;
    int y = 0;
    OriginOf(At, image, x, y);
    // With no base checked no routine runs; the step is still recorded.
    if (base == 0) White(image, color2, color1, x, y);
    if (base == 1) Black(image, color2, color1, x, y);
  });
}

// Shared by every circle and square row; the centre-to-sides and centre-to-top-bottom pairs are
// instantiated directly in the table.
constexpr GradationCall kCircleWhite = &CallPoint<&CZnImage::GradationCircleWhiteBase>;
constexpr GradationCall kCircleBlack = &CallPoint<&CZnImage::GradationCircleBlackBase>;
constexpr GradationCall kSquareWhite = &CallPoint<&CZnImage::GradationSquareWhiteBase>;
constexpr GradationCall kSquareBlack = &CallPoint<&CZnImage::GradationSquareBlackBase>;

// ---- Printed matter --------------------------------------------------------------------------------

// The 4 x 4 Bayer index matrix times 16, row 0 on the picture's bottom row.
struct DitherMatrix {
  // Sixteen thresholds, read as a 4 x 4 matrix whose side the print routines get as 4.
  int cells[16];
};
// Shifting each index left by 4 multiplies it by 16, so index 15 becomes 240 and index 1 becomes
// 16. The thresholds run 0..240 in steps of 16.
DitherMatrix BayerMatrix() {
  // The first four entries form row 0, the picture's bottom row.
  const int index[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
  DitherMatrix m{};
  for (int i = 0; i < 16; ++i) m.cells[i] = index[i] << 4;
  return m;
}

void OnPrintMonoOrdered(CTessalyDoc&, EffectRun& run) {
  // The matrix is a temporary built on each call; its cells live until the end of the full
  // expression, which covers the routine's call.
  run.Apply([](CZnImage& image) { image.PrintMonoOrdered(BayerMatrix().cells, 4); });
}
void OnPrintColorOrdered(CTessalyDoc&, EffectRun& run) {
  run.Apply([](CZnImage& image) { image.PrintColorOrdered(BayerMatrix().cells, 4); });
}
void OnPrintMonoErrorDiffusion(CTessalyDoc&, EffectRun& run) {
  run.Apply([](CZnImage& image) { image.PrintMonoErrorDiffusion(); });
}
// Three passes, one per channel.
void OnPrintColorErrorDiffusion(CTessalyDoc& doc, EffectRun& run) {
  // Four steps per row instead of the default two; on a 200-row picture the range is 0..800.
  ProgressRows(doc, run, 4);
  run.Apply([](CZnImage& image) { image.PrintColorErrorDiffusion(); });
}
// The colour three-level print takes the same 4-per-row range.
void OnPrintColorThreeLevel(CTessalyDoc& doc, EffectRun& run) {
  ProgressRows(doc, run, 4);
  run.Apply([](CZnImage& image) { image.PrintColorThreeLevel(); });
}
void OnPrintMonoThreeLevel(CTessalyDoc&, EffectRun& run) {
  run.Apply([](CZnImage& image) { image.PrintMonoThreeLevel(); });
}

// Color() holds the colour chosen in the dialog that RunEffectCommand showed before this body,
// with the row's "color" entry (here "soshiki_color"). It is copied into the routine.
void OnPrintSingleColorOrdered(CTessalyDoc&, EffectRun& run) {
  const COLORREF color = run.Color();
  run.Apply([color](CZnImage& image) { image.PrintSingleColorOrdered(BayerMatrix().cells, 4, color); });
}
void OnPrintSingleColorErrorDiffusion(CTessalyDoc&, EffectRun& run) {
  const COLORREF color = run.Color();
  run.Apply([color](CZnImage& image) { image.PrintSingleColorErrorDiffusion(color); });
}
void OnPrintSingleColorThreeLevel(CTessalyDoc&, EffectRun& run) {
  const COLORREF color = run.Color();
  run.Apply([color](CZnImage& image) { image.PrintSingleColorThreeLevel(color); });
}

// The two-colour prints: colour 2 is the dark ink, colour 1 the light one.
template <int Mode>
void OnPrintTwoColor(CTessalyDoc&, EffectRun& run) {
  // Mode is a template constant, so exactly one of the three prints runs. The rows use the
  // AfterWait kind, so this dialog shows inside the busy state.
  CTwoColorDlg dialog;
  dialog.mode = Mode;
  if (!run.Ask(dialog)) return;
  const COLORREF dark = dialog.color2;
  const COLORREF light = dialog.color1;
  run.Apply([=](CZnImage& image) {
    if (Mode == 16) image.PrintTwoColorOrdered(BayerMatrix().cells, 4, dark, light);
    if (Mode == 17) image.PrintTwoColorErrorDiffusion(dark, light);
    if (Mode == 18) image.PrintTwoColorThreeLevel(dark, light);
  });
}

// ---- Stripes and colour densities --------------------------------------------------------------------

template <void (CZnImage::*Routine)(COLORREF)>
void OnPattern(CTessalyDoc&, EffectRun& run) {
  // Used for the stripe and density rows; each row names its own "color" entry, stripe1 to
  // stripe5.
  const COLORREF color = run.Color();
  run.Apply([color](CZnImage& image) { (image.*Routine)(color); });
}

// ---- Metals ---------------------------------------------------------------------------------------------

template <int Mode>
void OnMetal(CTessalyDoc& doc, EffectRun& run) {
  // Mode 1 is the grey metal and 0 the colour metal, as the table's rows pass them.
  CMetallizeDlg dialog;
  dialog.mode = Mode;
  if (!run.Ask(dialog)) return;
  // Higher gloss lowers k: gloss 30 gives 50, gloss 0 gives 80.
  const int k = 80 - dialog.gloss;
  // Only the grey metal widens the range, to 3 steps per row; the colour metal keeps the default
  // 2.
  if (Mode == 1) ProgressRows(doc, run, 3);  // the grey, then the tone
  run.Apply([k](CZnImage& image) {
    if (Mode == 1)
      image.MetalGray(k);
    else
      image.MetalColor(k);
  });
}

// The picture melted by `softness` passes of the cone blur (through the
// over plane, which becomes the base), then the metallic tone.
template <int Mode>
void OnMoltenMetal(CTessalyDoc& doc, EffectRun& run) {
  // Here Mode 0 is grey and 1 colour, the reverse of OnMetal.
  CLiquidDlg dialog;
  dialog.mode = Mode;
  if (!run.Ask(dialog)) return;
  const int softness = dialog.softness;
  const int k = 80 - dialog.gloss;
  // Softness passes plus the metal's own passes: with softness 4 the grey course on 200 rows gets
  // 0..1400, the colour one 0..1200.
  ProgressRows(doc, run, softness + (Mode == 0 ? 3 : 2));
  run.Apply([=](CZnImage& image) {
    Kernel cone = ConeKernel();
    // The rows carry kNoBaseCopy, so this routine builds the plane the metal routines read. The
    // picture goes to the over plane, which is blurred in place; softness 0 leaves it unblurred.
    image.CopyPixelsToOver();
    for (int pass = 0; pass < softness; ++pass) image.ConvolveOver(cone.Data(), cone.size, cone.divisor);
    // The blurred over plane becomes the base that MetalGray or MetalColor work from, and the over
    // plane is freed at once.
    image.CopyOverToBase();
    image.FreeOver();
    if (Mode == 0)
      image.MetalGray(k);
    else
      image.MetalColor(k);
    // The base is released here because kNoBaseCopy leaves its release to the body.
    image.FreeBase();
  });
}

// Mode 2 of the liquid dialog; its softness slider is read as the illustration's weight, and gloss
// gives k as in the metals.
void OnIllustration(CTessalyDoc& doc, EffectRun& run) {
  CLiquidDlg dialog;
  dialog.mode = 2;
  if (!run.Ask(dialog)) return;
  const int k = 80 - dialog.gloss;
  const int weight = dialog.softness;
  ProgressRows(doc, run, 3);
  run.Apply([=](CZnImage& image) { image.Illustration(k, weight); });
}

using Kind = EffectDialogKind;
// One effect name shared by all fifteen two-colour gradation rows, so their history rows read the
// same.
constexpr const char* kGradation = "グラデーション";

// No row here sets enableRule to false, so every command in this table takes the shared update
// handler. The rows with a colour entry use the Colour kind; the two-colour prints use AfterWait.
const EffectCommand kColourFilters[] = {
    {ID_COLOR_FILTER_TWO_COLORS, "カラーフィルタ（２色指定）", Kind::Effect, kStandard, &OnColorFilterTwoColors},
    {ID_COLOR_FILTER_SINGLE_HUE, "カラーフィルタ（単一色相）", Kind::Effect, kStandard, &OnColorFilterSingleHue},
    {ID_HUE_GRADATION_HORIZONTAL, "色相グラデーション（水平）", Kind::Effect, kStandard,
     &OnHueGradation<&CZnImage::HueGradationHorizontal, 0, 1>},
    {ID_HUE_GRADATION_VERTICAL, "色相グラデーション（垂直）", Kind::Effect, kStandard,
     &OnHueGradation<&CZnImage::HueGradationVertical, 1, 1>},
    {ID_HUE_GRADATION_LEFT_DIAGONAL, "色相グラデーション（左斜め）", Kind::Effect, kStandard,
     &OnHueGradation<&CZnImage::HueGradationLeftDiagonal, 2, 1>},
    {ID_HUE_GRADATION_CONCENTRIC, "色相グラデーション（同心円）", Kind::Effect, kStandard,
     &OnHueGradation<&CZnImage::HueGradationConcentric, 3, 1>},
    {ID_HUE_GRADATION_ROTATION, "色相グラデーション（回転）", Kind::Effect, kStandard,
     &OnHueGradation<&CZnImage::HueGradationRotation, 4, 5>},
    {ID_HUE_GRADATION_RIGHT_DIAGONAL, "色相グラデーション（右斜め）", Kind::Effect, kStandard,
     &OnHueGradation<&CZnImage::HueGradationRightDiagonal, 5, 1>},
    {ID_HUE_GRADATION_HEXAGON_ROTATION, "色相グラデーション（正六角形回転）", Kind::Effect, kStandard,
     &OnHueGradationHexagonRotation},

    {ID_GRADATION_LEFT_TO_RIGHT, kGradation, Kind::Effect, kStandard,
     &OnGradation<2, Origin::None, &LeftToRightWhite, &LeftToRightBlack>},
    {ID_GRADATION_TOP_TO_BOTTOM, kGradation, Kind::Effect, kStandard,
     &OnGradation<3, Origin::None, &TopToBottomWhite, &TopToBottomBlack>},
    {ID_GRADATION_CENTER_TO_CIRCUMFERENCE, kGradation, Kind::Effect, kStandard,
     &OnGradation<4, Origin::Centre, kCircleWhite, kCircleBlack>},
    {ID_GRADATION_CIRCLE_BOTTOM_RIGHT, kGradation, Kind::Effect, kStandard,
     &OnGradation<5, Origin::BottomRight, kCircleWhite, kCircleBlack>},
    {ID_GRADATION_CIRCLE_BOTTOM_LEFT, kGradation, Kind::Effect, kStandard,
     &OnGradation<6, Origin::BottomLeft, kCircleWhite, kCircleBlack>},
    {ID_GRADATION_CENTER_TO_SIDES, kGradation, Kind::Effect, kStandard,
     &OnGradation<7, Origin::Centre, &CallPoint<&CZnImage::GradationCenterToSidesWhiteBase>,
                  &CallPoint<&CZnImage::GradationCenterToSidesBlackBase>>},
    {ID_GRADATION_CENTER_TO_TOP_BOTTOM, kGradation, Kind::Effect, kStandard,
     &OnGradation<8, Origin::Centre, &CallPoint<&CZnImage::GradationCenterToTopBottomWhiteBase>,
                  &CallPoint<&CZnImage::GradationCenterToTopBottomBlackBase>>},
    {ID_GRADATION_CIRCLE_TOP_RIGHT, kGradation, Kind::Effect, kStandard,
     &OnGradation<9, Origin::TopRight, kCircleWhite, kCircleBlack>},
    {ID_GRADATION_CIRCLE_TOP_LEFT, kGradation, Kind::Effect, kStandard,
     &OnGradation<10, Origin::TopLeft, kCircleWhite, kCircleBlack>},
    {ID_GRADATION_FROM_BOTTOM_RIGHT, kGradation, Kind::Effect, kStandard,
     &OnGradation<11, Origin::BottomRight, kSquareWhite, kSquareBlack>},
    {ID_GRADATION_FROM_TOP_RIGHT, kGradation, Kind::Effect, kStandard,
     &OnGradation<12, Origin::TopRight, kSquareWhite, kSquareBlack>},
    {ID_GRADATION_FROM_TOP_LEFT, kGradation, Kind::Effect, kStandard,
     &OnGradation<14, Origin::TopLeft, kSquareWhite, kSquareBlack>},
    {ID_GRADATION_FROM_BOTTOM_LEFT, kGradation, Kind::Effect, kStandard,
     &OnGradation<13, Origin::BottomLeft, kSquareWhite, kSquareBlack>},
    {ID_GRADATION_CENTER_OUTWARD, kGradation, Kind::Effect, kStandard,
     &OnGradation<15, Origin::Centre, kSquareWhite, kSquareBlack>},

    {ID_PRINT_MONO_ORDERED, "モノクロの印刷物（組織的）", Kind::None, kStandard, &OnPrintMonoOrdered},
    {ID_PRINT_COLOR_ORDERED, "カラーの印刷物（組織的）", Kind::None, kStandard, &OnPrintColorOrdered},
    {ID_PRINT_MONO_ERROR_DIFFUSION, "モノクロの印刷物（誤差拡散）", Kind::None, kStandard, &OnPrintMonoErrorDiffusion},
    {ID_PRINT_COLOR_ERROR_DIFFUSION, "カラーの印刷物（誤差拡散）", Kind::None, kStandard, &OnPrintColorErrorDiffusion},
    {ID_PRINT_COLOR_THREE_LEVEL, "カラーの印刷物（３値化）", Kind::None, kStandard, &OnPrintColorThreeLevel},
    {ID_PRINT_MONO_THREE_LEVEL, "モノクロの印刷物（３値化）", Kind::None, kStandard, &OnPrintMonoThreeLevel},
    {ID_PRINT_SINGLE_COLOR_ORDERED, "単一色の印刷物（組織的）", Kind::Colour, kStandard, &OnPrintSingleColorOrdered,
     "soshiki_color"},
    {ID_PRINT_SINGLE_COLOR_ERROR_DIFFUSION, "単一色の印刷物（誤差拡散）", Kind::Colour, kStandard,
     &OnPrintSingleColorErrorDiffusion, "gosakakusan_color"},
    {ID_PRINT_SINGLE_COLOR_THREE_LEVEL, "単一色の印刷物（３値化）", Kind::Colour, kStandard,
     &OnPrintSingleColorThreeLevel, "sanchi_color"},
    {ID_PRINT_TWO_COLOR_ORDERED, "２色の印刷物（組織的）", Kind::AfterWait, kStandard, &OnPrintTwoColor<16>},
    {ID_PRINT_TWO_COLOR_ERROR_DIFFUSION, "２色の印刷物（誤差拡散）", Kind::AfterWait, kStandard, &OnPrintTwoColor<17>},
    {ID_PRINT_TWO_COLOR_THREE_LEVEL, "２色の印刷物（３値化）", Kind::AfterWait, kStandard, &OnPrintTwoColor<18>},

    {ID_STRIPES_HORIZONTAL, "ストライプ（水平）", Kind::Colour, kStandard, &OnPattern<&CZnImage::StripesHorizontal>,
     "stripe1"},
    {ID_STRIPES_VERTICAL, "ストライプ（垂直）", Kind::Colour, kStandard, &OnPattern<&CZnImage::StripesVertical>,
     "stripe2"},
    {ID_COLOR_FILTER_HIGH_DENSITY, "カラーフィルタ（高濃度）", Kind::Colour, kStandard,
     &OnPattern<&CZnImage::ColorFilterHighDensity>, "stripe3"},
    {ID_COLOR_FILTER_LOW_DENSITY, "カラーフィルタ（低濃度）", Kind::Colour, kStandard,
     &OnPattern<&CZnImage::ColorFilterLowDensity>, "stripe4"},
    {ID_COLOR_FILTER_MEDIUM_DENSITY, "カラーフィルタ（中濃度）", Kind::Colour, kStandard,
     &OnPattern<&CZnImage::ColorFilterMediumDensity>, "stripe5"},

    {ID_METAL_GRAY, "金属（グレー）", Kind::Effect, kStandard, &OnMetal<1>},
    {ID_METAL_COLOR, "金属（カラー）", Kind::Effect, kStandard, &OnMetal<0>},
    {ID_MOLTEN_METAL_GRAY, "溶けた金属（グレー）", Kind::Effect, kNoBaseCopy, &OnMoltenMetal<0>},
    {ID_MOLTEN_METAL_COLOR, "溶けた金属（カラー）", Kind::Effect, kNoBaseCopy, &OnMoltenMetal<1>},
    {ID_ILLUSTRATION, "イラスト", Kind::Effect, kStandard, &OnIllustration},
};

}  // namespace

// The span views the static table, which lives for the whole program.
std::span<const EffectCommand> ColourFilterCommands() { return kColourFilters; }

}  // namespace lumareth::effects
