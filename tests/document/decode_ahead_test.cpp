// The run's decode-ahead holds to its memory budget: files further ahead
// wait rather than decode while the files held ahead would pass it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "codec/ik5.h"
#include "document/run_walk.h"
#include "document/tessaly_doc.h"
#include "image/zn_image.h"
#include "platform/base/pause.h"
#include "platform/headless/scripted_services.h"
#include "support/temp_dir.h"

namespace {

std::atomic<int> g_loading{0};
std::atomic<int> g_peak{0};

// The library's load, counting the decodes under way at once. Each one
// lingers a little so that decodes launched together overlap.
HGLOBAL CountingLoad(const char* path) {
  const int now = ++g_loading;
  int peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  HGLOBAL dib = Ik5Builtin().IK5FileLoad(path);
  --g_loading;
  return dib;
}

}  // namespace

TEST(DecodeAhead, TheBudgetBoundsTheDecodesHeldAheadAndEveryFileIsStillTakenInTurn) {
  lumareth::headless::ScopedHeadlessServices services;
  LoadImagingLibraries();
  SetPauseHandler([](DWORD) {});
  TempDir dir;
  CTessalyDoc doc;
  doc.sourceFolder = dir.path().string() + "/";
  // Six pictures of 64 × 64: each load holds a DIB and a plane of 64 × 192 bytes.
  for (int i = 0; i < 6; ++i) {
    const std::string name = "bomb" + std::to_string(i) + ".bmp";
    CZnImage picture(64, 64, static_cast<BYTE>(40 * i), 0, 0);
    ASSERT_TRUE(picture.SaveFile(doc.sourceFolder + name, kSaveBmp, 0));
    doc.fileNames.push_back(name);
  }
  doc.marks.assign(doc.fileNames.size(), 1);
  const std::uint64_t cost = 2 * 64 * 192;
  const struct {
    std::uint64_t budget;
    int mostAtOnce;
  } cases[] = {{cost, 1}, {cost + cost / 2, 1}, {2 * cost, 2}, {std::uint64_t{1} << 40, 3}};
  const std::uint64_t saved = SetDecodeAheadBudget(cases[0].budget);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.budget);
    SetDecodeAheadBudget(c.budget);
    Ik5Entries().IK5FileLoad = &CountingLoad;
    g_peak = 0;
    doc.busy = 1;
    std::vector<int> seen;
    std::vector<int> reds;
    RunWalk walk(doc, "out", "");
    EXPECT_TRUE(walk.Walk({0, 1, 2, 3, 4, 5}, [&](std::unique_ptr<CZnImage>& image, int index) {
      seen.push_back(index);
      reds.push_back(image->GetRed(0, 0));
      return true;
    }));
    EXPECT_LE(g_peak.load(), c.mostAtOnce);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(reds, (std::vector<int>{0, 40, 80, 120, 160, 200}));
  }
  SetDecodeAheadBudget(saved);
  SetPauseHandler(nullptr);
  LoadImagingLibraries();
}
