// The batch-resize family end to end, through the application object, on
// small generated photographs: the files written (sizes, orientation,
// pixels), their names, the index page, the contact sheet, the split tiles,
// a stop in the middle and an unreadable file in the batch.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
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

namespace fs = std::filesystem;
using lumareth::headless::Driver;

// Channels are plain ints, so differences taken in Near and the clamped arithmetic in the
// saturation test cannot wrap the way BYTE values would.
struct Rgb {
  int r, g, b;
};

// A picture of four flat quadrants (as seen: top-left, top-right,
// bottom-left, bottom-right), or one colour when all four are the same.
struct Photo {
  std::string name;
  // The 8 × 6 default matters only for Broken, which keeps it; Write never encodes pixels for an
  // unreadable photo.
  int width = 8;
  int height = 6;
  // Flat passes one colour for all four, so a flat picture is just four equal quadrants.
  Rgb topLeft{0, 0, 0}, topRight{0, 0, 0}, bottomLeft{0, 0, 0}, bottomRight{0, 0, 0};
  // When set, Write puts a short text file under the picture's name: it has a picture extension
  // but does not decode, and the runs are expected to skip it.
  bool unreadable = false;
};

// Four colours far apart in every channel, so after a turn or flip each quadrant can be told apart
// even with JPEG drift.
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

// Aggregate order follows the member order (name, width, height, then the four corners), and
// unreadable stays false.
Photo Flat(const std::string& name, int w, int h, Rgb c) { return {name, w, h, c, c, c, c}; }
// Red top-left, green top-right, blue bottom-left, white bottom-right; the turn and flip tests
// track these positions.
Photo Quadrants(const std::string& name, int w, int h) { return {name, w, h, kRed, kGreen, kBlue, kWhite}; }
Photo Broken(const std::string& name) {
  Photo p;
  p.name = name;
  p.unreadable = true;
  return p;
}

// The colour at column x, picture row y counted from the top.
Rgb At(const CZnImage& image, int x, int y) {
  // Stored rows run bottom-up (Write fills buffer row height − 1 − y for picture row y), so
  // picture row y is read from the same row; with height 6, y = 0 reads stored row 5.
  const int row = image.height - 1 - y;
  return {image.GetRed(x, row), image.GetGreen(x, row), image.GetBlue(x, row)};
}

::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance) {
  // Every channel must lie within the tolerance; one channel off fails the probe.
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  // The message carries both triples, so a failed probe shows how far off it was.
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want ("
                                       << want.r << "," << want.g << "," << want.b << ")";
}

// Builds generated photographs in the fixture's folder, stores dialog settings in the profile,
// runs a menu command with its dialog confirmed, then checks the written files, the last message
// box and what was opened through the shell.
class BatchRun : public RunFixture {
 protected:
  void Write(const std::vector<Photo>& list) {
    // Called first on every Write, including the empty list of the disabled-commands test.
    LoadImagingLibraries();
    for (const Photo& p : list) {
      if (p.unreadable) {
        // The temporary stream writes and closes within this statement, so the file is complete
        // before the program starts.
        std::ofstream(folder + p.name) << "not a picture";
        continue;
      }
      CZnImage image(p.width, p.height);
      for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
          // Integer halves: with an odd side the extra column or row falls to the right or bottom,
          // e.g. width 15 gives left columns 0 .. 6.
          const bool top = y < p.height / 2, left = x < p.width / 2;
          const Rgb c = top ? (left ? p.topLeft : p.topRight) : (left ? p.bottomLeft : p.bottomRight);
          // Three bytes per pixel in blue, green, red order; rows are addressed through Stride
          // rather than width × 3, and bottom-up like At.
          BYTE* px = image.pixels + (p.height - 1 - y) * image.Stride() + x * 3;
          px[0] = static_cast<BYTE>(c.b);
          px[1] = static_cast<BYTE>(c.g);
          px[2] = static_cast<BYTE>(c.r);
        }
      }
      // Quality 100 keeps the flat colours close to what was written, which kJpegTolerance relies
      // on.
      ASSERT_TRUE(image.SaveFile(folder + p.name, kSaveJpeg, 100));
    }
  }

  // Starts the program with the folder's first name picked.
  void Start() {
    // The folder must hold at least one file, or front() below has nothing to return; the
    // disabled-commands test starts the application itself for that reason.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // directory_iterator order is unspecified, so sorting makes the picked name the alphabetically
    // first one.
    std::sort(names.begin(), names.end());
    StartWith(names.front());
  }

  // Runs a command whose dialog is confirmed with OK as it opens.
  void Run(UINT id) {
    // Clearing both records makes Message() and shell().Targets() reflect only this command.
    driver->messageBoxes().Clear();
    driver->shell().Clear();
    // Registered before the command because the dialog opens modally inside ExecuteCommand and the
    // handler must already be waiting.
    driver->OnNextModal([&](CDialog& d) { driver->Click(&d, IDOK); });
    frame->ExecuteCommand(id);
  }

  // The stored settings of the resize dialog.
  struct ResizeSettings {
    // Stored slider value, not pixels: with 4 the long side comes out as 40, e.g. 80 × 60 becomes
    // 40 × 30 in the tests below.
    int longSideTens = 4;
    int perRow = 2;
    int qualityTens = 10;
    int gap = 5;
    // For the sheet command this is the sheet's file name; for the page command it is the page's,
    // written as index.htm.
    std::string fileName = "index";
    std::string folderName = "resize";
    // Prepended to each written file name, giving mini_land.jpg from land.jpg.
    std::string prefix = "mini_";
    // The default title appears unchanged in the page of the nothing-written test.
    std::string title = "タイトル";
    // Indices as the tests use them: 0 link, 1 new window, 2 square, 3 embed sizes, 4 alt text, 5
    // open the folder, 6 open the page or sheet.
    int checks[7] = {0, 0, 0, 0, 0, 0, 0};
    // Radio values as stored; the tests use contrast 18 for the 16 .. 239 stretch, kaiten 6 for
    // all landscape and 7 for all portrait, and come back to these defaults otherwise.
    int sharpness = 12, contrast = 16, kaiten = 5;
  };
  // Writes every field, so a second Store in the same test replaces all settings rather than
  // leaving earlier ones behind.
  void Store(const ResizeSettings& s) {
    WriteProfileInt("slider", "slider1value", s.longSideTens);
    WriteProfileInt("slider", "slider2value", s.perRow);
    WriteProfileInt("slider", "slider3value", s.qualityTens);
    WriteProfileInt("slider", "slider5value", s.gap);
    WriteProfileString("edit", "edit123", s.fileName);
    WriteProfileString("edit", "edit124", s.folderName);
    WriteProfileString("edit", "edit125", s.prefix);
    WriteProfileString("edit", "edit126", s.title);
    // Keys are numbered from 1, so checks[0] goes to check1; the split test writes the same check1
    // key directly for its margin option.
    for (int i = 0; i < 7; ++i) WriteProfileInt("check", "check" + std::to_string(i + 1), s.checks[i]);
    WriteProfileInt("radio", "sharpness", s.sharpness);
    WriteProfileInt("radio", "contrast", s.contrast);
    WriteProfileInt("radio", "kaiten", s.kaiten);
  }
  // Output folder and prefix shared by trim, size change and split.
  void StoreOutput(const std::string& out, const std::string& prefix) {
    WriteProfileString("edit", "edit1", out);
    WriteProfileString("edit", "edit2", prefix);
  }
  // Separate section for saturation and the flips; strength 30 gives the factor 0.9 used in the
  // saturation test.
  void StoreSaido(const std::string& out, const std::string& prefix, int strength) {
    WriteProfileString("saido", "edit2", out);
    WriteProfileString("saido", "edit3", prefix);
    WriteProfileInt("saido", "slider1", strength);
  }

  // Returns names relative to path, sorted, so results compare as plain vectors; a missing folder
  // gives an empty list instead of the exception directory iteration would throw.
  std::vector<std::string> FilesIn(const std::string& path) const {
    std::vector<std::string> names;
    if (!fs::exists(path)) return names;
    for (const auto& e : fs::recursive_directory_iterator(path)) names.push_back(e.path().lexically_relative(path).string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // What the contact sheet left in the private working folder.
  std::vector<std::string> LeftoverParts() const {
    std::vector<std::string> left;
    for (const std::string& name : FilesIn(cache.path().string() + "/Lumareth")) {
      // rfind with position 0 only matches at the start, so this is a prefix test for "sheet-";
      // ".tmp" may appear anywhere in the name.
      if (name.rfind("sheet-", 0) == 0 || name.find(".tmp") != std::string::npos) left.push_back(name);
    }
    return left;
  }

  // EXPECT rather than ASSERT: a failed load is reported with its path and the test goes on with
  // whatever image was returned.
  std::unique_ptr<CZnImage> Load(const std::string& path) const {
    auto image = std::make_unique<CZnImage>();
    EXPECT_TRUE(image->LoadFile(path)) << path;
    return image;
  }

  // Empty when no box was shown, so a comparison fails with a readable difference rather than
  // reading from an empty list.
  std::string Message() const {
    const auto texts = driver->messageBoxes().Texts();
    return texts.empty() ? std::string() : texts.back();
  }

};

// Allowance for JPEG drift on flat areas; probes are placed well inside quadrants, away from edges
// where colours blend.
constexpr int kJpegTolerance = 12;

}  // namespace

// Plain resize must ignore the turn, contrast, sharpening and square settings stored here, keep
// each name's extension and skip the unreadable file.
TEST_F(BatchRun, PlainResizeKeepsNamesAndProportionsAndIgnoresTheEditingOptions) {
  // The broken file sorts last, so Start picks land.jpg and the batch meets the bad file after
  // three good ones.
  Write({Quadrants("land.jpg", 80, 60), Quadrants("port.JPG", 60, 80), Flat("small.jpeg", 30, 20, {90, 90, 90}),
         Broken("zz_broken.jpg")});
  Start();
  ResizeSettings s;
  // Options that only the resize-and-process command applies; set here to show they change
  // nothing.
  s.sharpness = 13;
  s.contrast = 19;
  s.kaiten = 6;
  s.checks[2] = 1;  // square
  s.checks[5] = 1;  // open the folder
  Store(s);
  Run(ID_RESIZE_IMAGES);
  const std::string out = folder + "resize";
  EXPECT_EQ(OutputRows(), (std::vector<std::string>{"mini_land.jpg", "mini_port.JPG", "mini_small.jpeg"}))
      << "the unreadable file is skipped";
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"mini_land.jpg", "mini_port.JPG", "mini_small.jpeg"}));
  const struct { const char* name; int w, h; } sizes[] = {
      {"mini_land.jpg", 40, 30}, {"mini_port.JPG", 30, 40}, {"mini_small.jpeg", 40, 26}};  // 20/30 × 40 = 26.6
  for (const auto& c : sizes) {
    auto image = Load(out + "/" + c.name);
    EXPECT_EQ(image->width, c.w) << c.name;
    EXPECT_EQ(image->height, c.h) << c.name;
  }
  // Not turned, not squared: the quadrants stay where they were.
  auto port = Load(out + "/mini_port.JPG");
  // In the 30 × 40 result the top-left quadrant is x < 15, y < 20, so (5, 5) still shows red when
  // nothing was turned.
  EXPECT_TRUE(Near(At(*port, 5, 5), kRed, kJpegTolerance));
  EXPECT_TRUE(Near(At(*port, 25, 35), kWhite, kJpegTolerance));
  auto small = Load(out + "/mini_small.jpeg");
  EXPECT_TRUE(Near(At(*small, 20, 13), {90, 90, 90}, 3)) << "no contrast change";
  EXPECT_EQ(Message(), folder + "\r\nの画像をリサイズし、\r\n" + out + "\r\nに保存しました。");
  EXPECT_EQ(driver->shell().Targets(), std::vector<std::string>{out});
  EXPECT_EQ(frame->GetRightListCurSel(), 3) << "the selection rests on the last marked file visited";
  // After the run the busy count is back to zero and the right pane is enabled again.
  EXPECT_EQ(doc->busy, 0);
  EXPECT_TRUE(g_pRightPane->IsWindowEnabled());
}

// Same sizes as plain resize, but with the turn and contrast settings applied.
TEST_F(BatchRun, ResizeAndProcessTurnsSquaresAndChangesContrast) {
  Write({Quadrants("land.jpg", 80, 60), Quadrants("port.jpg", 60, 80), Flat("grey.jpg", 40, 40, {100, 100, 100})});
  Start();
  ResizeSettings s;
  s.kaiten = 6;     // all landscape
  s.contrast = 18;  // +20 %: input 16 .. 239
  Store(s);
  Run(ID_RESIZE_AND_PROCESS);
  const std::string out = folder + "resize/";
  auto land = Load(out + "mini_land.jpg");
  EXPECT_EQ(land->width, 40);
  EXPECT_EQ(land->height, 30);
  EXPECT_TRUE(Near(At(*land, 5, 5), kRed, kJpegTolerance)) << "a landscape is not turned";
  auto port = Load(out + "mini_port.jpg");
  ASSERT_EQ(port->width, 40);
  ASSERT_EQ(port->height, 30);
  // A quarter turn clockwise: the top-left corner goes to the top right.
  EXPECT_TRUE(Near(At(*port, 35, 5), kRed, kJpegTolerance));
  // Clockwise: bottom-left blue moves to top-left, top-right green to bottom-right, bottom-right
  // white to bottom-left.
  EXPECT_TRUE(Near(At(*port, 5, 5), kBlue, kJpegTolerance));
  EXPECT_TRUE(Near(At(*port, 35, 25), kGreen, kJpegTolerance));
  EXPECT_TRUE(Near(At(*port, 5, 25), kWhite, kJpegTolerance));
  // Levels 16 .. 239 onto 0 .. 255 of the decoded source grey, truncated.
  auto source = Load(folder + "grey.jpg");
  // The expected level starts from the decoded grey, not the 100 written, since the JPEG round
  // trip may shift it.
  const int g = At(*source, 20, 20).g;
  // 223 = 239 − 16; e.g. g = 100 gives 255 / 223 × 84 ≈ 96.05, truncated to 96. The float cast
  // mirrors the layout test.
  const int want = static_cast<int>(static_cast<float>(255.0 / 223.0 * (g - 16)));
  auto grey = Load(out + "mini_grey.jpg");
  EXPECT_TRUE(Near(At(*grey, 20, 20), {want, want, want}, 2));

  // Square: every picture 40 × 40 and none turned.
  s.checks[2] = 1;
  // Back to the default contrast so only the square option differs from the first run.
  s.contrast = 16;
  Store(s);
  Run(ID_RESIZE_AND_PROCESS);
  for (const char* name : {"mini_land.jpg", "mini_port.jpg", "mini_grey.jpg"}) {
    auto image = Load(out + name);
    EXPECT_EQ(image->width, 40) << name;
    EXPECT_EQ(image->height, 40) << name;
  }
  port = Load(out + "mini_port.jpg");
  EXPECT_TRUE(Near(At(*port, 5, 5), kRed, kJpegTolerance)) << "a square is never turned";
  EXPECT_TRUE(driver->shell().Targets().empty()) << "the folder is opened only when asked";
}

// a&b.jpg exercises escaping and address encoding; b.jpg fails to decode and e.jpg is unmarked, so
// three pictures are written.
TEST_F(BatchRun, IndexPageListsTheImagesWrittenEscapedAndEncoded) {
  Write({Quadrants("a&b.jpg", 80, 60), Broken("b.jpg"), Quadrants("c.jpg", 60, 80), Flat("d.jpg", 80, 60, kRed),
         Flat("e.jpg", 80, 60, kBlue)});
  Start();
  // The double click toggles e.jpg's mark off, so it is not processed.
  Unmark("e.jpg");
  ResizeSettings s;
  s.title = "<T> & 写真";
  s.kaiten = 7;  // all portrait
  s.checks[0] = 1;  // link
  s.checks[1] = 1;  // new window
  s.checks[3] = 1;  // embed sizes
  s.checks[4] = 1;  // alt text
  s.checks[5] = 1;  // open the folder
  s.checks[6] = 1;  // open the page
  Store(s);
  Run(ID_RESIZE_TO_HTML);
  EXPECT_EQ(OutputRows(), (std::vector<std::string>{"mini_a&b.jpg", "mini_c.jpg", "mini_d.jpg"}));

  const std::string q = "\"";
  // Builds one cell exactly as the page writes it, including the missing spaces between some
  // attributes.
  auto cell = [&](const std::string& href, const std::string& src, const std::string& alt, int h, int w) {
    return "\t\t\t\t<td align=" + q + "center" + q + "valign=" + q + "center" + q + "><a href = " + q + href + q +
           "target=" + q + "blank" + q + "><img src=" + q + src + q + " border=" + q + "0" + q + " alt=" + q + alt +
           q + " height=" + q + std::to_string(h) + q + " width=" + q + std::to_string(w) + q +
           "></a></td>\r\n";
  };
  // Height before width; a&b.jpg, 80 × 60, becomes 40 × 30 and is turned to 30 wide, 40 high. With
  // two columns the third picture leaves one filler cell.
  const std::string want =
      "<html>\r\n\t<head>\r\n\t\t<meta charset=\"utf-8\">\r\n\t\t<title>&lt;T&gt; &amp; 写真</title>\r\n"
      "\t</head>\r\n\t<body>\r\n\t\t<table cellpadding= \"5\"cellspacing=\"0\">\r\n"
      "\t\t\t<tr>\r\n" +
      cell("a%26b.jpg", "resize/mini_a%26b.jpg", "a&amp;b.jpg", 40, 30) +  // turned to portrait
      cell("c.jpg", "resize/mini_c.jpg", "c.jpg", 40, 30) +
      "\t\t\t</tr>\r\n\t\t\t<tr>\r\n" + cell("d.jpg", "resize/mini_d.jpg", "d.jpg", 40, 30) +
      "\t\t\t\t<td></td>\r\n\t\t\t</tr>\r\n\t\t</table>\r\n\t</body>\r\n</html>";
  // Binary mode keeps the \r\n line ends intact for the exact comparison.
  std::ifstream in(folder + "index.htm", std::ios::binary);
  std::stringstream page;
  page << in.rdbuf();
  EXPECT_EQ(page.str(), want);
  EXPECT_EQ(doc->columns, 2);
  // Only names actually written are recorded; the broken b.jpg is absent.
  EXPECT_EQ(doc->markedNames, (std::vector<std::string>{"a&b.jpg", "c.jpg", "d.jpg"}));

  const std::string out = folder + "resize";
  EXPECT_EQ(Message(), folder + "\r\nの画像をリサイズし、\r\n" + out + "\r\nに保存しました。\r\n\r\n" + folder +
                           "に、\r\nHTML形式のファイルindex.htmを作成しました。");
  EXPECT_EQ(driver->shell().Targets(), (std::vector<std::string>{folder + "index.htm", out})) << "page first";

  // Three written with six per row: three columns, no empty cell. Without
  // the link no alt text either.
  s.perRow = 6;
  s.checks[0] = 0;
  s.checks[3] = 0;
  Store(s);
  Run(ID_RESIZE_TO_HTML);
  EXPECT_EQ(doc->columns, 3);
  std::ifstream again(folder + "index.htm", std::ios::binary);
  std::stringstream text;
  text << again.rdbuf();
  EXPECT_EQ(text.str().find("alt="), std::string::npos);
  EXPECT_EQ(text.str().find("<td></td>"), std::string::npos);
  // Without embedded sizes or the link the image tag ends right after border.
  EXPECT_NE(text.str().find("<img src=\"resize/mini_c.jpg\" border=\"0\"></td>\r\n"), std::string::npos);
}

// a.jpg cannot be read and b.jpg is unmarked, so nothing is written: the table has no rows and the
// column count is 0.
TEST_F(BatchRun, IndexPageWithNothingWrittenHasNoRows) {
  Write({Broken("a.jpg"), Flat("b.jpg", 20, 20, kRed)});
  Start();
  Unmark("b.jpg");
  ResizeSettings s;
  Store(s);
  Run(ID_RESIZE_TO_HTML);
  std::ifstream in(folder + "index.htm", std::ios::binary);
  std::stringstream page;
  page << in.rdbuf();
  EXPECT_EQ(page.str(),
            "<html>\r\n\t<head>\r\n\t\t<meta charset=\"utf-8\">\r\n\t\t<title>タイトル</title>\r\n\t</head>\r\n"
            "\t<body>\r\n\t\t<table cellpadding= \"5\"cellspacing=\"0\">\r\n\t\t</table>\r\n\t</body>\r\n</html>");
  EXPECT_EQ(doc->columns, 0);
}

// The sheet is built from the resized pictures, without the broken one, and saved into the output
// folder.
TEST_F(BatchRun, ContactSheetIsLaidOutFromTheImagesWritten) {
  Write({Flat("a.jpg", 80, 60, {50, 50, 50}), Broken("b.jpg"), Flat("c.jpg", 80, 60, {100, 100, 100}),
         Flat("d.jpg", 60, 80, {150, 150, 150})});
  Start();
  ResizeSettings s;
  s.fileName = "sheet";
  s.checks[6] = 1;  // open the sheet
  Store(s);
  Run(ID_RESIZE_TO_SHEET);
  const std::string out = folder + "resize";
  EXPECT_EQ(OutputRows(), (std::vector<std::string>{"mini_a.jpg", "mini_c.jpg", "mini_d.jpg"}))
      << "the sheet is not listed";
  // Only the finished sheet joins the resized pictures; intermediate files go elsewhere.
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"mini_a.jpg", "mini_c.jpg", "mini_d.jpg", "sheet.jpg"}))
      << "no part file in the user's folder";
  EXPECT_TRUE(LeftoverParts().empty()) << "the parts are gone";
  EXPECT_TRUE(doc->sheetPartPaths.empty());
  EXPECT_EQ(doc->sheetImage, nullptr);

  // Two columns: 40 + 40 wide, rows 30 and 40 high, a gap of 5 round each
  // cell: 95 × 85. a at (5, 5), c at (50, 5), d (30 × 40) centred in the
  // 40-wide first column at (10, 40); the last cell stays white.
  auto sheet = Load(out + "/sheet.jpg");
  ASSERT_EQ(sheet->width, 95);
  ASSERT_EQ(sheet->height, 85);
  // Gap probes: (2, 40) left margin, (47, 20) between columns, (25, 37) between the rows at 35 and
  // 40, (7, 60) and (42, 60) beside d's 30-wide cell, (70, 60) the empty last cell.
  const struct { int x, y; Rgb c; } probes[] = {
      {25, 20, {50, 50, 50}},    {70, 20, {100, 100, 100}}, {25, 60, {150, 150, 150}},
      {70, 60, kWhite},          {2, 40, kWhite},           {47, 20, kWhite},
      {7, 60, kWhite},           {42, 60, kWhite},          {25, 37, kWhite},
      {11, 41, {150, 150, 150}}, {38, 78, {150, 150, 150}}, {6, 6, {50, 50, 50}},
  };
  for (const auto& p : probes) EXPECT_TRUE(Near(At(*sheet, p.x, p.y), p.c, kJpegTolerance)) << p.x << "," << p.y;
  EXPECT_EQ(doc->columns, 2);
  EXPECT_EQ(Message(), folder + "\r\nの画像をリサイズし、\r\n" + out + "\r\nに保存しました。\r\n\r\n" + out +
                           "に、\r\nJpeg形式のファイルsheet.jpgを作成しました。");
  // With checks[6] set, the shell opens the sheet itself, not the folder.
  EXPECT_EQ(driver->shell().Targets(), std::vector<std::string>{out + "/sheet.jpg"});
}

// Neither a stopped run nor a run with nothing to gather leaves a sheet or part files.
TEST_F(BatchRun, ContactSheetWithNothingWrittenOrStoppedLeavesNothingOfOurs) {
  Write({Flat("a.jpg", 40, 30, kRed), Flat("b.jpg", 40, 30, kGreen), Flat("c.jpg", 40, 30, kBlue)});
  Start();
  ResizeSettings s;
  s.fileName = "sheet";
  Store(s);
  StopAtPause(2);  // "中止" clicked while the second file waits: seen before the third
  Run(ID_RESIZE_TO_SHEET);
  const std::string out = folder + "resize";
  EXPECT_EQ(Message(), "処理を中止しました。");
  const std::vector<std::string> written = {"mini_a.jpg", "mini_b.jpg"};
  // The two files written before the stop stay; the sheet is not built.
  EXPECT_EQ(FilesIn(out), written) << "no sheet and no part file";
  EXPECT_TRUE(LeftoverParts().empty()) << "the parts of a stopped run are gone too";
  EXPECT_EQ(doc->busy, 0);

  // -1 turns the stop off for the next run.
  StopAtPause(-1);
  // Unmarking all three leaves nothing to resize, so the sheet is reported as not created.
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) Unmark(name);
  Run(ID_RESIZE_TO_SHEET);
  EXPECT_EQ(Message(), folder + "\r\nの画像をリサイズし、\r\n" + out + "\r\nに保存しました。\r\n\r\n" + out +
                           "に、\r\nまとめる画像がないため、Jpeg形式のファイルsheet.jpgは作成しませんでした。");
  EXPECT_EQ(FilesIn(out), written);
  EXPECT_TRUE(OutputRows().empty());
}

TEST_F(BatchRun, TrimKeepsTheCentredPartOfTheRatio) {
  // 60 × 40 at 横 210 : 縦 297 keeps trunc(210 × 40 / 297) = 28 columns from 16.
  Write({Flat("IMG_0001.JPG", 60, 40, kGreen), Flat("photo.jpeg", 40, 60, kGreen)});
  Start();
  // Columns outside 16 .. 43 red, to see what the crop kept.
  {
    CZnImage image(60, 40);
    for (int r = 0; r < 40; ++r)
      for (int x = 0; x < 60; ++x) {
        BYTE* px = image.pixels + r * image.Stride() + x * 3;
        const bool kept = x >= 16 && x < 44;
        px[0] = 0;
        px[1] = kept ? 255 : 0;
        px[2] = kept ? 0 : 255;
      }
    ASSERT_TRUE(image.SaveFile(folder + "IMG_0001.JPG", kSaveJpeg, 100));
  }
  StoreOutput("trim", "");
  // 297 goes to edit3 and 210 to edit4; the results show 60 × 40 cut to 28 wide and 40 × 60 cut to
  // 56 high.
  WriteProfileString("edit", "edit3", "297");
  WriteProfileString("edit", "edit4", "210");
  Run(ID_TRIM);
  const std::string out = folder + "trim";
  // Names drop the last four characters and add .jpg, so photo.jpeg becomes photo..jpg.
  EXPECT_EQ(OutputRows(), (std::vector<std::string>{"IMG_0001.jpg", "photo..jpg"}));
  auto trimmed = Load(out + "/IMG_0001.jpg");
  ASSERT_EQ(trimmed->width, 28);
  ASSERT_EQ(trimmed->height, 40);
  // A wider tolerance because probes at 1 and 26 sit one or two columns from the cut, near red.
  for (int x : {1, 14, 26}) EXPECT_TRUE(Near(At(*trimmed, x, 20), kGreen, 40)) << x;
  auto tall = Load(out + "/photo..jpg");
  EXPECT_EQ(tall->width, 40);
  EXPECT_EQ(tall->height, 56) << "trunc(297 × 40 / 210)";
  EXPECT_EQ(Message(), folder + "\r\nの画像をトリミングし、\r\n" + out + "\r\nに保存しました。");
  EXPECT_EQ(driver->shell().Targets(), std::vector<std::string>{out}) << "always opened";
}

// A ratio part of 0 is refused by the dialog with a message; cancelling then means no output
// folder is created.
TEST_F(BatchRun, TrimRatioBelowOneIsRefusedInTheDialog) {
  Write({Flat("a.jpg", 20, 20, kRed)});
  Start();
  StoreOutput("trim", "");
  WriteProfileString("edit", "edit3", "297");
  WriteProfileString("edit", "edit4", "0");
  driver->messageBoxes().Clear();
  // OK is refused, so the handler must also cancel or the dialog would stay open.
  driver->OnNextModal([&](CDialog& d) {
    driver->Click(&d, IDOK);  // refused: the dialog stays open
    driver->Click(&d, IDCANCEL);
  });
  frame->ExecuteCommand(ID_TRIM);
  EXPECT_EQ(driver->messageBoxes().Texts(), std::vector<std::string>{"縦横の比には 1 以上の整数を入力してください。"});
  EXPECT_FALSE(fs::exists(folder + "trim")) << "nothing ran";
}

TEST_F(BatchRun, SaturationUpAndFlips) {
  Write({Flat("s.jpg", 16, 16, {200, 100, 100}), Flat("g.jpg", 16, 16, {120, 120, 120}), Quadrants("q.jpg", 40, 40)});
  Start();
  Unmark("q.jpg");  // a double click toggles the mark
  StoreSaido("sat", "", 30);
  Run(ID_SATURATION_UP);
  // Each byte: 1.9 × colour − 0.9 × grey, grey = trunc(0.59 G + 0.30 R + 0.11 B),
  // from the source as decoded.
  for (const char* name : {"s.jpg", "g.jpg"}) {
    // Starts from the decoded source colour, as the formula above requires.
    const Rgb c = At(*Load(folder + name), 8, 8);
    const int grey = static_cast<int>(0.59 * c.g + 0.30 * c.r + 0.11 * c.b);
    const double a = 30 * 0.03;
    // Nominal example 200, 100, 100: grey = 59 + 30 + 11 = 100, red 1.9 × 200 − 90 = 290 clamps to
    // 255, green and blue 190 − 90 = 100.
    auto boost = [&](int v) { return std::clamp(static_cast<int>((1 + a) * v - a * grey), 0, 255); };
    EXPECT_TRUE(Near(At(*Load(folder + "sat/" + name), 8, 8), {boost(c.r), boost(c.g), boost(c.b)}, 3)) << name;
  }
  EXPECT_EQ(Message(), folder + "\r\nの画像を彩度アップし、\r\n" + folder + "sat\r\nに保存しました。");

  // Marks toggle: q.jpg comes back, s.jpg and g.jpg go, so the flips process only q.jpg.
  Unmark("q.jpg");
  Unmark("s.jpg");
  Unmark("g.jpg");
  StoreSaido("flip", "h_", 30);
  Run(ID_BATCH_FLIP_HORIZONTAL);
  auto h = Load(folder + "flip/h_q.jpg");
  // A horizontal flip swaps left and right: green to the top-left, red to the top-right, white to
  // the bottom-left.
  EXPECT_TRUE(Near(At(*h, 5, 5), kGreen, kJpegTolerance));
  EXPECT_TRUE(Near(At(*h, 35, 5), kRed, kJpegTolerance));
  EXPECT_TRUE(Near(At(*h, 5, 35), kWhite, kJpegTolerance));
  EXPECT_EQ(Message(), folder + "\r\nの画像を水平方向に反転し、\r\n" + folder + "flip\r\nに保存しました。");
  StoreSaido("flip", "v_", 30);
  Run(ID_BATCH_FLIP_VERTICAL);
  auto v = Load(folder + "flip/v_q.jpg");
  // A vertical flip swaps top and bottom: blue to the top-left, green to the bottom-right.
  EXPECT_TRUE(Near(At(*v, 5, 5), kBlue, kJpegTolerance));
  EXPECT_TRUE(Near(At(*v, 35, 35), kGreen, kJpegTolerance));
  EXPECT_EQ(Message(), folder + "\r\nの画像を垂直方向に反転し、\r\n" + folder + "flip\r\nに保存しました。");
  // Run clears the shell record, so this is the vertical flip's target only.
  EXPECT_EQ(driver->shell().Targets(), std::vector<std::string>{folder + "flip"});
}

TEST_F(BatchRun, SizeChangeIgnoresTheProportions) {
  Write({Flat("big.jpg", 80, 60, kRed), Flat("small.jpg", 20, 10, kBlue), Flat("wide.jpg", 40, 10, kGreen)});
  Start();
  StoreOutput("sized", "s_");
  // Every picture becomes exactly 30 × 20, whether that enlarges, shrinks or changes its
  // proportion.
  WriteProfileString("edit", "editWidth", "30");
  WriteProfileString("edit", "editLength", "20");
  Run(ID_CHANGE_SIZE);
  for (const char* name : {"s_big.jpg", "s_small.jpg", "s_wide.jpg"}) {
    auto image = Load(folder + "sized/" + name);
    EXPECT_EQ(image->width, 30) << name;
    EXPECT_EQ(image->height, 20) << name;
  }
  EXPECT_TRUE(Near(At(*Load(folder + "sized/s_small.jpg"), 15, 10), kBlue, kJpegTolerance));
  EXPECT_EQ(Message(), folder + "\r\nの画像をサイズ変更し、\r\n" + folder + "sized\r\nに保存しました。");
}

TEST_F(BatchRun, SplitTilesNamesAndMargins) {
  Write({Flat("IMG_0001.JPG", 70, 50, kBlue), Flat("tiny.jpg", 15, 15, kRed)});
  Start();
  StoreOutput("tiles", "");
  WriteProfileString("edit", "editWidth2", "20");
  WriteProfileString("edit", "editLength2", "20");
  // Without the margin option only whole tiles are cut: 70 × 50 in 20 × 20 tiles gives 3 × 2, and
  // 15 × 15 gives none.
  WriteProfileInt("check", "check1", 0);
  Run(ID_SPLIT);
  EXPECT_EQ(OutputRows(), (std::vector<std::string>{"IMG_0001_0_0.jpg", "IMG_0001_1_0.jpg", "IMG_0001_2_0.jpg",
                                                   "IMG_0001_0_1.jpg", "IMG_0001_1_1.jpg", "IMG_0001_2_1.jpg"}))
      << "3 × 2 whole tiles; a picture smaller than a tile gives none";
  EXPECT_EQ(Message(), folder + "\r\nの画像を分割し、\r\n" + folder + "tiles\r\nに保存しました。");

  WriteProfileInt("check", "check1", 1);
  Run(ID_SPLIT);
  std::vector<std::string> want;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) want.push_back("IMG_0001_" + std::to_string(c) + "_" + std::to_string(r) + ".jpg");
  want.push_back("tiny_0_0.jpg");
  EXPECT_EQ(OutputRows(), want);
  // Tile (3, 0): 10 columns of the picture, then white. Tile (0, 2): 10 rows
  // of the picture above 10 white rows. The tiny picture: one padded tile.
  auto right = Load(folder + "tiles/IMG_0001_3_0.jpg");
  ASSERT_EQ(right->width, 20);
  ASSERT_EQ(right->height, 20);
  // Tile column 3 starts at x = 60, so only its first 10 columns hold picture.
  EXPECT_TRUE(Near(At(*right, 4, 10), kBlue, kJpegTolerance));
  EXPECT_TRUE(Near(At(*right, 15, 10), kWhite, kJpegTolerance));
  auto bottom = Load(folder + "tiles/IMG_0001_0_2.jpg");
  EXPECT_TRUE(Near(At(*bottom, 10, 4), kBlue, kJpegTolerance));
  EXPECT_TRUE(Near(At(*bottom, 10, 15), kWhite, kJpegTolerance));
  auto tiny = Load(folder + "tiles/tiny_0_0.jpg");
  EXPECT_TRUE(Near(At(*tiny, 5, 5), kRed, kJpegTolerance));
  EXPECT_TRUE(Near(At(*tiny, 18, 18), kWhite, kJpegTolerance));
}

TEST_F(BatchRun, StopDuringASplitKeepsTheWholeFileBeforeIt) {
  Write({Flat("a.jpg", 40, 20, kRed), Flat("b.jpg", 40, 20, kGreen), Flat("c.jpg", 40, 20, kBlue)});
  Start();
  StoreOutput("tiles", "");
  WriteProfileString("edit", "editWidth2", "20");
  WriteProfileString("edit", "editLength2", "20");
  StopAtPause(2);  // "中止" clicked while the second file waits: its tiles are all written
  Run(ID_SPLIT);
  // Each 40 × 20 picture gives two tiles; the stop while b.jpg waits still lets all its tiles be
  // written.
  EXPECT_EQ(OutputRows(), (std::vector<std::string>{"a_0_0.jpg", "a_1_0.jpg", "b_0_0.jpg", "b_1_0.jpg"}));
  EXPECT_EQ(Message(), "処理を中止しました。");
  EXPECT_TRUE(driver->shell().Targets().empty());
  EXPECT_EQ(doc->busy, 0);
  EXPECT_FALSE(frame->processingDlg->IsWindowVisible());
  EXPECT_TRUE(g_pLeftPane->IsWindowEnabled());
}

TEST_F(BatchRun, SourcesAreNeverOverwritten) {
  Write({Flat("abc.jpg", 20, 20, kRed), Flat("bc.jpg", 20, 20, kGreen)});
  Start();
  // The link makes "same" a second name for the folder itself, so the output folder differs by
  // name but not on disk.
  ASSERT_EQ(symlink(".", (folder + "same").c_str()), 0);
  // The same folder without a prefix: refused before anything runs.
  StoreSaido("same", "", 30);
  Run(ID_BATCH_FLIP_HORIZONTAL);
  EXPECT_NE(Message().find("元の画像を上書きしない"), std::string::npos);
  EXPECT_EQ(doc->busy, 0);
  // With a prefix that turns one source's name into another's: that result
  // is not written and the end message says so.
  ResizeSettings s;
  s.folderName = "same";
  // With prefix a, bc.jpg's result would be named abc.jpg, a source's name; only aabc.jpg is
  // written and the message names abc.jpg.
  s.prefix = "a";
  Store(s);
  Run(ID_RESIZE_IMAGES);
  EXPECT_EQ(OutputRows(), std::vector<std::string>{"aabc.jpg"});
  EXPECT_EQ(Message(), folder + "\r\nの画像をリサイズし、\r\n" + folder + "same\r\nに保存しました。" +
                           "\r\n\r\n次の画像は保存できませんでした：\r\nabc.jpg");
  auto source = Load(folder + "abc.jpg");
  EXPECT_EQ(source->width, 20) << "the photograph is untouched";
  EXPECT_TRUE(Near(At(*source, 10, 10), kRed, kJpegTolerance));
}

TEST_F(BatchRun, CommandsAreDisabledWithoutFilesAndSilentWhileBusy) {
  // An empty folder: Start cannot pick a name, so the application is created here directly.
  Write({});
  app = std::make_unique<CTessalyApp>();
  ASSERT_TRUE(app->InitInstance());
  driver->Pump();
  const UINT ids[] = {ID_RESIZE_AND_PROCESS, ID_RESIZE_IMAGES, ID_RESIZE_TO_HTML, ID_RESIZE_TO_SHEET,
                      ID_TRIM, ID_SATURATION_UP, ID_BATCH_FLIP_HORIZONTAL, ID_BATCH_FLIP_VERTICAL,
                      ID_CHANGE_SIZE, ID_SPLIT};
  // With no files every batch command is disabled and ExecuteCommand returns false.
  for (UINT id : ids) EXPECT_FALSE(g_pMainFrame->ExecuteCommand(id)) << id;
  // The handlers are called directly with busy set; none may open a dialog.
  g_pDoc->busy = 1;
  g_pDoc->OnSplit();
  g_pDoc->OnResizeToSheet();
  g_pDoc->OnSaturationUp();
  g_pDoc->busy = 0;
  EXPECT_TRUE(driver->backend().ModalDialogs().empty());
}
