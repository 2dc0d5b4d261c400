// The editor commands of the document, driven by command id through the
// running application (headless): history, files, mask and overlay commands,
// composite mode and the fill dialog.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../app/shell_fixture.h"
#include "dialogs/editor_dialogs.h"
#include "dialogs/save_option_dialogs.h"
#include "image/save_options.h"
#include "res/editor_resource.h"
#include "res/string_table.h"
#include "support/image_fixtures.h"

namespace {

using shelltest::ShellTest;

// Fixture for driving the document's commands through the running frame; SetUp writes the pictures
// the tests open, and the helpers queue answers for the fake dialogs before each command runs.
class EditorTest : public ShellTest {
 protected:
  // ShellTest::SetUp has to run before Start, and both pictures are written after Start so they
  // exist before any test queues them in a file dialog.
  void SetUp() override {
    ShellTest::SetUp();
    Start();
    // blue.bmp is 4 x 3 with every pixel {0, 0, 255} in the same r, g, b order that PlaneIs uses
    // later.
    WriteBytes(photos.file("blue.bmp"), MakeBmp24(4, 3, [](int, int) { return BmpColor{0, 0, 255}; }));
    // wide.bmp is 6 x 2; its red channel is x * 40, so column 5 holds 200, which the add-image
    // test reads back from the base plane.
    WriteBytes(photos.file("wide.bmp"), MakeBmp24(6, 2, [](int x, int) { return BmpColor{BYTE(x * 40), 7, 9}; }));
  }

  // The OK answer is queued before the command because the command shows the file dialog itself. A
  // failed ASSERT here only leaves the helper, so the calling test keeps running.
  void Open(const std::string& name) {
    driver->fileDialogs().QueueOk(photos.file(name));
    ASSERT_TRUE(frame->ExecuteCommand(ID_OPEN_BASE_IMAGE));
  }

  // What an effect command does: a new picture, then the commit.
  void CommitSolid(BmpColor c, const std::string& text) {
    ASSERT_NE(doc->image, nullptr);
    doc->image->FillColor(c.r, c.g, c.b);
    ASSERT_TRUE(doc->CommitHistory(text));
  }

  // True when the snapshot file for history state `state` exists on disk, which shows whether
  // commits and truncations wrote or removed it.
  bool Exists(int state) const { return std::filesystem::exists(doc->GetHistoryFileName(state)); }
  // Every message box text the driver has recorded since its last Clear, in the order the boxes
  // were shown.
  std::vector<std::string> Texts() const { return driver->messageBoxes().Texts(); }
  static std::string Msg(UINT id) { return LoadStringResource(id); }

  // Checks that the frame has been handed back after a command: the window is enabled again, its
  // caption style is back and no wait cursor is still counted.
  void ExpectFrameGivenBack() {
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_NE(frame->GetStyle() & WS_CAPTION, 0u);
    EXPECT_EQ(lumareth::ui::WaitCursorCount(), 0);
  }
};

// ---- History ------------------------------------------------------------------------

TEST_F(EditorTest, CommitUndoAndRedoWalkThroughTheStates) {
  // Opening makes state 0 with the file name as its row, so top and current both start at 0.
  Open("blue.bmp");
  EXPECT_EQ(doc->historyTop, 0);
  EXPECT_EQ(doc->historyCurrent, 0);
  EXPECT_EQ(doc->historyRows, std::vector<std::string>({"blue.bmp"}));
  EXPECT_EQ(frame->GetRightListCount(), 0) << "history rows never go into the source list";
  // Two commits make states 1 and 2. The profile counter temp_file is expected to follow the
  // newest state, so it reads 2.
  CommitSolid({255, 0, 0}, "赤");
  CommitSolid({0, 255, 0}, "緑");
  EXPECT_EQ(doc->historyRows, std::vector<std::string>({"blue.bmp", "赤", "緑"}));
  EXPECT_EQ(doc->historySelection, 2);
  EXPECT_EQ(GetProfileInt("counter", "temp_file", -1), 2);
  // States 0 to 2 each have a snapshot on disk.
  for (int i = 0; i <= 2; ++i) EXPECT_TRUE(Exists(i)) << i;

  // The first undo loads snapshot 1, so the picture turns red again.
  ASSERT_TRUE(frame->ExecuteCommand(ID_UNDO));
  EXPECT_TRUE(PlaneIs(doc->image->pixels, 4, 3, {255, 0, 0}));
  ASSERT_TRUE(frame->ExecuteCommand(ID_UNDO));
  EXPECT_EQ(doc->historyCurrent, 0);
  EXPECT_EQ(doc->historySelection, 0);
  EXPECT_TRUE(PlaneIs(doc->image->pixels, 4, 3, {0, 0, 255}));
  // ExecuteCommand returns false when the command is disabled. Calling OnUndo directly skips the
  // enable rule, so the test expects the message box instead and the index stays at 0.
  EXPECT_FALSE(frame->ExecuteCommand(ID_UNDO)) << "disabled at the first state";
  doc->OnUndo();
  EXPECT_EQ(Texts(), std::vector<std::string>({"初期状態です。元に戻せません。"}));
  EXPECT_EQ(doc->historyCurrent, 0);

  // Two redos walk from 0 back to 2 and reload the green picture.
  ASSERT_TRUE(frame->ExecuteCommand(ID_REDO));
  ASSERT_TRUE(frame->ExecuteCommand(ID_REDO));
  EXPECT_TRUE(PlaneIs(doc->image->pixels, 4, 3, {0, 255, 0}));
  EXPECT_EQ(doc->historySelection, 2);
  EXPECT_FALSE(frame->ExecuteCommand(ID_REDO)) << "disabled at the newest state";
  // The direct call at the newest state only adds a message; historyTop stays 2.
  doc->OnRedo();
  EXPECT_EQ(Texts().back(), "最新状態です。やり直せません。");
  EXPECT_EQ(doc->historyTop, 2);
}

// Checks that a commit made after undos drops the states above the current one.
TEST_F(EditorTest, ACommitAfterUndoDropsTheRedoStates) {
  Open("blue.bmp");
  CommitSolid({255, 0, 0}, "1");
  CommitSolid({0, 255, 0}, "2");
  doc->OnUndo();
  doc->OnUndo();
  // Worked case: top 2 and current 0 before this commit, so the new state is written at 0 + 1 = 1
  // and top becomes 1. State 2's snapshot is removed and the counter drops to 1.
  CommitSolid({9, 8, 7}, "3");
  EXPECT_EQ(doc->historyTop, 1);
  EXPECT_EQ(doc->historyCurrent, 1);
  EXPECT_EQ(GetProfileInt("counter", "temp_file", -1), 1);
  EXPECT_EQ(doc->historyRows, std::vector<std::string>({"blue.bmp", "3"}));
  EXPECT_FALSE(Exists(2));
  // The snapshot is read straight from its file, so the check covers what is on disk and not only
  // what is in memory.
  CZnImage state1;
  state1.LoadSnapshot(doc->GetHistoryFileName(1));
  EXPECT_TRUE(PlaneIs(state1.pixels, 4, 3, {9, 8, 7}));
  EXPECT_FALSE(frame->ExecuteCommand(ID_REDO));
  doc->OnRedo();
  EXPECT_EQ(Texts(), std::vector<std::string>({"最新状態です。やり直せません。"}));
}

TEST_F(EditorTest, TwoUndosFromTheFifthStateThenACommitLeavesStateFour) {
  Open("blue.bmp");
  // Five commits make states 1 to 5, each with its own red value.
  for (int i = 1; i <= 5; ++i) CommitSolid({BYTE(i), 0, 0}, "s" + std::to_string(i));
  doc->OnUndo();
  doc->OnUndo();
  ASSERT_EQ(doc->historyCurrent, 3);
  // From current 3 the commit writes state 4, which becomes top. State 5 is dropped and the
  // counter reads 4.
  CommitSolid({0, 0, 99}, "new");
  EXPECT_EQ(doc->historyTop, 4);
  EXPECT_EQ(doc->historyCurrent, 4);
  EXPECT_EQ(doc->historyRows, std::vector<std::string>({"blue.bmp", "s1", "s2", "s3", "new"}));
  EXPECT_TRUE(Exists(4));
  EXPECT_FALSE(Exists(5));
  EXPECT_EQ(GetProfileInt("counter", "temp_file", -1), 4);
}

// Checks that moving between states of different sizes drops the planes built at the old size.
TEST_F(EditorTest, UndoAndRedoRestoreAStateOfAnotherSizeWithoutThePlanesOfTheOldSize) {
  Open("blue.bmp");
  // State 1 is 6 x 2, unlike the 4 x 3 state 0.
  doc->image->AllocatePixels(6, 2);
  doc->image->FillColor(1, 2, 3);
  ASSERT_TRUE(doc->CommitHistory("大きさ"));
  // Base, overlay and mask are built at 6 x 2 so the undo below can be seen to drop them.
  doc->image->CopyPixelsToBase();
  doc->image->CopyPixelsToOver();
  doc->image->FillMask(128);
  // The undo restores the 4 x 3 state and leaves every extra plane null.
  ASSERT_TRUE(frame->ExecuteCommand(ID_UNDO));
  EXPECT_EQ(doc->image->width, 4);
  EXPECT_EQ(doc->image->height, 3);
  EXPECT_TRUE(PlaneIs(doc->image->pixels, 4, 3, {0, 0, 255}));
  EXPECT_TRUE(doc->image->IsBaseNull());
  EXPECT_TRUE(doc->image->IsOverNull());
  EXPECT_TRUE(doc->image->IsMaskNull());
  ASSERT_TRUE(frame->ExecuteCommand(ID_REDO));
  EXPECT_EQ(doc->image->width, 6);
  EXPECT_EQ(doc->image->height, 2);
  EXPECT_TRUE(PlaneIs(doc->image->pixels, 6, 2, {1, 2, 3}));
}

TEST_F(EditorTest, ASnapshotThatCannotBeWrittenLeavesTheHistoryAsItWas) {
  Open("blue.bmp");
  CommitSolid({255, 0, 0}, "1");
  // After this undo, current is 0 and top is 1, so the redo state 1 is at risk if the failed
  // commit truncated first.
  doc->OnUndo();
  // The states' folder refuses a new file: a folder sits under the name the
  // new snapshot is written to first.
  std::filesystem::create_directory(doc->GetHistoryFileName(2));
  // The commit fails and shows the save error.
  doc->image->FillColor(5, 5, 5);
  EXPECT_FALSE(doc->CommitHistory("x"));
  // The blocking folder is removed again before any later step writes state files.
  std::filesystem::remove(doc->GetHistoryFileName(2));
  EXPECT_EQ(Texts(), std::vector<std::string>({"ファイルを保存できませんでした。"}));
  // Nothing moved: top 1, current 0, the same rows and a counter of 1.
  EXPECT_EQ(doc->historyTop, 1);
  EXPECT_EQ(doc->historyCurrent, 0);
  EXPECT_EQ(doc->historyRows, std::vector<std::string>({"blue.bmp", "1"}));
  EXPECT_EQ(GetProfileInt("counter", "temp_file", -1), 1);
  CZnImage state1;
  state1.LoadSnapshot(doc->GetHistoryFileName(1));
  EXPECT_TRUE(PlaneIs(state1.pixels, 4, 3, {255, 0, 0})) << "the redo state survives";
  // Redo still works because snapshot 1 was never touched.
  ASSERT_TRUE(frame->ExecuteCommand(ID_REDO));
  EXPECT_TRUE(PlaneIs(doc->image->pixels, 4, 3, {255, 0, 0}));
}

TEST_F(EditorTest, ASnapshotThatCannotBeReadLeavesIndexAndPicture) {
  Open("blue.bmp");
  CommitSolid({255, 0, 0}, "1");
  // Deleting snapshot 0 makes the next undo fail to read.
  std::filesystem::remove(doc->GetHistoryFileName(0));
  // The command still runs, so it returns true; the failure shows only as the open error.
  ASSERT_TRUE(frame->ExecuteCommand(ID_UNDO));
  EXPECT_EQ(Texts(), std::vector<std::string>({"ファイルを開けませんでした。"}));
  // Index, selection and the red picture all stay at state 1.
  EXPECT_EQ(doc->historyCurrent, 1);
  EXPECT_EQ(doc->historySelection, 1);
  EXPECT_TRUE(PlaneIs(doc->image->pixels, 4, 3, {255, 0, 0}));
}

TEST_F(EditorTest, UndoAndRedoAreOffWithoutAPictureAndInCompositeMode) {
  // With no picture, undo and redo are disabled.
  EXPECT_FALSE(frame->ExecuteCommand(ID_UNDO));
  EXPECT_FALSE(frame->ExecuteCommand(ID_REDO));
  Open("blue.bmp");
  CommitSolid({255, 0, 0}, "1");
  // Composite mode is switched on directly. Undo, save-as, opening a picture and entering the mode
  // again are all disabled.
  doc->compositeMode = 1;
  EXPECT_FALSE(frame->ExecuteCommand(ID_UNDO));
  EXPECT_FALSE(frame->ExecuteCommand(ID_SAVE_IMAGE_AS));
  EXPECT_FALSE(frame->ExecuteCommand(ID_OPEN_BASE_IMAGE));
  EXPECT_FALSE(frame->ExecuteCommand(ID_ENTER_COMPOSITE_MODE));
  // Reset so the fixture's teardown sees the document outside composite mode.
  doc->compositeMode = 0;
}

// ---- Opening and saving pictures ---------------------------------------------------------

TEST_F(EditorTest, OpeningAPictureTruncatesTheRedoStatesAndAddsAState) {
  // Checks that opening a picture truncates the redo states the same way a commit does.
  Open("blue.bmp");
  CommitSolid({255, 0, 0}, "1");
  CommitSolid({0, 255, 0}, "2");
  doc->OnUndo();
  doc->OnUndo();
  // A PNG made through the imaging library.
  CZnImage png(5, 4, 10, 20, 30);
  // Saving a PNG shows an options dialog, so the click on OK is queued before SaveFile.
  driver->OnNextModal([&](CDialog& d) { driver->Click(&d, IDOK); });  // the PNG options
  ASSERT_TRUE(png.SaveFile(photos.file("p.png"), kSavePng, 100));
  Open("p.png");
  // From current 0 the opened picture becomes state 1, which is now top, and the old state 2 is
  // removed.
  EXPECT_EQ(doc->historyTop, 1);
  EXPECT_EQ(doc->historyCurrent, 1);
  EXPECT_FALSE(Exists(2));
  EXPECT_EQ(doc->historyRows, std::vector<std::string>({"blue.bmp", "p.png"}));
  EXPECT_EQ(doc->image->width, 5);
  EXPECT_TRUE(PlaneIs(doc->image->pixels, 5, 4, {10, 20, 30}));
  ExpectFrameGivenBack();
}

TEST_F(EditorTest, AFailedOpenKeepsThePictureAndTheRedoStates) {
  // Checks that a failed open changes nothing.
  Open("blue.bmp");
  CommitSolid({255, 0, 0}, "1");
  doc->OnUndo();
  CZnImage* before = doc->image;
  // fake.jpg was never written, so the read fails.
  Open("fake.jpg");
  EXPECT_EQ(Texts(), std::vector<std::string>({"ファイルを開けませんでした。"}));
  // The same picture object is kept, together with the redo state 1 and its snapshot.
  EXPECT_EQ(doc->image, before);
  EXPECT_TRUE(PlaneIs(doc->image->pixels, 4, 3, {0, 0, 255}));
  EXPECT_EQ(doc->historyTop, 1);
  EXPECT_EQ(doc->historyCurrent, 0);
  EXPECT_TRUE(Exists(1));
  ExpectFrameGivenBack();
  // Cancelling the file dialog still counts as a handled command and leaves the picture alone.
  driver->fileDialogs().QueueCancel();
  ASSERT_TRUE(frame->ExecuteCommand(ID_OPEN_BASE_IMAGE));
  EXPECT_EQ(doc->image, before);
  const auto& request = driver->fileDialogs().Requests().back();
  EXPECT_TRUE(request.open);
  // The open request asks for an existing file and hides the read-only box.
  EXPECT_EQ(request.flags, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
}

// Checks that save-as picks the file type from the exact extension.
TEST_F(EditorTest, SaveAsTakesTheTypeFromTheExactExtension) {
  Open("blue.bmp");
  struct Case {
    const char* name;
    bool saved;
  };
  // Only lower-case .jpg, .bmp and .tif are expected to save. Upper case, the longer spellings and
  // a name with no extension each fail with the save error.
  const Case cases[] = {{"x.jpg", true},  {"x.bmp", true},   {"x.tif", true},  {"x.JPG", false},
                        {"x.jpeg", false}, {"x.tiff", false}, {"x", false}};
  for (const Case& c : cases) {
    // Cleared so each case sees only its own messages.
    driver->messageBoxes().Clear();
    driver->fileDialogs().QueueOk(photos.file(c.name));
    // Of these cases, only TIFF has its options dialog answered here.
    if (std::string(c.name) == "x.tif") {
      driver->OnNextModal([&](CDialog& d) { driver->Click(&d, IDOK); });  // the TIFF options
    }
    ASSERT_TRUE(frame->ExecuteCommand(ID_SAVE_IMAGE_AS)) << c.name;
    EXPECT_EQ(std::filesystem::exists(photos.file(c.name)), c.saved) << c.name;
    EXPECT_EQ(Texts().empty(), c.saved) << c.name;
    if (!c.saved) {
      EXPECT_EQ(Texts(), std::vector<std::string>({"ファイルを保存できませんでした。"})) << c.name;
    }
    ExpectFrameGivenBack();
  }
  // The last save request has .bmp as its default extension and the resource's untitled name as
  // the suggested file.
  const auto& request = driver->fileDialogs().Requests().back();
  EXPECT_FALSE(request.open);
  EXPECT_EQ(request.defaultExt, ".bmp");
  EXPECT_EQ(request.fileName, "名称未設定");
  // Reading x.bmp back proves the saved pixels are the blue picture.
  CZnImage back;
  ASSERT_TRUE(back.LoadFile(photos.file("x.bmp")));
  EXPECT_TRUE(PlaneIs(back.pixels, 4, 3, {0, 0, 255}));
}

TEST_F(EditorTest, CancellingThePngOptionsFailsTheSave) {
  // Real save-option dialogs are installed, so the PNG options dialog appears and can be
  // cancelled.
  InstallSaveOptionDialogs();
  Open("blue.bmp");
  driver->fileDialogs().QueueOk(photos.file("c.png"));
  driver->OnNextModal([](CDialog& d) { d.EndDialog(IDCANCEL); });
  ASSERT_TRUE(frame->ExecuteCommand(ID_SAVE_IMAGE_AS));
  // The provider is cleared right after the command so it does not carry into later steps.
  SetSaveOptionsProvider(nullptr);
  EXPECT_EQ(Texts(), std::vector<std::string>({"ファイルを保存できませんでした。"}));
  // The cancelled options fail the whole save: the save error is shown and no file is written.
  EXPECT_FALSE(std::filesystem::exists(photos.file("c.png")));
}

// Checks that add-image only replaces the picture when the file can be read.
TEST_F(EditorTest, AddImageReplacesThePictureOnlyWhenTheFileReads) {
  Open("blue.bmp");
  CZnImage* before = doc->image;
  // An 8-bit BMP; the expectation below shows the reader refuses it.
  WriteBytes(photos.file("eight.bmp"), MakeBmp8(6, 2, [](int x, int) { return x; }));
  driver->fileDialogs().QueueOk(photos.file("eight.bmp"));  // 8-bit: refused by the reader
  ASSERT_TRUE(frame->ExecuteCommand(ID_ADD_IMAGE));
  driver->fileDialogs().QueueOk(photos.file("missing.bmp"));
  ASSERT_TRUE(frame->ExecuteCommand(ID_ADD_IMAGE));
  // Neither the 8-bit file nor the missing one replaced the picture object.
  EXPECT_EQ(doc->image, before);
  EXPECT_EQ(Texts().back(), "画像ファイルを開くことができませんでした。");
  driver->fileDialogs().QueueOk(photos.file("wide.bmp"));
  // A readable 24-bit file builds a 6 x 2 picture with base, overlay and mask planes.
  ASSERT_TRUE(frame->ExecuteCommand(ID_ADD_IMAGE));
  ASSERT_NE(doc->image, nullptr);
  EXPECT_EQ(doc->image->width, 6);
  EXPECT_EQ(doc->image->height, 2);
  // PlaneByte reads (plane, width, x, stored row, channel), with channel 2 being red. At x = 5 the
  // file's red is 5 * 40 = 200.
  EXPECT_EQ(PlaneByte(doc->image->basePixels, 6, 5, 0, 2), 200);
  // The new overlay is white and the mask starts at 128.
  EXPECT_TRUE(PlaneIs(doc->image->overPixels, 6, 2, {255, 255, 255}));
  EXPECT_TRUE(PlaneIs(doc->image->maskPixels, 6, 2, {128, 128, 128}));
  // Adding an image does not commit, so history still has only the opened state.
  EXPECT_EQ(doc->historyTop, 0) << "not committed";
  EXPECT_EQ(doc->historyRows.size(), 1u);
}

// ---- Mask and overlay files ----------------------------------------------------------------

TEST_F(EditorTest, MaskAndOverlayFilesNeedABasePicture) {
  // Run before any picture exists: no file dialog appears, only the missing-base message.
  ASSERT_TRUE(frame->ExecuteCommand(ID_LOAD_MASK_FILE));
  Open("blue.bmp");
  // The picture from Open has no base plane, so the overlay command also stops at the same
  // message.
  ASSERT_TRUE(frame->ExecuteCommand(ID_LOAD_OVER_FILE));
  const std::string missing = "背景画像が存在しません。\nまず背景画像を読み込んでください。";
  EXPECT_EQ(Texts(), std::vector<std::string>({missing, missing}));
  // The only file request was the one made by Open.
  EXPECT_TRUE(driver->fileDialogs().Requests().size() == 1u) << "only the open of the picture asked for a file";
}

TEST_F(EditorTest, MaskAndOverlayFilesReplaceTheirPlanes) {
  // Add-image gives the picture a base plane, which the overlay and mask files need.
  driver->fileDialogs().QueueOk(photos.file("wide.bmp"));
  ASSERT_TRUE(frame->ExecuteCommand(ID_ADD_IMAGE));
  // The red channel is x + 10 * y, so every pixel can be identified after loading.
  WriteBytes(photos.file("m.bmp"), MakeBmp24(6, 2, [](int x, int y) { return BmpColor{BYTE(x + 10 * y), 1, 2}; }));
  driver->fileDialogs().QueueOk(photos.file("m.bmp"));
  ASSERT_TRUE(frame->ExecuteCommand(ID_LOAD_OVER_FILE));
  // With height 2 the rows are stored bottom-up. Picture row 0 at x = 4 is stored row 1 and holds
  // 4 + 0 = 4; stored row 0 is picture row 1 and holds 4 + 10 = 14.
  EXPECT_EQ(PlaneByte(doc->image->overPixels, 6, 4, 1, 2), 4);  // picture row 0 is stored row 1
  EXPECT_EQ(PlaneByte(doc->image->overPixels, 6, 4, 0, 2), 14);
  driver->fileDialogs().QueueOk(photos.file("nothing.bmp"));
  // A mask file that does not exist leaves the 128 mask untouched and shows the image-open error.
  ASSERT_TRUE(frame->ExecuteCommand(ID_LOAD_MASK_FILE));
  EXPECT_EQ(Texts(), std::vector<std::string>({"画像ファイルを開くことができませんでした。"}));
  EXPECT_TRUE(PlaneIs(doc->image->maskPixels, 6, 2, {128, 128, 128}));
}

TEST_F(EditorTest, OpenMaskMergesByTheChosenRule) {
  driver->fileDialogs().QueueOk(photos.file("wide.bmp"));
  ASSERT_TRUE(frame->ExecuteCommand(ID_ADD_IMAGE));
  // Outside composite mode the open-mask command is disabled.
  EXPECT_FALSE(frame->ExecuteCommand(ID_OPEN_MASK)) << "only in composite mode";
  doc->compositeMode = 1;
  // Mask bytes 0, 50, 100, ... by column; the current mask is 128.
  WriteBytes(photos.file("m.bmp"),
             MakeBmp24(6, 2, [](int x, int) { return BmpColor{BYTE(50 * x), BYTE(50 * x), BYTE(50 * x)}; }));
  struct Case {
    int radio;
    std::function<BYTE(BYTE, BYTE)> merge;
  };
  // Each radio button has its own rule: darker takes min(old, file), lighter takes max, and new
  // takes the file's value. With old 128 and column 3 (150), the results are 128, 150 and 150.
  const Case cases[] = {
      {IDC_MASK_DARKER, [](BYTE old, BYTE file) { return std::min(old, file); }},
      {IDC_MASK_LIGHTER, [](BYTE old, BYTE file) { return std::max(old, file); }},
      {IDC_MASK_NEW, [](BYTE, BYTE file) { return file; }},
  };
  for (const Case& c : cases) {
    // The mask is reset to 128 before each case so each rule starts from the same plane.
    doc->image->FillMask(128);
    driver->fileDialogs().QueueOk(photos.file("m.bmp"));
    // shownMode only becomes 0 when the dialog handler actually ran.
    int shownMode = -2;
    driver->OnNextModal([&](CDialog& d) {
      EXPECT_EQ(d.GetWindowText(), "マスクを開く");
      // The dialog opens with the "new" rule checked, before the case's radio is clicked.
      EXPECT_EQ(d.IsDlgButtonChecked(IDC_MASK_NEW), 1u);
      driver->Click(&d, c.radio);
      driver->Click(&d, IDOK);
      shownMode = 0;
    });
    ASSERT_TRUE(frame->ExecuteCommand(ID_OPEN_MASK));
    EXPECT_EQ(shownMode, 0);
    // Every channel of every column in stored row 0 must equal the rule applied to 128 and 50 * x.
    for (int x = 0; x < 6; ++x)
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(PlaneByte(doc->image->maskPixels, 6, x, 0, k), c.merge(128, BYTE(50 * x))) << c.radio << " x " << x;
    ExpectFrameGivenBack();
  }
  EXPECT_TRUE(Texts().empty());
  // A file that does not open is reported.
  driver->fileDialogs().QueueOk(photos.file("none.bmp"));
  // The dialog is confirmed, but the mask file is missing, so the open error is shown and the
  // frame is still handed back.
  driver->OnNextModal([&](CDialog& d) { driver->Click(&d, IDOK); });
  ASSERT_TRUE(frame->ExecuteCommand(ID_OPEN_MASK));
  EXPECT_EQ(Texts(), std::vector<std::string>({"ファイルを開けませんでした。"}));
  ExpectFrameGivenBack();
  doc->compositeMode = 0;
}

// Checks that save-mask writes the mask plane as a BMP.
TEST_F(EditorTest, SaveMaskWritesTheMaskAsABmp) {
  driver->fileDialogs().QueueOk(photos.file("wide.bmp"));
  ASSERT_TRUE(frame->ExecuteCommand(ID_ADD_IMAGE));
  // Save-mask needs composite mode, which is switched on directly here.
  doc->compositeMode = 1;
  driver->fileDialogs().QueueOk(photos.file("mask.bmp"));
  ASSERT_TRUE(frame->ExecuteCommand(ID_SAVE_MASK));
  CZnImage back;
  ASSERT_TRUE(back.LoadFile(photos.file("mask.bmp")));
  // The fresh mask is 128 in every channel, so the file read back is a uniform 128 grey.
  EXPECT_TRUE(PlaneIs(back.pixels, 6, 2, {128, 128, 128}));
  // A folder that does not exist makes the write fail and show the save error.
  driver->fileDialogs().QueueOk(photos.path().string() + "/no/such/folder/mask.bmp");
  ASSERT_TRUE(frame->ExecuteCommand(ID_SAVE_MASK));
  EXPECT_EQ(Texts(), std::vector<std::string>({"ファイルを保存できませんでした。"}));
  ExpectFrameGivenBack();
  doc->compositeMode = 0;
}

// Checks that the file dialog's side panel describes only files with a real BMP header.
TEST_F(EditorTest, TheFilePanelDescribesOnlyRealBmpHeaders) {
  Open("blue.bmp");
  WriteBytes(photos.file("eight.bmp"), MakeBmp8(640, 480, [](int, int) { return 0; }));
  // short.bmp has the BM signature but only ten bytes, too short for a full header.
  WriteBytes(photos.file("short.bmp"), std::vector<BYTE>{'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8});
  std::vector<BYTE> notBmp(60, 0x41);
  // Byte 28 is the bit-count field of a BMP header. It says 24 here, but the file lacks the BM
  // signature.
  notBmp[28] = 24;
  WriteBytes(photos.file("text.bmp"), notBmp);
  CCustomFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "bmpファイル(*.bmp)|*.bmp||");
  // The answer's third field lists the files the dialog steps through. The panel is expected to
  // keep describing eight.bmp after the short, non-BMP and absent files.
  driver->fileDialogs().QueueAnswer({IDOK,
                                     photos.file("eight.bmp"),
                                     {photos.file("eight.bmp"), photos.file("short.bmp"), photos.file("text.bmp"),
                                      photos.file("absent.bmp")}});
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // The panel shows the chosen file's depth and size next to the size of the picture being edited,
  // 4 x 3.
  EXPECT_EQ(dialog.PanelText(IDC_PANEL_DEPTH), "256色：対応形式です。");
  EXPECT_EQ(dialog.PanelText(IDC_PANEL_FILE_SIZE),
            "選択されている画像サイズは   Width = 640 pixels , Length = 480 pixels");
  EXPECT_EQ(dialog.PanelText(IDC_PANEL_IMAGE_SIZE),
            "現在編集中の画像サイズは    Width = 4 pixels , Length = 3 pixels");
  // Each bit depth and its text.
  const std::pair<int, const char*> depths[] = {{1, "2色：非対応形式です。"},      {4, "16色：非対応形式です。"},
                                                {16, "32000色：非対応形式です。"},  {24, "24ビット色：対応形式です。"},
                                                {32, "32ビット色：非対応形式です。"}, {7, "32ビット色：非対応形式です。"}};
  // For each bit count written into a 2 x 2 header, the size line updates to 2 x 2. For a count of
  // 7 the test expects the depth line to keep eight.bmp's 256-colour text.
  for (const auto& [bits, text] : depths) {
    std::vector<BYTE> header = MakeBmp8(2, 2, [](int, int) { return 0; });
    header[28] = static_cast<BYTE>(bits);
    WriteBytes(photos.file("d.bmp"), header);
    CCustomFileDialog probe(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "");
    driver->fileDialogs().QueueAnswer({IDCANCEL, "", {photos.file("eight.bmp"), photos.file("d.bmp")}});
    probe.DoModal();
    EXPECT_EQ(probe.PanelText(IDC_PANEL_DEPTH), bits == 7 ? "256色：対応形式です。" : text) << bits;
    EXPECT_EQ(probe.PanelText(IDC_PANEL_FILE_SIZE),
              "選択されている画像サイズは   Width = 2 pixels , Length = 2 pixels");
  }
}

// Checks that the panel reads only regular files and never blocks on one.
TEST_F(EditorTest, TheFilePanelReadsOnlyRegularFilesAndNeverWaits) {
  Open("blue.bmp");
  WriteBytes(photos.file("eight.bmp"), MakeBmp8(640, 480, [](int, int) { return 0; }));
  // A pipe with no writer would hold a plain open for ever; a pipe whose
  // writer offers a whole BMP header must not be described either.
  ASSERT_EQ(mkfifo(photos.file("idle.bmp").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(photos.file("fed.bmp").c_str(), 0600), 0);
  // Opening a FIFO read-write does not wait for a second party on Linux. It also leaves a writer
  // on the pipe, so the header written below stays readable.
  const int writer = ::open(photos.file("fed.bmp").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  const std::vector<BYTE> fed = MakeBmp8(2, 2, [](int, int) { return 0; });
  ASSERT_EQ(::write(writer, fed.data(), fed.size()), static_cast<ssize_t>(fed.size()));
  // A pipe with no writer, a pipe holding a full header, a character device and a folder: none is
  // a regular file.
  const std::string others[] = {photos.file("idle.bmp"), photos.file("fed.bmp"), "/dev/zero",
                                photos.path().string()};
  for (const std::string& other : others) {
    SCOPED_TRACE(other);
    CCustomFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "bmpファイル(*.bmp)|*.bmp||");
    driver->fileDialogs().QueueAnswer({IDCANCEL, "", {photos.file("eight.bmp"), other}});
    // Each dialog must return, and the panel must still describe eight.bmp.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.PanelText(IDC_PANEL_DEPTH), "256色：対応形式です。");
    EXPECT_EQ(dialog.PanelText(IDC_PANEL_FILE_SIZE),
              "選択されている画像サイズは   Width = 640 pixels , Length = 480 pixels");
  }
  ::close(writer);
}

// ---- Mask and overlay commands ---------------------------------------------------------------

TEST_F(EditorTest, GradientsInvertHalfAndResetShapeTheMask) {
  // A 2 x 3 picture whose red channel is y * 100, loaded as the base so the mask planes exist.
  WriteBytes(photos.file("three.bmp"), MakeBmp24(2, 3, [](int, int y) { return BmpColor{BYTE(y * 100), 0, 0}; }));
  driver->fileDialogs().QueueOk(photos.file("three.bmp"));
  ASSERT_TRUE(frame->ExecuteCommand(ID_ADD_IMAGE));
  CZnImage& im = *doc->image;
  // The vertical gradient runs over three stored rows: 0, then 255 * 1 / 2 = 127, then 255.
  ASSERT_TRUE(frame->ExecuteCommand(ID_MASK_GRADIENT_VERTICAL));
  EXPECT_EQ(PlaneByte(im.maskPixels, 2, 0, 0, 0), 0);
  EXPECT_EQ(PlaneByte(im.maskPixels, 2, 1, 1, 1), 127);
  EXPECT_EQ(PlaneByte(im.maskPixels, 2, 0, 2, 2), 255);
  ASSERT_TRUE(frame->ExecuteCommand(ID_MASK_GRADIENT_VERTICAL_REVERSE));
  EXPECT_EQ(PlaneByte(im.maskPixels, 2, 0, 0, 0), 255);
  EXPECT_EQ(PlaneByte(im.maskPixels, 2, 0, 2, 0), 0);
  // The horizontal gradient has only two columns, so they get 0 and 255; the reverse swaps them.
  ASSERT_TRUE(frame->ExecuteCommand(ID_MASK_GRADIENT_HORIZONTAL));
  EXPECT_EQ(PlaneByte(im.maskPixels, 2, 0, 1, 0), 0);
  EXPECT_EQ(PlaneByte(im.maskPixels, 2, 1, 1, 0), 255);
  ASSERT_TRUE(frame->ExecuteCommand(ID_MASK_GRADIENT_HORIZONTAL_REVERSE));
  EXPECT_EQ(PlaneByte(im.maskPixels, 2, 0, 1, 0), 255);
  EXPECT_EQ(PlaneByte(im.maskPixels, 2, 1, 1, 0), 0);

  // Gradients worked outside composite mode, but invert is disabled there.
  EXPECT_FALSE(frame->ExecuteCommand(ID_INVERT_MASK)) << "mask commands belong to composite mode";
  doc->compositeMode = 1;
  const std::vector<BYTE> before(im.maskPixels, im.maskPixels + im.PlaneSize());
  // Invert maps v to 255 - v. After the reversed horizontal gradient (255, 0), it gives (0, 255);
  // a second invert restores the copy taken before.
  ASSERT_TRUE(frame->ExecuteCommand(ID_INVERT_MASK));
  EXPECT_EQ(PlaneByte(im.maskPixels, 2, 0, 1, 0), 0);
  EXPECT_EQ(PlaneByte(im.maskPixels, 2, 1, 1, 0), 255);
  ASSERT_TRUE(frame->ExecuteCommand(ID_INVERT_MASK));
  EXPECT_EQ(std::vector<BYTE>(im.maskPixels, im.maskPixels + im.PlaneSize()), before);
  // Half sets every mask byte to 128.
  ASSERT_TRUE(frame->ExecuteCommand(ID_HALF_MASK));
  EXPECT_TRUE(PlaneIs(im.maskPixels, 2, 3, {128, 128, 128}));
  doc->compositeMode = 0;

  // Overlay changed, then reset: overlay = base, mask 255, so the composed
  // picture is the base.
  ASSERT_TRUE(frame->ExecuteCommand(ID_TEST_CHANGE_OVER_RGB));
  EXPECT_EQ(PlaneByte(im.overPixels, 2, 0, 0, 2), 255);
  EXPECT_EQ(PlaneByte(im.overPixels, 2, 0, 0, 1), 255);
  // After the reset the mask is 255, so composing takes the overlay everywhere. The overlay now
  // equals the base, so the composed pixels equal the base.
  ASSERT_TRUE(frame->ExecuteCommand(ID_RESET_OVER_AND_MASK));
  im.Compose();
  EXPECT_EQ(std::vector<BYTE>(im.pixels, im.pixels + im.PlaneSize()),
            std::vector<BYTE>(im.basePixels, im.basePixels + im.PlaneSize()));
  EXPECT_TRUE(PlaneIs(im.maskPixels, 2, 3, {255, 255, 255}));
}

TEST_F(EditorTest, OverlayCommandsWithoutAnOverlayDoNothing) {
  Open("blue.bmp");
  // With no overlay plane, each of these commands is handled but creates no overlay, shows no
  // message and leaves the picture blue.
  const UINT ids[] = {ID_TEST_CHANGE_OVER_RGB, ID_TEST_SHIFT_OVER_CHANNELS, ID_TEST_CHANGE_OVER_HSB,
                      ID_TEST_COLOR_OVER_AVERAGE, ID_BLUR_OVER, ID_DISK_BLUR};
  for (UINT id : ids) {
    ASSERT_TRUE(frame->ExecuteCommand(id)) << id;
    EXPECT_TRUE(doc->image->IsOverNull()) << id;
  }
  EXPECT_TRUE(Texts().empty());
  EXPECT_TRUE(PlaneIs(doc->image->pixels, 4, 3, {0, 0, 255}));
  // A picture opened with Open has no base plane, so there is nothing to copy into the overlay.
  ASSERT_TRUE(frame->ExecuteCommand(ID_COPY_TO_OVER));
  EXPECT_TRUE(doc->image->IsOverNull()) << "no base to copy";
}

TEST_F(EditorTest, DiscBlursAverageTheDiscOfFiftySevenPixels) {
  // A 9 x 9 picture, black but for one white pixel in the middle: every
  // pixel the disc of the middle reaches becomes 255 / 57 = 4.
  WriteBytes(photos.file("dot.bmp"),
             MakeBmp24(9, 9, [](int x, int y) {
               return x == 4 && y == 4 ? BmpColor{255, 255, 255} : BmpColor{0, 0, 0};
             }));
  driver->fileDialogs().QueueOk(photos.file("dot.bmp"));
  // Adding the image puts the dot into the base plane. The disc blur then writes its result into
  // the shown pixels.
  ASSERT_TRUE(frame->ExecuteCommand(ID_ADD_IMAGE));
  ASSERT_TRUE(frame->ExecuteCommand(ID_DISK_BLUR));
  ASSERT_NE(doc->image->pixels, nullptr);
  // The middle pixel averages its disc; the integer division 255 / 57 gives 4.
  EXPECT_EQ(PlaneByte(doc->image->pixels, 9, 4, 4, 0), 4);
  // The same blur is applied to the overlay after copying the base into it, and the test expects
  // the same 4 at the middle.
  ASSERT_TRUE(frame->ExecuteCommand(ID_COPY_TO_OVER));
  ASSERT_TRUE(frame->ExecuteCommand(ID_BLUR_OVER));
  EXPECT_EQ(PlaneByte(doc->image->overPixels, 9, 4, 4, 0), 4)
      << "the middle is the first pixel whose disc holds the dot";
}

// ---- Composite mode --------------------------------------------------------------------------

class CompositeModeTest : public EditorTest {
 protected:
  // State 0 blue, state 1 red, both 4 x 3; current state 1.
  void TwoStates() {
    // Opening and one commit make the two same-size states the picker offers.
    Open("blue.bmp");
    CommitSolid({255, 0, 0}, "赤");
  }

  // Runs the picker: clicks `row` (when >= 0) and ends with `end`.
  void Pick(int row, int end, std::vector<std::string>* rows = nullptr, bool* okEnabled = nullptr) {
    // The handler captures the arguments by value and `this` for driver. It is queued before the
    // command so it runs when the picker opens.
    driver->OnNextModal([=, this](CDialog& d) {
      EXPECT_EQ(d.GetWindowText(), "合成画像の設定");
      auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_HISTORY_LIST));
      if (rows) {
        rows->clear();
        // When rows is given, the list's texts are copied out so the test can compare them.
        for (int i = 0; i < list->GetCount(); ++i) {
          std::string t;
          list->GetText(i, t);
          rows->push_back(t);
        }
      }
      EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled()) << "OK starts disabled";
      // Clicking a row is what enables OK; the result is recorded when okEnabled is given.
      if (row >= 0) driver->ClickListRow(list, row);
      if (okEnabled) *okEnabled = d.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
      // OK ends the dialog directly through EndDialog, while any other button is clicked through
      // the driver.
      if (end == IDOK)
        d.EndDialog(IDOK);
      else
        driver->Click(&d, end);
    });
    ASSERT_TRUE(frame->ExecuteCommand(ID_ENTER_COMPOSITE_MODE));
  }

  // Integer blend of base and overlay weighted by the mask. With mask 128, base 0 and overlay 255
  // give 255 * 128 / 255 = 128, and base 255 with overlay 0 gives 255 * 127 / 255 = 127.
  static BYTE Blend(BYTE base, BYTE over, BYTE mask) { return BYTE((base * (255 - mask) + over * mask) / 255); }
};

TEST_F(CompositeModeTest, EnteringBlendsTheChosenStateWithTheCurrentPicture) {
  TwoStates();
  std::vector<std::string> rows;
  bool okEnabled = false;
  // Row 0 (the blue state) is picked while the red state is current.
  Pick(0, IDOK, &rows, &okEnabled);
  EXPECT_EQ(rows, std::vector<std::string>({"blue.bmp", "赤"}));
  EXPECT_TRUE(okEnabled);
  CZnImage& im = *doc->image;
  EXPECT_EQ(doc->compositeMode, 1);
  // The chosen state becomes the base, the current picture becomes the overlay and the mask starts
  // at 128.
  EXPECT_TRUE(PlaneIs(im.basePixels, 4, 3, {0, 0, 255}));
  EXPECT_TRUE(PlaneIs(im.overPixels, 4, 3, {255, 0, 0}));
  EXPECT_TRUE(PlaneIs(im.maskPixels, 4, 3, {128, 128, 128}));
  // Red is 128 and blue is 127, as the worked numbers on the next lines show.
  EXPECT_TRUE(PlaneIs(im.pixels, 4, 3, {Blend(0, 255, 128), 0, Blend(255, 0, 128)}));
  EXPECT_EQ(Blend(0, 255, 128), 128);
  EXPECT_EQ(Blend(255, 0, 128), 127);
  // The mode keeps a modeless dialog that stays visible after the picker closes.
  ASSERT_NE(doc->compositeModeDlg, nullptr);
  EXPECT_TRUE(doc->compositeModeDlg->IsWindowVisible());
  EXPECT_EQ(doc->compositeModeDlg->GetWindowText(), "合成モード");
  ExpectFrameGivenBack();
  // While the mode lasts: no undo, no effects, mask commands on.
  EXPECT_FALSE(frame->ExecuteCommand(ID_UNDO));
  EXPECT_FALSE(frame->ExecuteCommand(ID_ENTER_COMPOSITE_MODE));
  // Mask commands such as half are enabled while the mode lasts.
  EXPECT_TRUE(frame->ExecuteCommand(ID_HALF_MASK));
}

TEST_F(CompositeModeTest, ConfirmCommitsTheBlendAsOneState) {
  TwoStates();
  Pick(0, IDOK);
  // A non-zero tool type is set first so the reset to 0 on confirm can be seen.
  frame->toolType = 5;
  // OK on the modeless dialog ends the mode and destroys its window.
  ASSERT_TRUE(driver->Click(doc->compositeModeDlg.get(), IDOK));
  EXPECT_EQ(doc->compositeMode, 0);
  EXPECT_EQ(frame->toolType, 0);
  EXPECT_FALSE(doc->compositeModeDlg->m_hWnd);
  CZnImage& im = *doc->image;
  // The planes are freed and the blended pixels {128, 0, 127} stay on screen.
  EXPECT_TRUE(im.IsBaseNull());
  EXPECT_TRUE(im.IsOverNull());
  EXPECT_TRUE(im.IsMaskNull());
  EXPECT_TRUE(PlaneIs(im.pixels, 4, 3, {128, 0, 127}));
  // The blend is committed as state 2 with the resource's composite label, and its snapshot holds
  // the same pixels.
  EXPECT_EQ(doc->historyTop, 2);
  EXPECT_EQ(doc->historyCurrent, 2);
  EXPECT_EQ(doc->historyRows.back(), "合成");
  CZnImage state2;
  state2.LoadSnapshot(doc->GetHistoryFileName(2));
  EXPECT_TRUE(PlaneIs(state2.pixels, 4, 3, {128, 0, 127}));
  ExpectFrameGivenBack();
}

TEST_F(CompositeModeTest, CancelGivesThePictureBackUnchanged) {
  TwoStates();
  Pick(0, IDOK);
  // The mask is changed first to show that cancel discards any edit.
  ASSERT_TRUE(frame->ExecuteCommand(ID_INVERT_MASK));
  ASSERT_TRUE(driver->Click(doc->compositeModeDlg.get(), IDCANCEL));
  EXPECT_EQ(doc->compositeMode, 0);
  CZnImage& im = *doc->image;
  // The picture is back to the red current state, with no planes and no new history state.
  EXPECT_TRUE(PlaneIs(im.pixels, 4, 3, {255, 0, 0}));
  EXPECT_TRUE(im.IsBaseNull());
  EXPECT_TRUE(im.IsOverNull());
  EXPECT_TRUE(im.IsMaskNull());
  EXPECT_EQ(doc->historyTop, 1);
  EXPECT_EQ(doc->historyRows.size(), 2u);
}

TEST_F(CompositeModeTest, TheCurrentStateOrAStateOfAnotherSizeCannotBeChosen) {
  Open("blue.bmp");
  // State 1 is 6 x 2 while state 0 is 4 x 3; state 2 is red at 6 x 2 and is current.
  doc->image->AllocatePixels(6, 2);
  ASSERT_TRUE(doc->CommitHistory("大きさ"));
  CommitSolid({255, 0, 0}, "赤");
  // Row 0 has another size: refused, the selection stays on the current row.
  bool okEnabled = true;
  driver->OnNextModal([&](CDialog& d) {
    auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_HISTORY_LIST));
    // The picker opens with the current row, 2, selected.
    EXPECT_EQ(list->GetCurSel(), 2);
    // A click on the differently sized row 0 is refused, the selection stays on row 2 and OK stays
    // disabled.
    driver->ClickListRow(list, 0);
    EXPECT_EQ(list->GetCurSel(), 2);
    okEnabled = d.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
    // Ending with OK anyway leaves the current state as the chosen one, so a second message
    // refuses to enter the mode.
    d.EndDialog(IDOK);
  });
  ASSERT_TRUE(frame->ExecuteCommand(ID_ENTER_COMPOSITE_MODE));
  EXPECT_FALSE(okEnabled);
  EXPECT_EQ(Texts(), std::vector<std::string>({"現在の画像とサイズが異なるため選択できません。",
                                               "合成画像が現在の画像と同一です。\n合成モードに入れません。"}));
  EXPECT_EQ(doc->compositeMode, 0);
  EXPECT_TRUE(doc->image->IsBaseNull());
  EXPECT_EQ(doc->image->width, 6);
  // Cancel in the picker changes nothing either.
  Pick(1, IDCANCEL);
  EXPECT_EQ(doc->compositeMode, 0);
  EXPECT_TRUE(doc->image->IsBaseNull());
  EXPECT_TRUE(PlaneIs(doc->image->pixels, 6, 2, {255, 0, 0}));
}

// ---- Fill dialog and new plain picture -----------------------------------------------------

TEST_F(EditorTest, TheFillDialogRemembersItsColourInTheProfile) {
  Open("blue.bmp");
  // The values start at 1 so the test can tell whether the handler assigned them.
  COLORREF atOpen = 1, afterCancel = 1, afterOk = 1;
  COLORREF swatch = 0;
  bool editable = false;
  // The first colour dialog is cancelled and the second returns RGB(10, 20, 30), in click order.
  driver->colorDialogs().QueueCancel();
  driver->colorDialogs().QueueOk(RGB(10, 20, 30));
  driver->OnNextModal([&](CDialog& d) {
    auto& fill = static_cast<CFillDlg&>(d);
    EXPECT_EQ(d.GetWindowText(), "塗りつぶし");
    atOpen = fill.color;
    editable = d.GetDlgItem(IDC_FILL_WIDTH)->IsWindowEnabled() != FALSE;
    driver->Click(&d, IDC_FILL_COLOR_BUTTON);
    afterCancel = fill.color;
    driver->Click(&d, IDC_FILL_COLOR_BUTTON);
    afterOk = fill.color;
    // Pumping messages lets the swatch repaint before its middle pixel is sampled.
    driver->Pump();
    CRect r;
    d.GetDlgItem(IDC_FILL_SWATCH)->GetClientRect(&r);
    swatch = driver->Pixel(d.GetDlgItem(IDC_FILL_SWATCH), r.Width() / 2, r.Height() / 2);
    driver->Click(&d, IDOK);
  });
  ASSERT_TRUE(frame->ExecuteCommand(ID_NEW_PLAIN_IMAGE));
  // COLORREF keeps red in the low byte, so 255 is pure red.
  EXPECT_EQ(atOpen, 255u) << "red on a fresh profile";
  EXPECT_TRUE(editable);
  EXPECT_EQ(afterCancel, 0xFFFFFFu) << "the stored colour, white when none is stored";
  EXPECT_EQ(afterOk, RGB(10, 20, 30));
  EXPECT_EQ(swatch, RGB(10, 20, 30));
  // OK stores the chosen colour under color/NewSolid in the profile.
  EXPECT_EQ(GetProfileInt("color", "NewSolid", -1), static_cast<int>(RGB(10, 20, 30)));
  const auto& requests = driver->colorDialogs().Requests();
  ASSERT_EQ(requests.size(), 2u);
  // Both colour dialogs open at 0xFFFFFF, and the first asks for the full dialog.
  EXPECT_EQ(requests[0].initial, 0xFFFFFFu);
  EXPECT_NE(requests[0].flags & CC_FULLOPEN, 0u);
  EXPECT_EQ(requests[1].initial, 0xFFFFFFu);
  // The new picture: 100 x 100 of the colour, not committed.
  ASSERT_NE(doc->image, nullptr);
  EXPECT_EQ(doc->image->width, 100);
  EXPECT_EQ(doc->image->height, 100);
  EXPECT_EQ(doc->image->name, "ベタ画像");
  EXPECT_TRUE(PlaneIs(doc->image->pixels, 100, 100, {10, 20, 30}));
  EXPECT_EQ(doc->historyTop, 0);
  EXPECT_EQ(doc->historyRows.size(), 1u);

  // Next time the stored colour comes back; a cancel keeps the picture.
  CZnImage* before = doc->image;
  driver->OnNextModal([&](CDialog& d) {
    atOpen = static_cast<CFillDlg&>(d).color;
    driver->Click(&d, IDCANCEL);
  });
  ASSERT_TRUE(frame->ExecuteCommand(ID_NEW_PLAIN_IMAGE));
  // The second run reads the stored colour; cancel keeps the same picture object.
  EXPECT_EQ(atOpen, RGB(10, 20, 30));
  EXPECT_EQ(doc->image, before);
}

TEST_F(EditorTest, AStoredColourOutsideTheColourRangeIsBroughtIntoIt) {
  // The stored text is clamped to 0 through 0xFFFFFF. Text that does not parse shows the default
  // red 255, and 258 is in range, so it is kept.
  const std::pair<const char*, COLORREF> cases[] = {{"-5", 0u}, {"99999999", 0xFFFFFFu}, {"junk", 255u}, {"258", 258u}};
  for (const auto& [stored, expected] : cases) {
    WriteProfileString("color", "NewSolid", stored);
    COLORREF shown = 1;
    driver->OnNextModal([&](CDialog& d) {
      shown = static_cast<CFillDlg&>(d).color;
      driver->Click(&d, IDCANCEL);
    });
    ASSERT_TRUE(frame->ExecuteCommand(ID_NEW_PLAIN_IMAGE));
    EXPECT_EQ(shown, expected) << stored;
  }
}

// Checks that the fill dialog refuses sizes outside its range.
TEST_F(EditorTest, TheFillDialogRefusesSizesOutsideItsRange) {
  int refusedWidth = 0;
  driver->OnNextModal([&](CDialog& d) {
    // The edits are hidden: no user can type there, so the text is set.
    d.GetDlgItem(IDC_FILL_WIDTH)->SetWindowText("0");
    driver->Click(&d, IDOK);
    // After the refused OK the modal loop is still running, which shows that the dialog stayed
    // open.
    refusedWidth = d.IsModalLoopRunning() ? 1 : 0;
    d.GetDlgItem(IDC_FILL_WIDTH)->SetWindowText("3");
    d.GetDlgItem(IDC_FILL_LENGTH)->SetWindowText("2");
    driver->Click(&d, IDOK);
  });
  ASSERT_TRUE(frame->ExecuteCommand(ID_NEW_PLAIN_IMAGE));
  EXPECT_EQ(refusedWidth, 1);
  // The refusal shows the 1-to-30000 range message, and only once.
  EXPECT_EQ(Texts(), std::vector<std::string>({"1 から 30000 までの整数を入力してください。"}));
  ASSERT_NE(doc->image, nullptr);
  EXPECT_EQ(doc->image->width, 3);
  EXPECT_EQ(doc->image->height, 2);
  // The accepted 3 x 2 picture uses the default red, since no colour was chosen.
  EXPECT_TRUE(PlaneIs(doc->image->pixels, 3, 2, {255, 0, 0}));
  // The document keeps its fill dialog object, so the width last accepted stays in it.
  EXPECT_EQ(doc->fillDlg->width, 3) << "the document's dialog keeps its values";
}

}  // namespace

// ---- Commands that do nothing, and the effects' enable rule ------------------------------

TEST_F(EditorTest, EmptyCommandsAreRoutedAndDoNothing) {
  Open("blue.bmp");
  const int top = doc->historyTop;
  const BYTE before = doc->image->GetRed(0, 0);
  // Each listed id is routed, so ExecuteCommand returns true. None changes history, pixel (0, 0)
  // or the message list.
  for (UINT id : {32776u, 32778u, 32841u, 32878u, 32895u, 32980u}) {
    EXPECT_TRUE(frame->ExecuteCommand(id)) << id;
  }
  EXPECT_EQ(doc->historyTop, top);
  EXPECT_EQ(doc->image->GetRed(0, 0), before);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(EditorTest, EffectsAreEnabledWithAnImageOutsideCompositeMode) {
  // Runs the effects' update handler on a fresh CCmdUI and reports whether it enabled the command.
  auto enabled = [&] {
    CCmdUI probe;
    doc->OnUpdateEffect(&probe);
    return probe.enabled;
  };
  EXPECT_FALSE(enabled()) << "no image";
  Open("blue.bmp");
  EXPECT_TRUE(enabled());
  // Composite mode alone turns effects off even with a picture; it is reset afterwards for
  // teardown.
  doc->compositeMode = 1;
  EXPECT_FALSE(enabled()) << "composite mode";
  doc->compositeMode = 0;
}
