// What the tests of the effect dialogs and commands share: a picture whose
// colours tell where each pixel came from, reading a window's retained
// pixels, a progress sink that records what it was told, a log of the
// windows enabled and disabled, and a fixture that runs an effect dialog
// headless over a picture of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/tessaly_doc.h"
#include "image/zn_image.h"
#include "platform/base/progress.h"
#include "platform/headless/driver.h"
#include "platform/ui/dialog.h"
#include "support/bmp_pixels.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace effectkit {

// The index picture: pixel (column x, stored row r) holds blue = x, green = r
// and red = 200, so a pixel read anywhere names its source. Sides up to 256.
inline std::unique_ptr<CZnImage> MakeIndexImage(int width, int height) {
  auto image = std::make_unique<CZnImage>(width, height, 200, 0, 0);
  for (int r = 0; r < height; ++r)
    for (int x = 0; x < width; ++x) {
      BYTE* p = PixelAt(image->pixels, width, x, r);
      p[0] = static_cast<BYTE>(x);
      p[1] = static_cast<BYTE>(r);
      p[2] = 200;
    }
  return image;
}
inline int IndexColumn(COLORREF c) { return static_cast<int>(GetBValue(c)); }
inline int IndexRow(COLORREF c) { return static_cast<int>(GetGValue(c)); }
// The colour of the index picture at column x, stored row r.
inline COLORREF IndexColor(int x, int r) { return RGB(200, r, x); }

// The w x h region whose left column is `left` and whose lowest stored row is
// `bottom`, as a window shows it upright: row by row from the top, so that
// device pixel (x, y) holds column left + x, stored row bottom + h - 1 - y.
template <class Fn>
std::vector<COLORREF> UprightBlock(int left, int bottom, int w, int h, Fn color) {
  std::vector<COLORREF> out;
  out.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(color(left + x, bottom + h - 1 - y));
  return out;
}
// The same region of the index picture.
inline std::vector<COLORREF> IndexBlock(int left, int bottom, int w, int h) {
  return UprightBlock(left, bottom, w, h, IndexColor);
}

// Colours of every kind, no two neighbours alike: the colour of column x,
// stored row r.
inline COLORREF Varied(int x, int r) {
  return RGB((x * 37 + r * 11) % 256, (x * 5 + r * 23) % 256, (x * 13 + r * 3 + 90) % 256);
}

// The negative of a colour, channel by channel.
inline COLORREF Inverted(COLORREF c) {
  return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c));
}
inline std::vector<COLORREF> Inverted(std::vector<COLORREF> block) {
  for (COLORREF& c : block) c = Inverted(c);
  return block;
}

// A byte of a plane: channel 0 blue, 1 green, 2 red of column x, stored row r.
inline BYTE PlaneByte(const CZnImage& image, const BYTE* plane, int x, int r, int channel) {
  return ::PlaneByte(plane, image.width, x, r, channel);
}

// Every pixel of the picture through `fn(x, stored row) -> COLORREF`.
template <class Fn>
void FillPixels(CZnImage& image, Fn fn) {
  for (int r = 0; r < image.height; ++r)
    for (int x = 0; x < image.width; ++x) {
      const COLORREF c = fn(x, r);
      BYTE* p = PixelAt(image.pixels, image.width, x, r);
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
}

// The w x h block at the top-left corner of a window's retained pixels, row
// by row from the top.
inline std::vector<COLORREF> ReadBlock(lumareth::headless::Driver& driver, CWnd* wnd, int w, int h) {
  std::vector<COLORREF> out;
  out.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const RasterSurface& s = driver.Pixels(wnd);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(s.GetPixel(x, y));
  return out;
}

// A slider of `dialog`: its position (TBM_GETPOS), its lowest position
// (TBM_GETRANGEMIN) and its highest (TBM_GETRANGEMAX).
inline int SliderPos(const CWnd& dialog, int id) {
  return static_cast<int>(dialog.GetDlgItem(id)->SendMessage(TBM_GETPOS));
}
inline int SliderMin(const CWnd& dialog, int id) {
  return static_cast<int>(dialog.GetDlgItem(id)->SendMessage(TBM_GETRANGEMIN));
}
inline int SliderMax(const CWnd& dialog, int id) {
  return static_cast<int>(dialog.GetDlgItem(id)->SendMessage(TBM_GETRANGEMAX));
}
// A slider of `dialog` put at `pos` (TBM_SETPOS with a redraw), as the
// keyboard would leave it: no release follows.
inline void SetSliderPos(const CWnd& dialog, int id, int pos) {
  dialog.GetDlgItem(id)->SendMessage(TBM_SETPOS, TRUE, pos);
}
// Whether a control of `dialog` is visible.
inline bool Visible(const CWnd& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowVisible() != FALSE; }

// A window's rectangle in the client coordinates of `dialog`.
inline CRect RectInDialog(const CWnd& dialog, int id) {
  CRect r;
  if (CWnd* item = dialog.GetDlgItem(id)) {
    item->GetWindowRect(&r);
    dialog.ScreenToClient(&r);
  }
  return r;
}

// Records every change of a window's enabled state, in order, while it is
// installed as the backend; modal loops still run the driver's scripts.
class EnableLog : public lumareth::ui::Backend {
 public:
  struct Change {
    HWND hwnd;
    bool enabled;
    bool operator==(const Change&) const = default;
  };
  explicit EnableLog(lumareth::headless::Driver& driver) : driver_(driver) { lumareth::ui::SetBackend(this); }
  ~EnableLog() override { lumareth::ui::SetBackend(&driver_.backend()); }
  EnableLog(const EnableLog&) = delete;
  EnableLog& operator=(const EnableLog&) = delete;

  void WindowEnabled(CWnd* wnd, bool enabled) override { changes.push_back({wnd->m_hWnd, enabled}); }
  void RunModalLoop(CWnd* dialog, const std::function<bool()>& ended) override {
    driver_.backend().RunModalLoop(dialog, ended);
  }

  std::vector<Change> changes;

 private:
  lumareth::headless::Driver& driver_;
};

// Records the progress calls; installed for its lifetime, then the sink it
// replaced is back.
class ProgressSpy : public ProgressSink {
 public:
  ProgressSpy() : previous_(&Progress()) { SetProgressSink(this); }
  ~ProgressSpy() override { SetProgressSink(previous_); }
  ProgressSpy(const ProgressSpy&) = delete;
  ProgressSpy& operator=(const ProgressSpy&) = delete;

  void ShowProgress() override { calls.push_back("show"); }
  void HideProgress() override { calls.push_back("hide"); }
  void SetProgressRange(int lower, int upper) override {
    calls.push_back("range " + std::to_string(lower) + " " + std::to_string(upper));
  }
  void SetProgressText(const std::string& text) override {
    texts.push_back(text);
    calls.push_back("text " + text);
  }
  int GetProgressPos() override { return pos; }
  void SetProgressPos(int p) override {
    pos = p;
    ++steps;
  }

  std::vector<std::string> calls;
  std::vector<std::string> texts;
  int pos = 0;
  int steps = 0;

 private:
  ProgressSink* previous_;
};

// An effect dialog run headless: a private profile, the driver, a main window
// that owns the dialog, and a document (g_pDoc) holding the picture the test
// gives it.
class EffectDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(main.Create(nullptr, "Lumareth", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
    AfxSetMainWnd(&main);
  }
  void TearDown() override { AfxSetMainWnd(nullptr); }

  // The document's picture becomes `image`.
  CZnImage& SetPicture(std::unique_ptr<CZnImage> image) {
    delete doc.image;
    doc.image = image.release();
    return *doc.image;
  }
  // Runs `dialog` modally with `script` driving it; DoModal's result.
  INT_PTR Run(CDialog& dialog, std::function<void(CDialog&)> script) {
    driver.OnNextModal(std::move(script));
    return dialog.DoModal();
  }
  // The repaint a slider's release or a click runs: the top-left pixel of
  // the client area invalidated with erase, then the messages pumped.
  void Repaint(CWnd& dialog) {
    CRect corner(0, 0, 1, 1);
    dialog.InvalidateRect(&corner, TRUE);
    driver.Pump();
  }
  // A slider of the dialog at `pos` exactly, then the repaint its release
  // runs.
  void Release(CWnd& dialog, int sliderId, int pos) {
    SetSliderPos(dialog, sliderId, pos);
    Repaint(dialog);
  }
  // The w x h block at the top-left corner of a control of the dialog.
  std::vector<COLORREF> Block(CWnd& dialog, int id, int w, int h) {
    return ReadBlock(driver, dialog.GetDlgItem(id), w, h);
  }

  TempDir config{"lumareth-effect-dialog"};
  ScopedEnv env{"XDG_CONFIG_HOME", config.path().c_str()};
  lumareth::headless::Driver driver;
  CWnd main;
  CTessalyDoc doc;
};

}  // namespace effectkit
