// The composite commands end to end, through the application object, on
// small generated photographs of flat grey levels.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/resize_panes.h"
#include "app/tessaly_app.h"
#include "document/tessaly_doc.h"
#include "image/zn_image.h"
#include "platform/base/pause.h"
#include "platform/base/profile.h"
#include "platform/headless/driver.h"
#include "res/resource.h"
#include "support/run_fixture.h"
#include "support/temp_dir.h"

namespace {

using lumareth::headless::Driver;

// One generated file: a flat grey JPEG of width × height, or a text file when grey is negative.
struct Photo {
  std::string name;
  int grey;  // -1: not a picture
  int width = 8;
  int height = 6;
};

class CompositeRun : public RunFixture {
 protected:
  void Write(const std::vector<Photo>& list) {
    LoadImagingLibraries();
    for (const Photo& p : list) {
      // The text file has a .jpg name but cannot be decoded, which exercises the skipping of
      // unreadable files.
      if (p.grey < 0) {
        std::FILE* f = std::fopen((folder + p.name).c_str(), "w");
        std::fputs("not a picture", f);
        std::fclose(f);
        continue;
      }
      CZnImage image(p.width, p.height, p.grey, p.grey, p.grey);
      // Quality 100 keeps flat greys within 1 of their value, which is why the grey checks allow a
      // margin of 1.
      ASSERT_TRUE(image.SaveFile(folder + p.name, kSaveJpeg, 100));
    }
  }

  void Start(const std::string& selected) { StartWith(selected); }

  // Sets the dialog's stored values, then runs the command with OK.
  void RunCommand(UINT id, bool saveAll, int decay = 0, const std::string& out = "out",
                  const std::string& prefix = "") {
    WriteProfileString("edit", "edit1", out);
    WriteProfileString("edit", "edit2", prefix);
    WriteProfileInt("check", "check2", saveAll ? 1 : 0);
    WriteProfileInt("slider", "sliderHikari", decay);
    driver->messageBoxes().Clear();
    driver->shell().Clear();
    driver->OnNextModal([&](CDialog& d) { driver->Click(&d, IDOK); });
    frame->ExecuteCommand(id);
  }

  // Returns −1 when the result cannot be loaded; on a flat grey picture the green of pixel (0, 0)
  // stands for every byte.
  int GreyOf(const std::string& name) const {
    CZnImage image;
    if (!image.LoadFile(folder + "out/" + name)) return -1;
    return image.GetGreen(0, 0);
  }

  std::vector<std::string> FilesIn(const std::string& sub) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder + sub)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The finishing message: source folder, the command's own wording, then the output folder.
  std::string EndMessage(const char* middle) const {
    return folder + middle + folder + "out\r\nに保存しました。";
  }
};

constexpr const char* kComposite = "\r\nの画像をコンポジット合成し、\r\n";

}  // namespace

TEST_F(CompositeRun, WalkOrdersShowInTheResultsWritten) {
  Write({{"f0.jpg", 10}, {"f1.jpg", 20}, {"f2.jpg", 30}, {"f3.jpg", 40}, {"f4.jpg", 50}, {"f5.jpg", 60}});
  Start("f0.jpg");
  const struct { UINT id; std::vector<std::string> rows; } cases[] = {
      {ID_METEOR_REVERSE, {"f5.jpg", "f4.jpg", "f3.jpg", "f2.jpg", "f1.jpg", "f0.jpg"}},
      {ID_METEOR_BOTH_ENDS, {"f0.jpg", "f5.jpg", "f1.jpg", "f4.jpg", "f2.jpg", "f3.jpg"}},
      {ID_LIGHTEN, {"f0.jpg", "f1.jpg", "f2.jpg", "f3.jpg", "f4.jpg", "f5.jpg"}},
  };
  for (const auto& c : cases) {
    // A run leaves the selection on the last marked file it visited, so each run first selects row
    // 0 again.
    frame->SetRightListCurSel(0);
    RunCommand(c.id, true);
    EXPECT_EQ(OutputRows(), c.rows) << c.id;
    EXPECT_EQ(doc->outputPaths.size(), c.rows.size());
  }
  // Without "全画像を保存する": one result, named after the last file merged.
  frame->SetRightListCurSel(0);
  // Both ends over six files ends on f3, and reverse ends on f0, so the single result takes that
  // name.
  RunCommand(ID_METEOR_BOTH_ENDS, false);
  EXPECT_EQ(OutputRows(), std::vector<std::string>{"f3.jpg"});
  frame->SetRightListCurSel(0);
  RunCommand(ID_METEOR_REVERSE, false);
  EXPECT_EQ(OutputRows(), std::vector<std::string>{"f0.jpg"});
}

TEST_F(CompositeRun, BothEndsWithAnOddCountAndAnUnmarkedFile) {
  Write({{"f0.jpg", 10}, {"f1.jpg", 20}, {"f2.jpg", 30}, {"f3.jpg", 40}, {"f4.jpg", 50}});
  Start("f0.jpg");
  RunCommand(ID_METEOR_BOTH_ENDS, true);
  // An odd count puts the middle file, f2, last.
  EXPECT_EQ(OutputRows(), (std::vector<std::string>{"f0.jpg", "f4.jpg", "f1.jpg", "f3.jpg", "f2.jpg"}));
  Unmark("f4.jpg");
  frame->SetRightListCurSel(0);
  RunCommand(ID_METEOR_BOTH_ENDS, true);
  // The order is still worked out over all five rows, 0, 4, 1, 3, 2, and the unmarked f4 is then
  // passed over, which gives 0, 1, 3, 2, not a both-ends walk of the four that remain.
  EXPECT_EQ(OutputRows(), (std::vector<std::string>{"f0.jpg", "f1.jpg", "f3.jpg", "f2.jpg"}));
}

TEST_F(CompositeRun, MeteorDecayFadesTheFirstImage) {
  Write({{"a.jpg", 200}, {"b.jpg", 0}, {"c.jpg", 0}});
  Start("a.jpg");
  // The running result 200 decays by 128 before each merge: b keeps 72 over black, and for c the
  // running result 72 − 128 clamps to 0.
  RunCommand(ID_METEOR, true, 128);
  EXPECT_NEAR(GreyOf("a.jpg"), 200, 1);
  EXPECT_NEAR(GreyOf("b.jpg"), 72, 1) << "200 - 128 over black";
  EXPECT_NEAR(GreyOf("c.jpg"), 0, 1) << "the running result fell to 0 and never wraps";

  frame->SetRightListCurSel(0);
  RunCommand(ID_LIGHTEN, true);
  EXPECT_NEAR(GreyOf("c.jpg"), 200, 1) << "plain lighten keeps the light";
}

TEST_F(CompositeRun, LightenAndDarkenOfTheSamePair) {
  Write({{"a.jpg", 50}, {"b.jpg", 150}});
  Start("a.jpg");
  RunCommand(ID_LIGHTEN, false);
  EXPECT_EQ(OutputRows(), std::vector<std::string>{"b.jpg"});
  EXPECT_NEAR(GreyOf("b.jpg"), 150, 1);
  frame->SetRightListCurSel(0);
  RunCommand(ID_DARKEN, false);
  EXPECT_NEAR(GreyOf("b.jpg"), 50, 1);
  EXPECT_EQ(driver->messageBoxes().Texts().back(), EndMessage(kComposite));
  // A finished run opens the output folder once.
  EXPECT_EQ(driver->shell().Targets(), std::vector<std::string>{folder + "out"});
}

TEST_F(CompositeRun, AddSaturatesAndAddAverageTruncates) {
  Write({{"a.jpg", 200}, {"b.jpg", 100}, {"c.jpg", 50}});
  Start("a.jpg");
  RunCommand(ID_ADD, true);
  EXPECT_NEAR(GreyOf("b.jpg"), 255, 1);
  EXPECT_NEAR(GreyOf("c.jpg"), 255, 1);

  frame->SetRightListCurSel(0);
  RunCommand(ID_ADD_AVERAGE, true);
  EXPECT_NEAR(GreyOf("a.jpg"), 200, 1);
  EXPECT_NEAR(GreyOf("b.jpg"), 150, 1);
  // The sums reach 200 + 100 + 50 = 350, and 350 / 3 = 116.67 truncates to 116.
  EXPECT_NEAR(GreyOf("c.jpg"), 116, 1) << "350 / 3 truncated";
}

TEST_F(CompositeRun, AddAverageOfTenAndThirteenTruncatesToEleven) {
  Write({{"a.jpg", 10}, {"b.jpg", 13}});
  Start("a.jpg");
  RunCommand(ID_ADD_AVERAGE, false);
  EXPECT_EQ(GreyOf("b.jpg"), 11);
}

TEST_F(CompositeRun, MovingObjectsKeepTheFarthestOrNearestFromTheMean) {
  Write({{"a.jpg", 100}, {"b.jpg", 100}, {"c.jpg", 220}});
  Start("a.jpg");
  RunCommand(ID_DETECT_MOVING, true);
  // The mean is written under the last name first and then replaced by the result, so a single
  // file remains.
  EXPECT_EQ(OutputRows(), std::vector<std::string>{"c.jpg"}) << "one file, listed once";
  EXPECT_NEAR(GreyOf("c.jpg"), 220, 1);
  EXPECT_EQ(FilesIn("out"), std::vector<std::string>{"c.jpg"}) << "the result replaced the mean";
  const auto texts = driver->messageBoxes().Texts();
  ASSERT_GE(texts.size(), 3u);
  // Message 1 announces that the right list is read twice, once for the mean and once for the
  // merge.
  EXPECT_EQ(texts[1], "右リストの読み込みは二周行われます。");
  EXPECT_EQ(texts.back(), EndMessage("\r\nの画像を移動体検出し、\r\n"));

  frame->SetRightListCurSel(0);
  RunCommand(ID_REMOVE_MOVING, true);
  // Removal keeps the pixel nearest the mean of 140, which is 100.
  EXPECT_NEAR(GreyOf("c.jpg"), 100, 1);
  EXPECT_EQ(driver->messageBoxes().Texts().back(), EndMessage("\r\nの画像を移動体消去し、\r\n"));
}

TEST_F(CompositeRun, FilesOfAnotherSizeOrUnreadableAreSkipped) {
  // b and e differ in size from a, and d is not a picture, so only a and c are merged.
  Write({{"a.jpg", 40}, {"b.jpg", 250, 10, 10}, {"c.jpg", 60}, {"d.jpg", -1}, {"e.jpg", 255, 4, 4}});
  Start("a.jpg");
  RunCommand(ID_LIGHTEN, true);
  EXPECT_EQ(OutputRows(), (std::vector<std::string>{"a.jpg", "c.jpg"}));
  frame->SetRightListCurSel(0);
  RunCommand(ID_LIGHTEN, false);
  EXPECT_EQ(OutputRows(), std::vector<std::string>{"c.jpg"}) << "named after the last file that matched";
  EXPECT_NEAR(GreyOf("c.jpg"), 60, 1);
  // Row 4 is e.jpg: it was skipped, but it was still the last marked file the walk visited.
  EXPECT_EQ(frame->GetRightListCurSel(), 4) << "the selection rests on the last marked file visited";
}

TEST_F(CompositeRun, StopFromTheProcessingDialog) {
  Write({{"a.jpg", 10}, {"b.jpg", 20}, {"c.jpg", 30}, {"d.jpg", 40}});
  Start("a.jpg");
  // The stop is taken at the second pause, after b has been merged and saved.
  StopAtPause(2);  // "中止" clicked while the second file waits
  RunCommand(ID_LIGHTEN, true);
  EXPECT_EQ(OutputRows(), (std::vector<std::string>{"a.jpg", "b.jpg"})) << "results before the stop stay";
  EXPECT_EQ(driver->messageBoxes().Texts().back(), "処理を中止しました。");
  EXPECT_TRUE(driver->shell().Targets().empty()) << "the folder is not opened";
  // After a stop the busy count is back to 0, the processing dialog is hidden and both panes are
  // enabled again.
  EXPECT_EQ(doc->busy, 0);
  EXPECT_FALSE(frame->processingDlg->IsWindowVisible());
  EXPECT_TRUE(g_pRightPane->IsWindowEnabled());
  EXPECT_TRUE(g_pLeftPane->IsWindowEnabled());
}

TEST_F(CompositeRun, RefusedAndSilentStarts) {
  Write({{"a.jpg", 10}, {"b.jpg", 20}});
  Start("a.jpg");

  // Cancel: the warning was shown and the kind set, nothing else.
  driver->messageBoxes().Clear();
  driver->OnNextModal([&](CDialog& d) { driver->Click(&d, IDCANCEL); });
  frame->ExecuteCommand(ID_DARKEN);
  // The command's kind is recorded before the dialog, so a cancel still leaves it set.
  EXPECT_EQ(doc->commandKind, 5);
  EXPECT_EQ(driver->messageBoxes().Texts(),
            std::vector<std::string>{"右リストで選択されている画像と縦横のサイズが異なる画像は無視されます。"});
  EXPECT_FALSE(std::filesystem::exists(folder + "out"));

  // No selected row: told to select the reference image; nothing runs.
  frame->SetRightListCurSel(-1);
  RunCommand(ID_LIGHTEN, true);
  EXPECT_EQ(driver->messageBoxes().Texts().back(),
            "合成の基準にする画像を右リストで選択してください。\r\n選択した画像と縦横のサイズが同じ画像が合成されます。");
  EXPECT_FALSE(std::filesystem::exists(folder + "out"));

  // Busy: the command does nothing and shows nothing.
  frame->SetRightListCurSel(0);
  doc->busy = 1;
  driver->messageBoxes().Clear();
  EXPECT_FALSE(frame->ExecuteCommand(ID_LIGHTEN)) << "disabled while a run is active";
  // Called directly to show that the handler itself returns without a message while busy, not just
  // the disabled command.
  doc->OnLighten();
  EXPECT_TRUE(driver->messageBoxes().Shown().empty());
  doc->busy = 0;

  // An output folder that is the source folder through a link needs a prefix.
  ASSERT_EQ(symlink(".", (folder + "same").c_str()), 0);
  // The link makes the output folder the source folder, so without a prefix the run is refused and
  // the busy count drops back to 0.
  RunCommand(ID_LIGHTEN, true, 0, "same", "");
  EXPECT_NE(driver->messageBoxes().Texts().back().find("元の画像を上書きしない"), std::string::npos);
  EXPECT_EQ(doc->busy, 0);
  RunCommand(ID_LIGHTEN, true, 0, "same", "c_");
  // With a prefix every result gets its own name next to the sources, and a.jpg keeps its grey of
  // 10.
  EXPECT_TRUE(std::filesystem::exists(folder + "c_b.jpg")) << "with a prefix the sources are safe";
  CZnImage first;
  ASSERT_TRUE(first.LoadFile(folder + "c_a.jpg"));
  EXPECT_NEAR(first.GetGreen(0, 0), 10, 1);
  CZnImage source;
  ASSERT_TRUE(source.LoadFile(folder + "a.jpg"));
  EXPECT_NEAR(source.GetGreen(0, 0), 10, 1) << "the source itself untouched";
}

TEST_F(CompositeRun, CommandsAreDisabledWithoutFiles) {
  Write({});
  // A fresh application over the empty folder, so that the enabled state reflects no files.
  app = std::make_unique<CTessalyApp>();
  ASSERT_TRUE(app->InitInstance());
  driver->Pump();
  for (UINT id : {ID_LIGHTEN, ID_DARKEN, ID_ADD_AVERAGE, ID_DETECT_MOVING, ID_REMOVE_MOVING, ID_METEOR,
                  ID_METEOR_REVERSE, ID_METEOR_BOTH_ENDS, ID_ADD}) {
    EXPECT_FALSE(g_pMainFrame->ExecuteCommand(id)) << id;
  }
  EXPECT_TRUE(driver->backend().ModalDialogs().empty());
}

TEST_F(CompositeRun, WriteFailuresAreReportedAndNotListed) {
  Write({{"a.jpg", 10}, {"b.jpg", 20}});
  Start("a.jpg");
  // An output folder that cannot be made: reported once, nothing written.
  { std::FILE* f = std::fopen((folder + "taken").c_str(), "w"); std::fclose(f); }
  // A plain file already stands at the folder's name, so the folder cannot be made.
  RunCommand(ID_LIGHTEN, true, 0, "taken");
  EXPECT_EQ(driver->messageBoxes().Texts().back(), "保存先のフォルダーを作成できません。\r\n" + folder + "taken");
  EXPECT_TRUE(OutputRows().empty());
  EXPECT_TRUE(driver->shell().Targets().empty());
  EXPECT_EQ(doc->busy, 0);

  // One result that cannot be written (a folder stands at its name).
  std::filesystem::create_directories(folder + "out/a.jpg");
  frame->SetRightListCurSel(0);
  RunCommand(ID_LIGHTEN, true);
  EXPECT_EQ(OutputRows(), std::vector<std::string>{"b.jpg"});
  EXPECT_EQ(driver->messageBoxes().Texts().back(),
            EndMessage(kComposite) + "\r\n\r\n次の画像は保存できませんでした：\r\na.jpg");
}

TEST_F(CompositeRun, MovingObjectsStopWhenTheMeanCannotBeReadBack) {
  Write({{"a.jpg", 100}, {"b.jpg", 100}, {"c.jpg", 220}});
  Start("a.jpg");
  // The mean cannot be written under c.jpg, so the second pass has no mean to read back and the
  // run ends with the stop message, with nothing listed and the folder not opened.
  std::filesystem::create_directories(folder + "out/c.jpg");  // the mean's name is taken by a folder
  RunCommand(ID_DETECT_MOVING, true);
  EXPECT_EQ(driver->messageBoxes().Texts().back(), "処理を中止しました。");
  EXPECT_TRUE(OutputRows().empty());
  EXPECT_TRUE(driver->shell().Targets().empty());
  EXPECT_EQ(doc->busy, 0);
}
