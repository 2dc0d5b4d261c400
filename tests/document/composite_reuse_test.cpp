// The composite runs decode into planes they reuse from file to file: among
// photographs of another size, a file that is not marked and a file whose
// data breaks off, every result written is exactly what the merge rules give
// on the photographs that match, computed here from their own decodes; a stop
// keeps the results written before it, and the next run is whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "codec/ik5.h"
#include "image/zn_image.h"
#include "platform/base/profile.h"
#include "res/resource.h"
#include "support/run_fixture.h"

namespace {

constexpr int kWidth = 15;  // rows of 45 bytes padded to 48
constexpr int kHeight = 12;
constexpr int kStride = 48;

using Plane = std::vector<BYTE>;

// The pixel rows of every JPEG the run saves, by file name.
std::map<std::string, Plane> g_saved;

int CaptureJpeg(const char* path, HGLOBAL dib, int progressive, int quality) {
  BITMAPINFOHEADER header;
  std::memcpy(&header, GlobalLock(dib), sizeof header);
  const BYTE* rows = GlobalLock(dib) + kDibHeaderSize;
  g_saved[std::filesystem::path(path).filename().string()] =
      Plane(rows, rows + static_cast<std::size_t>(CZnImage::StrideOf(header.biWidth)) * header.biHeight);
  return Ik5Builtin().IK5JpegFileSave(path, dib, progressive, quality);
}

double Luma(const BYTE* p) { return 0.30 * p[2] + 0.59 * p[1] + 0.11 * p[0]; }

// Each result of a walk over `frames`, by the merge rules written out.
std::vector<Plane> Expected(UINT command, int decay, const std::vector<Plane>& frames) {
  std::vector<Plane> results;
  std::vector<int> sums(frames.front().size(), 0);
  for (std::size_t k = 0; k < frames.size(); ++k) {
    Plane result = frames[k];
    const Plane* before = results.empty() ? nullptr : &results.back();
    for (int r = 0; r < kHeight; ++r) {
      for (int x = 0; x < kWidth; ++x) {
        const std::size_t at = static_cast<std::size_t>(r) * kStride + x * 3;
        BYTE* out = &result[at];
        if (command == ID_ADD || command == ID_ADD_AVERAGE) {
          for (int c = 0; c < 3; ++c) {
            sums[at + c] += frames[k][at + c];
            if (command == ID_ADD) sums[at + c] = std::min(sums[at + c], 255);
            out[c] = static_cast<BYTE>(command == ID_ADD ? sums[at + c] : sums[at + c] / static_cast<int>(k + 1));
          }
          continue;
        }
        if (!before) continue;
        BYTE run[3];
        for (int c = 0; c < 3; ++c) run[c] = static_cast<BYTE>(std::max((*before)[at + c] - decay, 0));
        const bool takeRunning = command == ID_DARKEN ? Luma(out) > Luma(run) : Luma(run) > Luma(out);
        if (takeRunning) std::copy(run, run + 3, out);
      }
    }
    results.push_back(result);
  }
  return results;
}

class CompositeReuse : public RunFixture {
 protected:
  void TearDown() override {
    if (Ik5Entries().IK5JpegFileSave == &CaptureJpeg) Ik5Entries().IK5JpegFileSave = Ik5Builtin().IK5JpegFileSave;
    RunFixture::TearDown();
  }

  // A photograph of the reference size whose bytes depend on `seed`.
  void WritePatterned(const std::string& name, int seed) {
    CZnImage image(kWidth, kHeight);
    for (int r = 0; r < kHeight; ++r)
      for (int x = 0; x < kWidth; ++x)
        for (int c = 0; c < 3; ++c)
          image.pixels[r * kStride + x * 3 + c] = static_cast<BYTE>((x * 37 + r * 101 + c * 59 + seed * 71) & 0xFF);
    ASSERT_TRUE(image.SaveFile(folder + name, kSaveJpeg, 100));
  }
  void WriteFlat(const std::string& name, int width, int height) {
    CZnImage image(width, height, 255, 255, 255);
    ASSERT_TRUE(image.SaveFile(folder + name, kSaveJpeg, 100));
  }

  // The folder: four photographs that match (a, c, e, h), two of other sizes
  // (b, f), one whose data breaks off after its first rows (d) and one that
  // is not marked (g), all but the matching ones white.
  void MakeFolder() {
    LoadImagingLibraries();
    WritePatterned("a.jpg", 1);
    WriteFlat("b.jpg", 20, 10);
    WritePatterned("c.jpg", 2);
    WriteFlat("d.jpg", kWidth, kHeight);
    std::filesystem::resize_file(folder + "d.jpg", std::filesystem::file_size(folder + "d.jpg") * 2 / 3);
    WritePatterned("e.jpg", 3);
    WriteFlat("f.jpg", 8, 8);
    WriteFlat("g.jpg", kWidth, kHeight);
    WritePatterned("h.jpg", 4);
    for (const char* name : {"a.jpg", "c.jpg", "e.jpg", "h.jpg"}) matching.push_back(Decoded(name));
    StartWith("a.jpg");
    Unmark("g.jpg");
    Ik5Entries().IK5JpegFileSave = &CaptureJpeg;
  }

  // A photograph as the library's DIB gives it.
  Plane Decoded(const std::string& name) const {
    HGLOBAL dib = Ik5Builtin().IK5FileLoad((folder + name).c_str());
    EXPECT_NE(dib, nullptr);
    if (!dib) return {};
    const BYTE* rows = GlobalLock(dib) + kDibHeaderSize;
    Plane plane(rows, rows + static_cast<std::size_t>(kStride) * kHeight);
    Ik5Builtin().IK5FreeMemory(dib);
    return plane;
  }

  void Run(UINT command, bool saveAll, int decay) {
    g_saved.clear();
    frame->SetRightListCurSel(0);
    WriteProfileString("edit", "edit1", "out");
    WriteProfileString("edit", "edit2", "");
    WriteProfileInt("check", "check2", saveAll ? 1 : 0);
    WriteProfileInt("slider", "sliderHikari", decay);
    driver->messageBoxes().Clear();
    driver->OnNextModal([&](CDialog& d) { driver->Click(&d, IDOK); });
    frame->ExecuteCommand(command);
  }

  std::vector<Plane> matching;
};

const char* const kResultNames[] = {"a.jpg", "c.jpg", "e.jpg", "h.jpg"};

}  // namespace

TEST_F(CompositeReuse, EveryResultIsTheMergeOfTheMatchingPhotographsOnly) {
  MakeFolder();
  const struct {
    UINT command;
    int decay;
  } cases[] = {{ID_LIGHTEN, 0}, {ID_METEOR, 40}, {ID_METEOR_REVERSE, 0}, {ID_DARKEN, 0},
               {ID_ADD_AVERAGE, 0}, {ID_ADD, 0}};
  for (const auto& c : cases) {
    for (const bool saveAll : {true, false}) {
      SCOPED_TRACE(testing::Message() << "command " << c.command << (saveAll ? ", every result" : ", last only"));
      Run(c.command, saveAll, c.decay);
      std::vector<Plane> frames = matching;
      std::vector<std::string> names(std::begin(kResultNames), std::end(kResultNames));
      if (c.command == ID_METEOR_REVERSE) {
        std::reverse(frames.begin(), frames.end());
        std::reverse(names.begin(), names.end());
      }
      const std::vector<Plane> expected = Expected(c.command, c.decay, frames);
      if (!saveAll) {
        names = {names.back()};
        frames = {expected.back()};
      } else {
        frames = expected;
      }
      ASSERT_EQ(g_saved.size(), names.size());
      for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_EQ(g_saved.count(names[i]), 1u);
        EXPECT_EQ(g_saved[names[i]], frames[i]);
      }
    }
  }
}

TEST_F(CompositeReuse, AStopKeepsTheResultsWrittenAndTheNextRunIsWhole) {
  MakeFolder();
  StopAtPause(5);  // "中止" while e waits: e is merged, the run stops before f
  Run(ID_LIGHTEN, true, 0);
  EXPECT_EQ(driver->messageBoxes().Texts().back(), "処理を中止しました。");
  const std::vector<Plane> expected = Expected(ID_LIGHTEN, 0, matching);
  ASSERT_EQ(g_saved.size(), 3u);
  EXPECT_EQ(g_saved["a.jpg"], expected[0]);
  EXPECT_EQ(g_saved["c.jpg"], expected[1]);
  EXPECT_EQ(g_saved["e.jpg"], expected[2]);
  EXPECT_EQ(OutputRows(), (std::vector<std::string>{"a.jpg", "c.jpg", "e.jpg"}));

  // With the last result only, merged while the next pause runs: a stop writes nothing.
  StopAtPause(5 + 3);  // the third pause of this run (the pauses count on from the first run)
  Run(ID_METEOR, false, 40);
  EXPECT_EQ(driver->messageBoxes().Texts().back(), "処理を中止しました。");
  EXPECT_TRUE(g_saved.empty());
  EXPECT_EQ(doc->busy, 0);

  StopAtPause(0);
  Run(ID_METEOR, false, 40);
  ASSERT_EQ(g_saved.count("h.jpg"), 1u);
  EXPECT_EQ(g_saved["h.jpg"], Expected(ID_METEOR, 40, matching).back());
}
