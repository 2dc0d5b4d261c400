/*
 * Checks that the save-option dialogs installed for the image savers shape the files written. Each
 * test queues a driver script and then calls a save routine on a 16 by 16 patterned picture, which
 * opens the dialog modally. The script reads or changes controls and clicks OK or Cancel. The
 * resulting file is then inspected byte by byte or through libtiff. OK lets the save go on with
 * the chosen options, Cancel makes the save return false and write no file, and every opening
 * starts from the same defaults.
 */
#include <gtest/gtest.h>

#include <tiffio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/save_option_dialogs.h"
#include "image/zn_image.h"
#include "platform/base/file.h"
#include "platform/headless/driver.h"
#include "res/save_option_templates.h"
#include "support/image_fixtures.h"
#include "support/temp_dir.h"

namespace {

using lumareth::headless::Driver;

// The dialogs installed for the savers, a main window to own them, and a
// picture whose mask equals its pixels.
struct SaveOptionDialogsTest : ImagingLibraryTest {
  Driver driver;
  CWnd main;
  TempDir dir;
  CZnImage picture{16, 16};
  void SetUp() override {
    ImagingLibraryTest::SetUp();
    ASSERT_TRUE(main.Create(nullptr, "Lumareth", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            CRect(0, 0, 800, 600), nullptr, 0));
    AfxSetMainWnd(&main);
    // Hooks the dialogs into the savers; TearDown clears the provider again before the base class
    // tears down.
    InstallSaveOptionDialogs();
    FillPattern(picture);
    picture.CopyPixelsToMask();
  }
  void TearDown() override {
    SetSaveOptionsProvider(nullptr);
    AfxSetMainWnd(nullptr);
    ImagingLibraryTest::TearDown();
  }
  std::string Echo(CDialog& dlg) {
    std::string text;
    dlg.GetDlgItem(IDC_QUALITY_ECHO)->GetWindowText(text);
    return text;
  }
};

// Scans for the two-byte JPEG marker 0xFF followed by second. The bound i + 1 < size keeps the
// pair in range and makes an empty or one-byte vector return false.
bool HasMarker(const std::vector<BYTE>& bytes, BYTE second) {
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == second) return true;
  return false;
}

// Returns -1 when libtiff cannot open the file; a file without the compression tag leaves value at
// 0.
int TiffCompression(const std::string& path) {
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  if (!tif) return -1;
  uint16_t value = 0;
  TIFFGetField(tif, TIFFTAG_COMPRESSION, &value);
  TIFFClose(tif);
  return value;
}

}  // namespace

TEST_F(SaveOptionDialogsTest, JpegUntouchedSavesTheMaskAtSeventyFiveBaseline) {
  std::string echo;
  bool ownerEnabled = true;
  std::string caption;
  // Queued before SaveMask because the save opens the dialog modally and the script runs inside
  // it. The script records the echo, the caption and whether the main window is enabled, then
  // accepts the defaults.
  driver.OnNextModal([&](CDialog& dlg) {
    echo = Echo(dlg);
    ownerEnabled = main.IsWindowEnabled();
    dlg.GetWindowText(caption);
    driver.Click(&dlg, IDOK);
  });
  ASSERT_TRUE(picture.SaveMask(dir.file("m.jpg"), kSaveJpeg));
  EXPECT_EQ(caption, "Jpeg形式で保存");
  EXPECT_EQ(echo, "75") << "the edit follows the slider from its first paint";
  EXPECT_FALSE(ownerEnabled) << "the main window is disabled while the dialog runs";
  // Once the dialog closes, the owner is enabled again.
  EXPECT_TRUE(main.IsWindowEnabled());

  // The same encoder at quality 75 on the same bytes writes the same file.
  ASSERT_TRUE(picture.SaveFile(dir.file("ref.jpg"), kSaveJpeg, 75));
  const auto written = ReadBytes(dir.file("m.jpg"));
  EXPECT_EQ(written, ReadBytes(dir.file("ref.jpg")));
  // 0xC2 is the JPEG start-of-frame marker for progressive coding, so its absence shows that the
  // untouched check box leaves the file baseline.
  EXPECT_FALSE(HasMarker(written, 0xC2)) << "not progressive";
}

TEST_F(SaveOptionDialogsTest, JpegSliderEndsShowInTheEditAndReachTheEncoder) {
  std::vector<std::string> echoes;
  driver.OnNextModal([&](CDialog& dlg) {
    CWnd* slider = dlg.GetDlgItem(IDC_QUALITY_SLIDER);
    // Home and End move the slider to its two ends, and the echo is read after each, so both 0 and
    // 100 must appear. The check box then turns on progressive coding, which shows below as a 0xC2
    // marker.
    driver.PressKey(slider, VK_HOME);
    echoes.push_back(Echo(dlg));
    driver.PressKey(slider, VK_END);
    echoes.push_back(Echo(dlg));
    driver.Click(&dlg, IDC_SAVE_OPTION_CHECK);
    driver.Click(&dlg, IDOK);
  });
  ASSERT_TRUE(picture.SaveMask(dir.file("m.jpg"), kSaveJpeg));
  EXPECT_EQ(echoes, (std::vector<std::string>{"0", "100"}));
  const auto written = ReadBytes(dir.file("m.jpg"));
  EXPECT_TRUE(HasMarker(written, 0xC2)) << "progressive frame";

  // Dragging with the mouse shows each position too.
  std::string dragged;
  driver.OnNextModal([&](CDialog& dlg) {
    // The drag's echo is read before Cancel; the cancelled save must then fail and leave no c.jpg
    // behind.
    driver.DragSlider(dlg.GetDlgItem(IDC_QUALITY_SLIDER), {40, 0});
    dragged = Echo(dlg);
    driver.Click(&dlg, IDCANCEL);
  });
  EXPECT_FALSE(picture.SaveMask(dir.file("c.jpg"), kSaveJpeg)) << "cancel means no save";
  EXPECT_EQ(dragged, "0");
  EXPECT_FALSE(CFile::Exists(dir.file("c.jpg")));
}

TEST_F(SaveOptionDialogsTest, PngInterlaceReachesTheFile) {
  for (bool check : {false, true}) {
    driver.OnNextModal([&](CDialog& dlg) {
      if (check) driver.Click(&dlg, IDC_SAVE_OPTION_CHECK);
      driver.Click(&dlg, IDOK);
    });
    const std::string path = dir.file(check ? "i.png" : "p.png");
    ASSERT_TRUE(picture.SaveFileAs(path, kSavePng));
    const auto bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 28u);
    // Offset 28 is the IHDR interlace byte. The file starts with 8 signature bytes, then 4 length
    // and 4 type bytes. Width and height take 4 bytes each, followed by bit depth, colour type,
    // compression and filter at offsets 16 to 27. A value of 1 means Adam7.
    EXPECT_EQ(bytes[28], check ? 1 : 0) << "IHDR interlace method";
    CZnImage back;
    // The reloaded pixels must equal the originals whether or not the file is interlaced.
    ASSERT_TRUE(back.LoadFile(path));
    EXPECT_TRUE(std::equal(back.pixels, back.pixels + back.PlaneSize(), picture.pixels));
  }
}

TEST_F(SaveOptionDialogsTest, TiffOpensUncompressedAndPackBitsReachesTheFile) {
  bool noneChecked = false, packChecked = true;
  driver.OnNextModal([&](CDialog& dlg) {
    // The none button is checked on opening, so OK without a click writes uncompressed data.
    noneChecked = dlg.IsDlgButtonChecked(IDC_TIFF_NONE) == BST_CHECKED;
    packChecked = dlg.IsDlgButtonChecked(IDC_TIFF_PACKBITS) == BST_CHECKED;
    driver.Click(&dlg, IDOK);
  });
  ASSERT_TRUE(picture.SaveFileAs(dir.file("n.tif"), kSaveTiff));
  EXPECT_TRUE(noneChecked) << "a choice is always made";
  EXPECT_FALSE(packChecked);
  EXPECT_EQ(TiffCompression(dir.file("n.tif")), COMPRESSION_NONE);

  driver.OnNextModal([&](CDialog& dlg) {
    driver.Click(&dlg, IDC_TIFF_PACKBITS);
    driver.Click(&dlg, IDOK);
  });
  ASSERT_TRUE(picture.SaveFileAs(dir.file("p.tif"), kSaveTiff));
  EXPECT_EQ(TiffCompression(dir.file("p.tif")), COMPRESSION_PACKBITS);

  // Cancel makes the save fail, and no x.tif is created.
  driver.OnNextModal([&](CDialog& dlg) { driver.Click(&dlg, IDCANCEL); });
  EXPECT_FALSE(picture.SaveFileAs(dir.file("x.tif"), kSaveTiff));
  EXPECT_FALSE(CFile::Exists(dir.file("x.tif")));
}

TEST_F(SaveOptionDialogsTest, NoValueIsKeptBetweenSaves) {
  driver.OnNextModal([&](CDialog& dlg) {
    driver.PressKey(dlg.GetDlgItem(IDC_QUALITY_SLIDER), VK_HOME);
    driver.Click(&dlg, IDOK);
  });
  ASSERT_TRUE(picture.SaveMask(dir.file("a.jpg"), kSaveJpeg));
  std::string echo;
  // The first save moved the slider to 0, yet this second dialog must open at 75 again.
  driver.OnNextModal([&](CDialog& dlg) {
    echo = Echo(dlg);
    driver.Click(&dlg, IDOK);
  });
  ASSERT_TRUE(picture.SaveMask(dir.file("b.jpg"), kSaveJpeg));
  EXPECT_EQ(echo, "75");
}
