// The frame every effect dialog stands on, driven through small dialogs of
// the test's own, one for each way the frame can be set up: the region
// dragged in the overview, the preview check with its progress bar and the
// windows disabled while a preview runs, the region moved by a click, the
// preview over the whole scaled picture, and the colour button.
#include "dialogs/effects/effect_dialog.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "platform/base/profile.h"
#include "support/effect_kit.h"

namespace {

using effectkit::EffectDialogTest;
using effectkit::IndexBlock;
using effectkit::IndexColor;
using effectkit::Inverted;
using effectkit::MakeIndexImage;
using effectkit::RectInDialog;
using lumareth::ui::DialogTemplate;
using lumareth::ui::WaitCursorCount;

constexpr int kPreview = 1063;
constexpr int kOverview = 1064;
constexpr int kSlider = 1066;
constexpr int kAngle = 1067;
constexpr int kSliderEcho = 1055;
constexpr int kAngleEcho = 1056;
constexpr int kOption1 = 1059;
constexpr int kOption2 = 1060;
constexpr int kColorButton = 1057;
constexpr int kCheck = 1192;
constexpr int kProgress = 1186;
constexpr COLORREF kRed = RGB(255, 0, 0);

// The frames of the region dialogs: the preview frame 16 x 12 dialog units
// (24 x 18 pixels) and the overview 85 x 64 (128 x 96 pixels), so that a
// 64 x 48 picture is drawn at scale 2 and fills the overview exactly.
constexpr int kPw = 24;
constexpr int kPh = 18;
constexpr int kAw = 128;
constexpr int kAh = 96;

lumareth::ui::DialogItemTemplate BlackFrame(int id, int x, int y, int cx, int cy) {
  return lumareth::ui::CONTROL("", id, "Static", SS_BLACKFRAME, x, y, cx, cy);
}
lumareth::ui::DialogItemTemplate Slider(int id, int x, int y) {
  return lumareth::ui::CONTROL("", id, "msctls_trackbar32", TBS_BOTH | TBS_AUTOTICKS | WS_TABSTOP, x, y, 60, 14);
}
lumareth::ui::DialogItemTemplate Echo(int id, int x, int y) {
  return lumareth::ui::EDITTEXT(id, x, y, 24, 12, ES_RIGHT | ES_AUTOHSCROLL | ES_READONLY | WS_BORDER);
}

// The frame's template: both frames at the top, then what the dialog adds,
// then OK and Cancel. A dialog keeps the template it was made from, so each
// test dialog's template is a static.
DialogTemplate FrameTemplate(const std::string& caption, std::vector<lumareth::ui::DialogItemTemplate> items) {
  using namespace lumareth::ui;
  DialogTemplate d;
  d.caption = caption;
  d.cx = 180;
  d.cy = 176;
  d.items = {BlackFrame(kPreview, 4, 4, 16, 12), BlackFrame(kOverview, 24, 4, 85, 64)};
  for (auto& item : items) d.items.push_back(std::move(item));
  d.items.push_back(DEFPUSHBUTTON("OK", IDOK, 120, 140, 50, 14, WS_TABSTOP));
  d.items.push_back(PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 120, 158, 50, 14, WS_TABSTOP));
  return d;
}

// What the preview routine of a test dialog does.
enum class Compute { Nothing, Copy, Invert, Throw };

// What the frame handed the preview routine, and the state around it.
struct PreviewCall {
  int w = 0;
  int h = 0;
  CPoint origin;
  int sliderPos = 0;
  bool captured = false;
  int waitCursors = 0;
  bool dialogEnabled = true;
  std::vector<bool> watchedEnabled;
  int progressLow = -1;
  int progressHigh = -1;
  int progressPos = -1;
  // The whole source bitmap, row by row from the top.
  std::vector<COLORREF> source;
};

// A test dialog: its preview routine records each call and then computes
// nothing, copies, inverts or throws; it advances the progress bar once per
// row where there is one.
class Probe : public CEffectDialog {
 public:
  Probe(const DialogTemplate& dialogTemplate, EffectFrameOptions options)
      : CEffectDialog(dialogTemplate, std::move(options)) {}

  Compute compute = Compute::Invert;
  std::vector<int> watched;  // windows whose enabled state each call records
  std::vector<PreviewCall> calls;

 protected:
  void RunPreview(CDC* source, CDC* target, int w, int h) override {
    PreviewCall call;
    call.w = w;
    call.h = h;
    call.origin = CPoint(previewX, previewY);
    call.sliderPos = SliderPos(kSlider);
    call.captured = CWnd::GetCapture() == this;
    call.waitCursors = WaitCursorCount();
    call.dialogEnabled = IsWindowEnabled() != FALSE;
    for (int id : watched) call.watchedEnabled.push_back(GetDlgItem(id)->IsWindowEnabled() != FALSE);
    CProgressCtrl* progress = PreviewProgress();
    if (progress) {
      progress->GetRange(call.progressLow, call.progressHigh);
      call.progressPos = progress->GetPos();
    }
    const CSize size = GetFrameOptions().region == EffectFrameOptions::Region::WholeImage ? OverviewFrameSize()
                                                                                  : PreviewFrameSize();
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) call.source.push_back(source->GetPixel(x, y));
    calls.push_back(call);

    if (compute == Compute::Throw) throw std::bad_alloc();
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const COLORREF c = source->GetPixel(x, y);
        if (compute == Compute::Copy) target->SetPixelV(x, y, c);
        if (compute == Compute::Invert) target->SetPixelV(x, y, Inverted(c));
      }
      if (progress) progress->SetPos(progress->GetPos() + 1);
    }
  }
};

// ---- The region dragged in the overview, sliders, option buttons, OK ---------------------
const DialogTemplate& DragTemplate() {
  using namespace lumareth::ui;
  static const DialogTemplate t =
      FrameTemplate("ドラッグ", {
                                    Slider(kSlider, 4, 72),
                                    Echo(kSliderEcho, 68, 72),
                                    Slider(kAngle, 4, 90),
                                    Echo(kAngleEcho, 68, 90),
                                    AUTORADIOBUTTON("一", kOption1, 4, 110, 40, 10, WS_GROUP | WS_TABSTOP),
                                    AUTORADIOBUTTON("二", kOption2, 50, 110, 40, 10),
                                });
  return t;
}

class DragProbe : public Probe {
 public:
  DragProbe() : Probe(DragTemplate(), EffectFrameOptions{}) {
    BindSliderEcho(kSlider, kSliderEcho);
    BindSliderEcho(kAngle, kAngleEcho, [](int pos) { return std::to_string(pos) + "°"; });
    BindReleaseRepaint({kSlider, kAngle});
    BindClickRepaint({kOption1, kOption2});
  }
  BOOL OnInitDialog() override {
    CEffectDialog::OnInitDialog();
    SendDlgItemMessage(kSlider, TBM_SETRANGEMIN, FALSE, 1);
    SendDlgItemMessage(kSlider, TBM_SETRANGEMAX, TRUE, 50);
    SendDlgItemMessage(kSlider, TBM_SETPOS, TRUE, 20);
    SendDlgItemMessage(kAngle, TBM_SETRANGEMIN, FALSE, -90);
    SendDlgItemMessage(kAngle, TBM_SETRANGEMAX, TRUE, 90);
    SendDlgItemMessage(kAngle, TBM_SETPOS, TRUE, -30);
    CheckRadioButton(kOption1, kOption2, kOption1);
    return TRUE;
  }
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Slider(pDX, kSlider, amount);
    DDX_Slider(pDX, kAngle, angle);
    DDX_Radio(pDX, kOption1, option);
  }
  int amount = -1;
  int angle = -1;
  int option = -1;
};

// ---- The preview check, its progress bar and the windows disabled during a preview -------
const DialogTemplate& CheckTemplate() {
  using namespace lumareth::ui;
  static const DialogTemplate t = FrameTemplate(
      "プレビュー付き", {
                            AUTOCHECKBOX("プレビュー", kCheck, 4, 20, 40, 10, WS_TABSTOP),
                            CONTROL("", kProgress, "msctls_progress32", PBS_SMOOTH | WS_BORDER, 4, 34, 16, 8),
                            Slider(kSlider, 4, 72),
                            Echo(kSliderEcho, 68, 72),
                        });
  return t;
}

const std::vector<int> kDisabledInOrder = {IDCANCEL, IDOK, kCheck, kSlider, kPreview, kOverview, kProgress};

EffectFrameOptions CheckOptions() {
  EffectFrameOptions o;
  o.previewCheckId = kCheck;
  o.progressId = kProgress;
  o.disableDuringPreview = kDisabledInOrder;
  o.disableDialog = true;
  return o;
}

class CheckProbe : public Probe {
 public:
  CheckProbe() : Probe(CheckTemplate(), CheckOptions()) {
    BindSliderEcho(kSlider, kSliderEcho);
    BindReleaseRepaint({kSlider});
    watched = kDisabledInOrder;
  }
  BOOL OnInitDialog() override {
    CEffectDialog::OnInitDialog();
    ResetPreviewCheck();
    return TRUE;
  }
};

// ---- The region moved by a click, never captured, no wait cursor --------------------------
EffectFrameOptions ClickOptions() {
  EffectFrameOptions o;
  o.region = EffectFrameOptions::Region::ClickMove;
  o.waitCursor = false;
  return o;
}

const DialogTemplate& ClickTemplate() {
  static const DialogTemplate t = FrameTemplate("クリック", {});
  return t;
}

class ClickProbe : public Probe {
 public:
  ClickProbe() : Probe(ClickTemplate(), ClickOptions()) {}
};

// ---- The preview over the whole scaled picture ------------------------------------------------
// The overview alone, 21 x 16 dialog units: 32 x 24 pixels.
const DialogTemplate& WholeTemplate() {
  using namespace lumareth::ui;
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.caption = "全体";
    d.cx = 120;
    d.cy = 60;
    d.items = {
        BlackFrame(kOverview, 4, 4, 21, 16),
        DEFPUSHBUTTON("OK", IDOK, 60, 24, 50, 14, WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 60, 42, 50, 14, WS_TABSTOP),
    };
    return d;
  }();
  return t;
}

EffectFrameOptions WholeOptions() {
  EffectFrameOptions o;
  o.region = EffectFrameOptions::Region::WholeImage;
  return o;
}

class WholeProbe : public Probe {
 public:
  WholeProbe() : Probe(WholeTemplate(), WholeOptions()) {}
};

// ---- The colour button -----------------------------------------------------------------------
constexpr COLORREF kDefaultColor = RGB(0, 0, 255);

const DialogTemplate& ColorTemplate() {
  static const DialogTemplate t =
      FrameTemplate("カラー", {lumareth::ui::PUSHBUTTON("カラー設定", kColorButton, 4, 72, 50, 14)});
  return t;
}

class ColorProbe : public Probe {
 public:
  ColorProbe() : Probe(ColorTemplate(), EffectFrameOptions{}) {
    OnCommandId(kColorButton, BN_CLICKED, &ColorProbe::OnColor);
  }
  COLORREF color = RGB(1, 2, 3);
  std::vector<bool> chosen;

 private:
  void OnColor() { chosen.push_back(ChooseProfileColor("TestColor", kDefaultColor, color)); }
};

// ---- Shared steps ------------------------------------------------------------------------------
// The point (dx, dy) from the overview's top-left corner, in the dialog's
// client area.
CPoint InOverview(CWnd& dialog, int dx, int dy) {
  const CPoint a = RectInDialog(dialog, kOverview).TopLeft();
  return CPoint(a.x + dx, a.y + dy);
}

CPoint Origin(const CEffectDialog& dialog) { return CPoint(dialog.previewX, dialog.previewY); }

// Whether (x, y) lies on the outline of `f` (corners included).
bool OnOutline(const CRect& f, int x, int y) {
  const bool column = (x == f.left || x == f.right) && y >= f.top && y <= f.bottom;
  const bool row = (y == f.top || y == f.bottom) && x >= f.left && x <= f.right;
  return column || row;
}

class EffectFrame : public EffectDialogTest {
 protected:
  void SetUp() override {
    EffectDialogTest::SetUp();
    SetPicture(MakeIndexImage(64, 48));
  }

  // Drags the region: down at the overview's corner, a move to (dx, dy) from
  // that corner and the release there.
  void DragTo(CWnd& dialog, int dx, int dy) {
    driver.MouseDown(&dialog, InOverview(dialog, 0, 0));
    driver.MouseMove(&dialog, InOverview(dialog, dx, dy));
    driver.MouseUp(&dialog, InOverview(dialog, dx, dy));
  }
  // A click in the overview at (dx, dy) from its corner.
  void ClickAt(CWnd& dialog, int dx, int dy) {
    driver.MouseDown(&dialog, InOverview(dialog, dx, dy));
    driver.MouseUp(&dialog, InOverview(dialog, dx, dy));
  }
  // The points of the overview that are pure red, as (x, y) pairs.
  std::vector<CPoint> RedPixels(CWnd& dialog) {
    std::vector<CPoint> red;
    const RasterSurface& s = driver.Pixels(dialog.GetDlgItem(kOverview));
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x)
        if (s.GetPixel(x, y) == kRed) red.emplace_back(x, y);
    return red;
  }
  static std::vector<CPoint> Outline(const CRect& f, int aw, int ah) {
    std::vector<CPoint> points;
    for (int y = 0; y < ah; ++y)
      for (int x = 0; x < aw; ++x)
        if (OnOutline(f, x, y)) points.emplace_back(x, y);
    return points;
  }
};

}  // namespace

// ---- Arithmetic --------------------------------------------------------------------------------

TEST(EffectFrameArithmetic, OverviewScaleIsTheSmallerRatioAsAFloat) {
  const struct { int aw, ah, W, H; float s; } cases[] = {
      {200, 150, 800, 600, 0.25f},
      {130, 115, 640, 480, 0.203125f},             // the width decides
      {130, 115, 480, 640, 115.0f / 640.0f},       // the height decides
      {100, 100, 3, 3, static_cast<float>(100.0 / 3.0)},
      {128, 96, 16, 48, 2.0f},
      {200, 150, 0, 600, 0.0f},  // no picture: no scale
      {200, 150, 800, 0, 0.0f},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CEffectDialog::OverviewScale(c.aw, c.ah, c.W, c.H), c.s) << c.aw << "x" << c.ah << " " << c.W << "x" << c.H;
}

TEST(EffectFrameArithmetic, RedFrameLiesOnePixelInsideTheScaledRegionClippedToThePicture) {
  // 800 x 600 in a 200 x 150 overview: s = 0.25. A preview frame of 150 x 159
  // gives right = trunc(150 s - 1) = 36 and top = trunc(149 - 159 s + 1) = 110.
  const struct { int x, y, pw, ph; float s; int W, H; CRect frame; } cases[] = {
      {0, 0, 150, 159, 0.25f, 800, 600, CRect(1, 110, 36, 149)},
      {400, 400, 150, 159, 0.25f, 800, 600, CRect(101, 10, 136, 49)},
      {650, 441, 150, 159, 0.25f, 800, 600, CRect(163, 0, 199, 38)},  // top = trunc(-0.75) = 0
      // A picture smaller than the frame: s = 8; the frame runs past the
      // scaled picture on the right and the top and is clipped there.
      {0, 0, 24, 18, 8.0f, 16, 12, CRect(1, 0, 128, 95)},
      // Nothing left inside: the empty rectangle.
      {800, 0, 150, 159, 0.25f, 800, 600, CRect(0, 0, 0, 0)},
      {0, 0, 4, 159, 0.25f, 800, 600, CRect(0, 0, 0, 0)},  // right = trunc(1 - 1) < left
      // The products are taken in double from the float scale: 0.7f is a
      // little below 0.7, so 10 s + 1 truncates to 7 (8 in float arithmetic).
      {10, 0, 20, 20, 0.7f, 100, 100, CRect(7, 55, 19, 68)},
  };
  for (const auto& c : cases) {
    const CRect got = CEffectDialog::RedFrameRect(c.x, c.y, c.pw, c.ph, c.s, c.W, c.H);
    EXPECT_EQ(got, c.frame) << c.x << "," << c.y << " " << c.pw << "x" << c.ph << " s " << c.s << ": got {"
                            << got.left << "," << got.top << "," << got.right << "," << got.bottom << "}";
  }
}

TEST(EffectFrameArithmetic, PreviewRegionIsTheFrameClippedToThePicture) {
  EXPECT_EQ(CEffectDialog::PreviewRegion(10, 23, 24, 18, 64, 48), CRect(10, 23, 34, 41));
  EXPECT_EQ(CEffectDialog::PreviewRegion(0, 0, 24, 18, 16, 12), CRect(0, 0, 16, 12));
  EXPECT_EQ(CEffectDialog::PreviewRegion(50, 40, 24, 18, 64, 48), CRect(50, 40, 64, 48));
}

TEST(EffectFrameArithmetic, ThePointerMarksTheRegionsBottomLeftCornerClampedIntoThePicture) {
  // 800 x 600 at s = 0.25, preview frame 150 x 159.
  const struct { int x, y; CPoint origin; } cases[] = {
      {100, 50, CPoint(400, 400)},
      {101, 51, CPoint(404, 396)},
      {1000, 50, CPoint(650, 400)},    // beyond the right edge: W - pw
      {100, -20, CPoint(400, 441)},    // above the top: H - ph
      {-4, 50, CPoint(0, 400)},        // left of the overview: 0
      {100, 400, CPoint(400, 0)},      // below it: 0
      {-50, -50, CPoint(0, 441)},
      {1000, 1000, CPoint(650, 0)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CEffectDialog::OriginFromOverviewPoint(c.x, c.y, 0.25f, 150, 159, 800, 600), c.origin)
        << c.x << "," << c.y;
  // Smaller than the frame: the origin stays 0 in that direction.
  EXPECT_EQ(CEffectDialog::OriginFromOverviewPoint(100, 10, 8.0f, 24, 18, 16, 12), CPoint(0, 0));
  EXPECT_EQ(CEffectDialog::OriginFromOverviewPoint(20, 50, 2.0f, 24, 18, 16, 48), CPoint(0, 23));
  EXPECT_EQ(CEffectDialog::OriginFromOverviewPoint(20, 10, 2.0f, 24, 18, 64, 12), CPoint(10, 0));
  // No scale (an empty overview) moves nothing anywhere.
  EXPECT_EQ(CEffectDialog::OriginFromOverviewPoint(20, 10, 0.0f, 24, 18, 64, 48), CPoint(0, 0));
}

// ---- The region drag ---------------------------------------------------------------------------

TEST_F(EffectFrame, TheFramesHaveTheirTemplateSizesInPixels) {
  DragProbe dlg;
  CSize preview, overview;
  Run(dlg, [&](CDialog& d) {
    preview = dlg.PreviewFrameSize();
    overview = dlg.OverviewFrameSize();
    driver.Click(&d, IDCANCEL);
  });
  EXPECT_EQ(preview, CSize(kPw, kPh));
  EXPECT_EQ(overview, CSize(kAw, kAh));
}

TEST_F(EffectFrame, AButtonDownInsideTheOverviewCapturesAndElsewhereDoesNothing) {
  const struct { int dx, dy; bool captures; } cases[] = {
      {0, 0, true},   {kAw - 1, kAh - 1, true}, {40, 30, true},
      {-1, 10, false}, {kAw, 10, false},        {10, -1, false}, {10, kAh, false},
  };
  DragProbe dlg;
  std::vector<bool> captured;
  std::vector<bool> keptOnDown;
  std::vector<bool> keptOnUp;
  std::vector<std::size_t> callsOnUp;
  Run(dlg, [&](CDialog& d) {
    for (const auto& c : cases) {
      const CPoint before = Origin(dlg);
      const std::size_t calls = dlg.calls.size();
      driver.MouseDown(&d, InOverview(d, c.dx, c.dy));
      captured.push_back(CWnd::GetCapture() == &d);
      keptOnDown.push_back(Origin(dlg) == before);
      driver.MouseUp(&d, InOverview(d, c.dx, c.dy));
      keptOnUp.push_back(Origin(dlg) == before);
      callsOnUp.push_back(dlg.calls.size() - calls);
    }
    driver.Click(&d, IDCANCEL);
  });
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(std::to_string(cases[i].dx) + "," + std::to_string(cases[i].dy));
    EXPECT_EQ(captured[i], cases[i].captures);
    EXPECT_TRUE(keptOnDown[i]) << "a button down moves nothing";
    if (!cases[i].captures) {
      EXPECT_TRUE(keptOnUp[i]) << "without a drag the release moves nothing";
      EXPECT_EQ(callsOnUp[i], 0u) << "and repaints nothing";
    } else {
      EXPECT_EQ(callsOnUp[i], 1u) << "the release of a drag repaints";
    }
  }
}

TEST_F(EffectFrame, WithoutAPictureTheDialogDrawsAndMovesNothing) {
  delete doc.image;
  doc.image = nullptr;
  DragProbe dlg;
  CPoint origin(-1, -1);
  const INT_PTR result = Run(dlg, [&](CDialog& d) {
    DragTo(d, 20, 50);
    origin = Origin(dlg);
    driver.Click(&d, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(dlg.calls.empty());
  EXPECT_EQ(origin, CPoint(0, 0));
}

TEST_F(EffectFrame, DraggingPutsTheRegionsBottomLeftCornerUnderThePointerInsideThePicture) {
  // 64 x 48 at s = 2, the frame 24 x 18: previewX = trunc(dx / 2), previewY =
  // 48 - trunc(dy / 2), then kept inside the picture.
  const struct { int dx, dy; CPoint origin; } cases[] = {
      {20, 50, CPoint(10, 23)},
      {21, 51, CPoint(10, 23)},
      {300, 50, CPoint(40, 23)},  // beyond the right edge: W - pw
      {20, -40, CPoint(10, 30)},  // beyond the top: H - ph
      {-40, 50, CPoint(0, 23)},   // beyond the left edge
      {20, 300, CPoint(10, 0)},   // beyond the bottom
      {0, 0, CPoint(0, 30)},      // a click without moving moves on button up
  };
  DragProbe dlg;
  std::vector<CPoint> origins;
  Run(dlg, [&](CDialog& d) {
    for (const auto& c : cases) {
      DragTo(d, c.dx, c.dy);
      origins.push_back(Origin(dlg));
    }
    driver.Click(&d, IDCANCEL);
  });
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(origins[i], cases[i].origin) << cases[i].dx << "," << cases[i].dy;
}

TEST_F(EffectFrame, APictureNarrowerOrLowerThanTheFrameKeepsTheOriginAtZeroThatWay) {
  const struct { int W, H, dx, dy; CPoint origin; } cases[] = {
      {16, 12, 100, 10, CPoint(0, 0)},  // s = 8
      {16, 48, 20, 50, CPoint(0, 23)},  // s = 2: only narrower
      {64, 12, 20, 10, CPoint(10, 0)},  // s = 2: only lower
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
    SetPicture(MakeIndexImage(c.W, c.H));
    DragProbe dlg;
    CPoint origin;
    Run(dlg, [&](CDialog& d) {
      DragTo(d, c.dx, c.dy);
      origin = Origin(dlg);
      driver.Click(&d, IDCANCEL);
    });
    EXPECT_EQ(origin, c.origin);
    ASSERT_FALSE(dlg.calls.empty());
    EXPECT_EQ(dlg.calls.back().w, std::min(c.W, kPw));
    EXPECT_EQ(dlg.calls.back().h, std::min(c.H, kPh));
  }
}

TEST_F(EffectFrame, NoPreviewIsComputedWhileTheRegionIsDraggedAndTheReleaseComputesIt) {
  DragProbe dlg;
  std::vector<COLORREF> opened, dragging, released;
  std::size_t callsOpened = 0, callsDragging = 0;
  CPoint originDragging;
  Run(dlg, [&](CDialog& d) {
    callsOpened = dlg.calls.size();
    opened = Block(d, kPreview, kPw, kPh);
    driver.MouseDown(&d, InOverview(d, 0, 0));
    driver.MouseMove(&d, InOverview(d, 30, 50));
    driver.MouseMove(&d, InOverview(d, 20, 50));
    callsDragging = dlg.calls.size();
    originDragging = Origin(dlg);
    dragging = Block(d, kPreview, kPw, kPh);
    driver.MouseUp(&d, InOverview(d, 20, 50));
    released = Block(d, kPreview, kPw, kPh);
    driver.Click(&d, IDCANCEL);
  });
  EXPECT_EQ(callsOpened, 1u) << "the dialog opens with its preview computed";
  EXPECT_EQ(opened, Inverted(IndexBlock(0, 0, kPw, kPh))) << "the region starts at the bottom-left corner";
  EXPECT_EQ(callsDragging, 1u);
  EXPECT_EQ(originDragging, CPoint(10, 23)) << "moves follow the pointer";
  EXPECT_EQ(dragging, IndexBlock(10, 23, kPw, kPh)) << "during the drag the region is shown unprocessed";
  ASSERT_EQ(dlg.calls.size(), 2u);
  EXPECT_FALSE(dlg.calls[1].captured);
  EXPECT_EQ(dlg.calls[1].origin, CPoint(10, 23));
  EXPECT_EQ(released, Inverted(IndexBlock(10, 23, kPw, kPh)));
  for (const PreviewCall& call : dlg.calls) EXPECT_EQ(call.waitCursors, 1) << "the wait cursor is on";
  EXPECT_EQ(WaitCursorCount(), 0);
}

// ---- What the preview frame shows --------------------------------------------------------------

TEST_F(EffectFrame, ThePreviewFrameShowsTheRegionUprightFromTheStoredRows) {
  for (Compute compute : {Compute::Nothing, Compute::Copy}) {
    SCOPED_TRACE(compute == Compute::Nothing ? "nothing computed" : "copied");
    DragProbe dlg;
    dlg.compute = compute;
    std::vector<COLORREF> atStart, moved;
    Run(dlg, [&](CDialog& d) {
      atStart = Block(d, kPreview, kPw, kPh);
      DragTo(d, 20, 50);
      moved = Block(d, kPreview, kPw, kPh);
      driver.Click(&d, IDCANCEL);
    });
    // Device (x, y) shows column previewX + x and stored row previewY + h - 1 - y.
    EXPECT_EQ(atStart, IndexBlock(0, 0, kPw, kPh));
    EXPECT_EQ(moved, IndexBlock(10, 23, kPw, kPh));
    ASSERT_EQ(dlg.calls.size(), 2u);
    EXPECT_EQ(dlg.calls[1].w, kPw);
    EXPECT_EQ(dlg.calls[1].h, kPh);
    EXPECT_EQ(dlg.calls[1].source, IndexBlock(10, 23, kPw, kPh)) << "the source holds the same region";
  }
}

TEST_F(EffectFrame, ARegionSmallerThanTheFrameSitsAtTheTopLeftOnBlack) {
  SetPicture(MakeIndexImage(16, 12));
  DragProbe dlg;
  std::vector<COLORREF> shown;
  std::vector<CPoint> red;
  Run(dlg, [&](CDialog& d) {
    shown = Block(d, kPreview, kPw, kPh);
    red = RedPixels(d);
    driver.Click(&d, IDCANCEL);
  });
  ASSERT_EQ(dlg.calls.size(), 1u);
  const PreviewCall& call = dlg.calls[0];
  EXPECT_EQ(call.w, 16);
  EXPECT_EQ(call.h, 12);
  const std::vector<COLORREF> region = IndexBlock(0, 0, 16, 12);
  for (int y = 0; y < kPh; ++y) {
    for (int x = 0; x < kPw; ++x) {
      const bool inside = x < 16 && y < 12;
      const COLORREF source = call.source[static_cast<std::size_t>(y * kPw + x)];
      const COLORREF frame = shown[static_cast<std::size_t>(y * kPw + x)];
      if (inside) {
        EXPECT_EQ(source, region[static_cast<std::size_t>(y * 16 + x)]) << x << "," << y;
        EXPECT_EQ(frame, Inverted(region[static_cast<std::size_t>(y * 16 + x)])) << x << "," << y;
      } else {
        EXPECT_EQ(source, RGB(0, 0, 0)) << "the source is cleared to black: " << x << "," << y;
        EXPECT_NE(GetRValue(frame), 200) << "nothing of the picture drawn beyond it: " << x << "," << y;
        EXPECT_NE(GetRValue(frame), 55) << x << "," << y;
      }
    }
  }
  // s = 8: the outline {1, trunc(95 - 144 + 1), 191, 95} is clipped to the
  // scaled picture, {1, 0, 128, 95}; its right side lies outside the overview.
  EXPECT_EQ(red, Outline(CRect(1, 0, 128, 95), kAw, kAh));
}

TEST_F(EffectFrame, TheRedFrameOutlinesTheRegionOnTheOverview) {
  DragProbe dlg;
  std::vector<CPoint> atStart, moved;
  COLORREF topLeft = 0, bottomRight = 0;
  Run(dlg, [&](CDialog& d) {
    atStart = RedPixels(d);
    topLeft = driver.Pixel(d.GetDlgItem(kOverview), 0, 0);
    bottomRight = driver.Pixel(d.GetDlgItem(kOverview), kAw - 1, kAh - 1);
    DragTo(d, 20, 50);
    moved = RedPixels(d);
    driver.Click(&d, IDCANCEL);
  });
  // s = 2, frame 24 x 18. Origin (0, 0): left 1, right trunc(48 - 1) = 47,
  // bottom trunc(96 - 1) = 95, top trunc(95 - 36 + 1) = 60.
  EXPECT_EQ(atStart, Outline(CRect(1, 60, 47, 95), kAw, kAh));
  // Origin (10, 23): left 21, right trunc(68 - 1) = 67, bottom
  // trunc(50 - 1) = 49, top trunc(49 - 36 + 1) = 14.
  EXPECT_EQ(moved, Outline(CRect(21, 14, 67, 49), kAw, kAh));
  // The whole picture fills the overview, the top row of the picture at the top.
  EXPECT_EQ(topLeft, IndexColor(0, 47));
  EXPECT_EQ(bottomRight, IndexColor(63, 0));
}

// ---- Sliders, option buttons, OK and Cancel --------------------------------------------------------

TEST_F(EffectFrame, SlidersEchoTheirPositionAndOnlyAMouseReleaseRecomputes) {
  DragProbe dlg;
  std::vector<std::string> echoes;
  std::vector<std::size_t> calls;
  Run(dlg, [&](CDialog& d) {
    auto note = [&] {
      echoes.push_back(d.GetDlgItemText(kSliderEcho) + " " + d.GetDlgItemText(kAngleEcho));
      calls.push_back(dlg.calls.size());
    };
    note();
    driver.PressKey(d.GetDlgItem(kSlider), VK_RIGHT);
    note();
    driver.DragSlider(d.GetDlgItem(kSlider), {30, 35});
    note();
    driver.DragSlider(d.GetDlgItem(kAngle), {-90});
    note();
    driver.Click(&d, IDCANCEL);
  });
  EXPECT_EQ(echoes, (std::vector<std::string>{"20 -30°", "21 -30°", "35 -30°", "35 -90°"}));
  EXPECT_EQ(calls, (std::vector<std::size_t>{1, 1, 2, 3})) << "the keyboard echoes without recomputing";
  ASSERT_EQ(dlg.calls.size(), 3u);
  EXPECT_EQ(dlg.calls[1].sliderPos, 35) << "the preview reads the live position";
}

TEST_F(EffectFrame, ClickingAnOptionButtonRecomputes) {
  DragProbe dlg;
  std::vector<std::size_t> calls;
  Run(dlg, [&](CDialog& d) {
    calls.push_back(dlg.calls.size());
    driver.Click(&d, kOption2);
    calls.push_back(dlg.calls.size());
    driver.Click(&d, kOption1);
    calls.push_back(dlg.calls.size());
    driver.Click(&d, IDCANCEL);
  });
  EXPECT_EQ(calls, (std::vector<std::size_t>{1, 2, 3}));
}

TEST_F(EffectFrame, OkReturnsTheExchangedValuesAndCancelReadsNothing) {
  DragProbe ok;
  EXPECT_EQ(Run(ok, [&](CDialog& d) {
              driver.DragSlider(d.GetDlgItem(kSlider), {42});
              driver.Click(&d, kOption2);
              driver.Click(&d, IDOK);
            }),
            IDOK);
  EXPECT_EQ(ok.amount, 42);
  EXPECT_EQ(ok.angle, -30);
  EXPECT_EQ(ok.option, 1);

  DragProbe cancel;
  EXPECT_EQ(Run(cancel, [&](CDialog& d) {
              driver.DragSlider(d.GetDlgItem(kSlider), {42});
              driver.Click(&d, kOption2);
              driver.Click(&d, IDCANCEL);
            }),
            IDCANCEL);
  EXPECT_EQ(cancel.amount, -1);
  EXPECT_EQ(cancel.angle, -1);
  EXPECT_EQ(cancel.option, -1);
}

// ---- The preview check and the busy state ---------------------------------------------------------

TEST_F(EffectFrame, ThePreviewCheckShowsAnEmptyBarAndTheNextRepaintComputes) {
  CheckProbe dlg;
  struct State {
    bool checked, barShown;
    int low, high, pos;
    std::size_t calls;
    bool computed;  // the preview frame shows the effect
  };
  std::vector<State> states;
  Run(dlg, [&](CDialog& d) {
    auto note = [&] {
      int low = 0, high = 0;
      auto* bar = static_cast<CProgressCtrl*>(d.GetDlgItem(kProgress));
      bar->GetRange(low, high);
      const bool computed = Block(d, kPreview, kPw, kPh) == Inverted(IndexBlock(0, 0, kPw, kPh));
      states.push_back({d.IsDlgButtonChecked(kCheck) != 0, bar->IsWindowVisible() != FALSE, low, high, bar->GetPos(),
                        dlg.calls.size(), computed});
    };
    note();                                         // opened
    driver.Click(&d, kCheck);
    note();                                         // checked
    driver.DragSlider(d.GetDlgItem(kSlider), {60});
    note();                                         // the release repaint
    driver.Click(&d, kCheck);
    note();                                         // unchecked
    driver.DragSlider(d.GetDlgItem(kSlider), {70});
    note();
    driver.Click(&d, kCheck);
    note();                                         // checked again: empty again
    driver.Click(&d, IDCANCEL);
  });
  ASSERT_EQ(states.size(), 6u);
  const auto expect = [&](std::size_t i, State want) {
    const State& got = states[i];
    EXPECT_EQ(got.checked, want.checked) << i;
    EXPECT_EQ(got.barShown, want.barShown) << i;
    if (want.barShown) {
      EXPECT_EQ(got.low, want.low) << i;
      EXPECT_EQ(got.high, want.high) << i;
      EXPECT_EQ(got.pos, want.pos) << i;
    }
    EXPECT_EQ(got.calls, want.calls) << i;
    EXPECT_EQ(got.computed, want.computed) << i;
  };
  expect(0, {false, false, 0, 0, 0, 0, false});
  expect(1, {true, true, 0, kPh, 0, 0, false});   // no repaint on the click
  expect(2, {true, true, 0, kPh, kPh, 1, true});  // advanced once per row
  // Hiding the bar uncovers the dialog beneath it; that repaint draws the
  // region without the effect, the check being off.
  expect(3, {false, false, 0, 0, 0, 1, false});
  expect(4, {false, false, 0, 0, 0, 1, false});
  expect(5, {true, true, 0, kPh, 0, 1, false});
  ASSERT_EQ(dlg.calls.size(), 1u);
  EXPECT_EQ(dlg.calls[0].progressLow, 0);
  EXPECT_EQ(dlg.calls[0].progressHigh, kPh) << "the bar's range is the region's height";
  EXPECT_EQ(dlg.calls[0].progressPos, 0);
}

TEST_F(EffectFrame, WindowsDisabledDuringAPreviewAreGivenBackInOrder) {
  CheckProbe dlg;
  effectkit::EnableLog log(driver);
  std::vector<effectkit::EnableLog::Change> expected;
  std::vector<effectkit::EnableLog::Change> changes;
  std::vector<bool> enabledAfter;
  Run(dlg, [&](CDialog& d) {
    for (bool enabled : {false, true}) {
      for (int id : kDisabledInOrder) expected.push_back({d.GetDlgItem(id)->m_hWnd, enabled});
      expected.push_back({d.m_hWnd, enabled});
    }
    driver.Click(&d, kCheck);
    log.changes.clear();
    driver.DragSlider(d.GetDlgItem(kSlider), {60});
    changes = log.changes;
    for (int id : kDisabledInOrder) enabledAfter.push_back(d.GetDlgItem(id)->IsWindowEnabled() != FALSE);
    enabledAfter.push_back(d.IsWindowEnabled() != FALSE);
    driver.Click(&d, IDCANCEL);
  });
  EXPECT_EQ(changes, expected);
  ASSERT_EQ(dlg.calls.size(), 1u);
  EXPECT_EQ(dlg.calls[0].watchedEnabled, std::vector<bool>(kDisabledInOrder.size(), false));
  EXPECT_FALSE(dlg.calls[0].dialogEnabled);
  EXPECT_EQ(dlg.calls[0].waitCursors, 1);
  EXPECT_EQ(enabledAfter, std::vector<bool>(kDisabledInOrder.size() + 1, true));
  EXPECT_EQ(WaitCursorCount(), 0);
}

TEST_F(EffectFrame, AWindowDisabledBeforeThePreviewStaysDisabled) {
  CheckProbe dlg;
  bool cancelEnabled = true, okEnabled = false;
  Run(dlg, [&](CDialog& d) {
    d.GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    driver.Click(&d, kCheck);
    driver.DragSlider(d.GetDlgItem(kSlider), {60});
    cancelEnabled = d.GetDlgItem(IDCANCEL)->IsWindowEnabled() != FALSE;
    okEnabled = d.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
    d.GetDlgItem(IDCANCEL)->EnableWindow(TRUE);
    driver.Click(&d, IDCANCEL);
  });
  EXPECT_EQ(dlg.calls.size(), 1u);
  EXPECT_FALSE(cancelEnabled);
  EXPECT_TRUE(okEnabled);
}

TEST_F(EffectFrame, APreviewThatThrowsLeavesTheDialogUsableAndTheRegionUnprocessed) {
  CheckProbe dlg;
  dlg.compute = Compute::Throw;
  std::vector<bool> enabledAfter;
  std::vector<COLORREF> shown;
  int waitCursors = -1;
  const INT_PTR result = Run(dlg, [&](CDialog& d) {
    driver.Click(&d, kCheck);
    driver.DragSlider(d.GetDlgItem(kSlider), {60});
    for (int id : kDisabledInOrder) enabledAfter.push_back(d.GetDlgItem(id)->IsWindowEnabled() != FALSE);
    enabledAfter.push_back(d.IsWindowEnabled() != FALSE);
    waitCursors = WaitCursorCount();
    shown = Block(d, kPreview, kPw, kPh);
    driver.Click(&d, IDOK);
  });
  EXPECT_EQ(dlg.calls.size(), 1u);
  EXPECT_EQ(enabledAfter, std::vector<bool>(kDisabledInOrder.size() + 1, true));
  EXPECT_EQ(waitCursors, 0);
  EXPECT_EQ(shown, IndexBlock(0, 0, kPw, kPh));
  EXPECT_EQ(result, IDOK) << "the dialog still takes OK";
}

// ---- The click-move variant ---------------------------------------------------------------------------

TEST_F(EffectFrame, AClickMovesTheRegionWithoutCaptureAndOnlyWhenItChangesRepaints) {
  ClickProbe dlg;
  struct Step {
    CPoint origin;
    std::size_t calls;
  };
  std::vector<Step> steps;
  bool capturedOnDown = true;
  bool movedOnDrag = true;
  std::vector<COLORREF> shown;
  Run(dlg, [&](CDialog& d) {
    auto note = [&] { steps.push_back({Origin(dlg), dlg.calls.size()}); };
    note();
    driver.MouseDown(&d, InOverview(d, 0, 0));
    capturedOnDown = CWnd::GetCapture() != nullptr;
    driver.MouseMove(&d, InOverview(d, 30, 50));
    movedOnDrag = Origin(dlg) != CPoint(0, 0);
    driver.MouseUp(&d, InOverview(d, 20, 50));
    note();  // moved
    shown = Block(d, kPreview, kPw, kPh);
    ClickAt(d, 21, 51);
    note();  // the same origin: nothing to repaint
    ClickAt(d, -1, 50);
    note();  // outside the overview: nothing
    ClickAt(d, kAw, 50);
    note();
    ClickAt(d, kAw - 1, 0);
    note();  // the top-right corner, clamped
    driver.Click(&d, IDCANCEL);
  });
  EXPECT_FALSE(capturedOnDown);
  EXPECT_FALSE(movedOnDrag);
  ASSERT_EQ(steps.size(), 6u);
  const Step want[] = {{CPoint(0, 0), 1},   {CPoint(10, 23), 2}, {CPoint(10, 23), 2},
                       {CPoint(10, 23), 2}, {CPoint(10, 23), 2}, {CPoint(40, 30), 3}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].origin, want[i].origin) << i;
    EXPECT_EQ(steps[i].calls, want[i].calls) << i;
  }
  EXPECT_EQ(shown, Inverted(IndexBlock(10, 23, kPw, kPh)));
  for (const PreviewCall& call : dlg.calls) EXPECT_EQ(call.waitCursors, 0) << "this variant shows no wait cursor";
}

// ---- The whole-image variant ---------------------------------------------------------------------------

TEST_F(EffectFrame, TheWholeImagePreviewWorksOnTheScaledPictureWithoutARedFrame) {
  // 64 x 40 in a 32 x 24 overview: s = 0.5, drawn 32 x 20; device (X, Y)
  // shows column 2X, stored row 2(19 - Y); the four rows below are black in
  // the source and not drawn in the overview.
  SetPicture(MakeIndexImage(64, 40));
  const std::vector<COLORREF> scaled =
      effectkit::UprightBlock(0, 0, 32, 20, [](int x, int r) { return IndexColor(2 * x, 2 * r); });
  for (Compute compute : {Compute::Nothing, Compute::Invert}) {
    SCOPED_TRACE(compute == Compute::Nothing ? "nothing computed" : "inverted");
    WholeProbe dlg;
    dlg.compute = compute;
    std::vector<COLORREF> shown;
    std::vector<CPoint> red;
    bool captured = true;
    Run(dlg, [&](CDialog& d) {
      shown = Block(d, kOverview, 32, 20);
      red = RedPixels(d);
      driver.MouseDown(&d, InOverview(d, 5, 5));
      captured = CWnd::GetCapture() != nullptr;
      driver.MouseUp(&d, InOverview(d, 5, 5));
      driver.Click(&d, IDCANCEL);
    });
    ASSERT_EQ(dlg.calls.size(), 1u) << "a click in the overview moves nothing";
    EXPECT_EQ(dlg.calls[0].w, 32);
    EXPECT_EQ(dlg.calls[0].h, 24);
    std::vector<COLORREF> source = scaled;
    source.resize(32 * 24, RGB(0, 0, 0));
    EXPECT_EQ(dlg.calls[0].source, source);
    EXPECT_EQ(shown, compute == Compute::Invert ? Inverted(scaled) : scaled);
    EXPECT_TRUE(red.empty());
    EXPECT_FALSE(captured);
  }
}

// ---- The colour button ---------------------------------------------------------------------------------

TEST_F(EffectFrame, AChosenColourIsWrittenAtOnceAndRepaints) {
  ColorProbe dlg;
  driver.colorDialogs().QueueOk(RGB(10, 20, 30));
  int stored = -1;
  std::size_t callsBefore = 0, callsAfter = 0;
  Run(dlg, [&](CDialog& d) {
    callsBefore = dlg.calls.size();
    driver.Click(&d, kColorButton);
    callsAfter = dlg.calls.size();
    stored = GetProfileInt("color", "TestColor", -1);
    driver.Click(&d, IDCANCEL);
  });
  EXPECT_EQ(dlg.chosen, std::vector<bool>{true});
  EXPECT_EQ(dlg.color, RGB(10, 20, 30));
  EXPECT_EQ(stored, static_cast<int>(RGB(10, 20, 30))) << "written before the dialog closes";
  EXPECT_EQ(callsAfter, callsBefore + 1);
  EXPECT_EQ(GetProfileInt("color", "TestColor", -1), static_cast<int>(RGB(10, 20, 30)))
      << "kept although the effect dialog was cancelled";
  const auto& requests = driver.colorDialogs().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].initial, kDefaultColor) << "no entry yet: the default";
  EXPECT_NE(requests[0].flags & CC_FULLOPEN, 0u);
}

// A colour dialog that answers with a fixed result and colour, installed
// for its lifetime.
class FixedColorDialog : public lumareth::ui::ColorDialogService {
 public:
  explicit FixedColorDialog(int result) : result_(result), previous_(&lumareth::ui::ColorDialogs()) {
    lumareth::ui::SetColorDialogService(this);
  }
  ~FixedColorDialog() override { lumareth::ui::SetColorDialogService(previous_); }
  FixedColorDialog(const FixedColorDialog&) = delete;
  FixedColorDialog& operator=(const FixedColorDialog&) = delete;
  lumareth::ui::ColorDialogAnswer Show(const lumareth::ui::ColorDialogRequest& request) override {
    initial = request.initial;
    return {result_, RGB(200, 100, 50)};
  }
  COLORREF initial = 0;

 private:
  int result_;
  lumareth::ui::ColorDialogService* previous_;
};

TEST_F(EffectFrame, AColourDialogEndedOtherwiseThanByOkChangesNothing) {
  // Cancel, and a dialog that could not be shown (-1): only OK takes the colour.
  for (int result : {IDCANCEL, -1}) {
    SCOPED_TRACE(result);
    WriteProfileInt("color", "TestColor", static_cast<int>(RGB(7, 8, 9)));
    ColorProbe dlg;
    std::size_t callsBefore = 0, callsAfter = 0;
    COLORREF initial = 0;
    Run(dlg, [&](CDialog& d) {
      FixedColorDialog colorDialog(result);
      callsBefore = dlg.calls.size();
      driver.Click(&d, kColorButton);
      callsAfter = dlg.calls.size();
      initial = colorDialog.initial;
      driver.Click(&d, IDCANCEL);
    });
    EXPECT_EQ(dlg.chosen, std::vector<bool>{false});
    EXPECT_EQ(initial, RGB(7, 8, 9)) << "the dialog opens with the profile's colour";
    EXPECT_EQ(dlg.color, RGB(7, 8, 9));
    EXPECT_EQ(callsAfter, callsBefore) << "no repaint";
    EXPECT_EQ(GetProfileInt("color", "TestColor", -1), static_cast<int>(RGB(7, 8, 9)));
  }
}

TEST_F(EffectFrame, TheColourEntryIsBroughtIntoTheColourRange) {
  // As every value read from the profile: a number outside 0..0xFFFFFF is
  // clamped into it; anything that is no whole number gives the default.
  const struct { const char* text; COLORREF initial; } cases[] = {
      {"255", RGB(255, 0, 0)},
      {"-1", RGB(0, 0, 0)},
      {"16777226", RGB(255, 255, 255)},  // 0x100000A
      {"12abc", kDefaultColor},
      {"", kDefaultColor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WriteProfileString("color", "TestColor", c.text);
    ColorProbe dlg;
    driver.colorDialogs().QueueCancel();
    Run(dlg, [&](CDialog& d) {
      driver.Click(&d, kColorButton);
      driver.Click(&d, IDCANCEL);
    });
    ASSERT_FALSE(driver.colorDialogs().Requests().empty());
    EXPECT_EQ(driver.colorDialogs().Requests().back().initial, c.initial);
    EXPECT_EQ(dlg.color, c.initial);
  }
}
