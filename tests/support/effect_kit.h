// What the tests of the effect dialogs and commands share: a picture whose
// colours tell where each pixel came from, reading a window's retained
// pixels, and a progress sink that records what it was told.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "image/zn_image.h"
#include "platform/base/progress.h"
#include "platform/headless/driver.h"

namespace effectkit {

// The index picture: pixel (column x, stored row r) holds blue = x, green = r
// and red = 200, so a pixel read anywhere names its source. Sides up to 256.
inline std::unique_ptr<CZnImage> MakeIndexImage(int width, int height) {
  auto image = std::make_unique<CZnImage>(width, height, 200, 0, 0);
  const int stride = image->Stride();
  for (int r = 0; r < height; ++r)
    for (int x = 0; x < width; ++x) {
      BYTE* p = image->pixels + r * stride + x * 3;
      p[0] = static_cast<BYTE>(x);
      p[1] = static_cast<BYTE>(r);
      p[2] = 200;
    }
  return image;
}
inline int IndexColumn(COLORREF c) { return static_cast<int>(GetBValue(c)); }
inline int IndexRow(COLORREF c) { return static_cast<int>(GetGValue(c)); }

// A byte of a plane: channel 0 blue, 1 green, 2 red of column x, stored row r.
inline BYTE PlaneByte(const CZnImage& image, const BYTE* plane, int x, int r, int channel) {
  return plane[r * image.Stride() + x * 3 + channel];
}

// Every pixel of the picture through `fn(x, stored row) -> COLORREF`.
template <class Fn>
void FillPixels(CZnImage& image, Fn fn) {
  const int stride = image.Stride();
  for (int r = 0; r < image.height; ++r)
    for (int x = 0; x < image.width; ++x) {
      const COLORREF c = fn(x, r);
      BYTE* p = image.pixels + r * stride + x * 3;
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

}  // namespace effectkit
