// What the effect command tests share: the shell started on a picture of the
// test's own committed as the state a command starts from, the command's
// dialog answered by a script, and the checks of the undo steps it records.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/shell_fixture.h"
#include "support/effect_kit.h"

namespace effectkit {

// A colour by its channels, compared and printed whole.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
inline void PrintTo(const Rgb& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

class EffectCommandTest : public shelltest::ShellTest {
 protected:
  // A new w x h picture, pixel (x, stored row r) from `source`, committed
  // under "start" on top of the history; the commands start from it.
  void CommitPicture(int w, int h, const std::function<COLORREF(int, int)>& source) {
    delete doc->image;
    doc->image = new CZnImage(w, h, 0, 0, 0);
    FillPixels(*doc->image, source);
    ASSERT_TRUE(doc->CommitHistory("start"));
    startState = doc->historyTop;
    startWidth = w;
    startHeight = h;
    startPlane = Plane();
  }

  // The history emptied, so that the next committed picture is state 0.
  void ClearHistory() {
    doc->historyRows.clear();
    doc->historyTop = doc->historyCurrent = -1;
  }

  // The document's plane, stride padding included.
  std::vector<BYTE> Plane() const {
    return std::vector<BYTE>(doc->image->pixels, doc->image->pixels + doc->image->PlaneSize());
  }

  // The start picture with `routine` run on it as a command runs it (the
  // base plane copied first).
  std::vector<BYTE> Expected(const std::function<void(CZnImage&)>& routine) const {
    CZnImage copy(startWidth, startHeight);
    std::copy(startPlane.begin(), startPlane.end(), copy.pixels);
    copy.CopyPixelsToBase();
    routine(copy);
    return std::vector<BYTE>(copy.pixels, copy.pixels + copy.PlaneSize());
  }

  // The colour of column x, stored row r of `plane` (laid out as the
  // document's picture).
  Rgb At(const BYTE* plane, int x, int r) const {
    const BYTE* p = plane + r * doc->image->Stride() + x * 3;
    return {p[2], p[1], p[0]};
  }

  // Runs command `id`; its dialog gets the clicks, then the slider positions
  // (id, position), then `end` (OK by default). The dialog's caption is
  // returned.
  std::string RunWith(UINT id, std::vector<std::pair<int, int>> positions = {}, std::vector<int> clicks = {},
                      int end = IDOK) {
    std::string caption;
    driver->OnNextModal([&, positions, clicks, end](CDialog& dialog) {
      caption = dialog.GetWindowText();
      for (int button : clicks) driver->Click(&dialog, button);
      for (auto [slider, pos] : positions) dialog.GetDlgItem(slider)->SendMessage(TBM_SETPOS, TRUE, pos);
      driver->Click(&dialog, end);
    });
    EXPECT_TRUE(frame->ExecuteCommand(id));
    return caption;
  }

  // `steps` undo steps recorded over the start state, the last under `row`;
  // the base plane released, the main window enabled again and no wait
  // cursor left.
  void ExpectSteps(int steps, const std::string& row) {
    EXPECT_EQ(doc->historyTop, startState + steps);
    EXPECT_EQ(doc->historyCurrent, startState + steps);
    ASSERT_EQ(doc->historyRows.size(), static_cast<std::size_t>(startState + steps + 1));
    EXPECT_EQ(doc->historyRows.back(), row);
    EXPECT_EQ(doc->image->basePixels, nullptr);
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(lumareth::ui::WaitCursorCount(), 0);
  }
  void ExpectOneStep(const std::string& row) { ExpectSteps(1, row); }

  // The last committed picture: its plane, its size and its history state.
  std::vector<BYTE> startPlane;
  int startWidth = 0;
  int startHeight = 0;
  int startState = 0;
};

}  // namespace effectkit
