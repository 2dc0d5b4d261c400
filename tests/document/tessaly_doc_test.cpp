/*
 * Tests the document's working files, each starting from an empty working folder and a deleted
 * profile so counters and leftovers from other runs cannot change the outcome. The files covered
 * are snapshot and material names, start-up and destructor cleanup, preview pages, index bounds,
 * CSV export and JPEG listing. Start-up cleanup is steered by the profile counters, which must be
 * written before a CTessalyDoc is constructed. The CSV lists are checked with a small independent
 * reader rather than by comparing against the writer's own output, except where exact bytes
 * matter.
 */
#include "document/tessaly_doc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/profile.h"
#include "platform/base/working_folder.h"

namespace {

namespace fs = std::filesystem;

// Creates or truncates the file and writes one byte, so it exists with content.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

class DocumentFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::error_code ec;
    // Counters left in the profile would decide which names the constructor deletes, so the
    // profile goes before the folder is prepared.
    fs::remove(ProfilePath(), ec);
    folder = PrepareWorkingFolder();
    // Empties the working folder, subfolders included, so each test sees only the files it
    // creates.
    for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove(ProfilePath(), ec);
  }
  // Sorted so comparisons do not depend on directory order; an absent folder gives an empty list,
  // which the destructor test relies on.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    if (fs::exists(folder))
      for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string folder;
};

TEST_F(DocumentFiles, NamesOfWorkingFiles) {
  CTessalyDoc doc;
  // History names take the index in plain decimal, so -1 yields "zrq_temp_-1.tmp"; material names
  // add the "kv_" prefix.
  std::string t = doc.tempFolder;
  EXPECT_EQ(t + "/", WorkingFolderPath());
  EXPECT_EQ(doc.GetHistoryFileName(0), t + "/zrq_temp_0.tmp");
  EXPECT_EQ(doc.GetHistoryFileName(12), t + "/zrq_temp_12.tmp");
  EXPECT_EQ(doc.GetHistoryFileName(-1), t + "/zrq_temp_-1.tmp");
  EXPECT_EQ(doc.GetMaterialFileName(3), t + "/kv_zrq_temp_3.tmp");
  EXPECT_EQ(g_pDoc, &doc);
  EXPECT_EQ(doc.commandKind, 0);
  EXPECT_EQ(doc.tileSize, 30);
  EXPECT_EQ(doc.mosaicSize, 3000);
  EXPECT_EQ(doc.historyTop, -1);
}

// Cleanup deletes snapshot and material names with indices 0 up to their counters inclusive, plus
// both ReSize pages in every case; notes.txt, a negative index, a leading zero and a non-number
// always survive. For example, counters 2 and 1 remove zrq_temp 0 to 2 and kv_zrq_temp 0 and 1,
// while a material counter of -5 removes no material at all.
TEST_F(DocumentFiles, StartUpCleanUpDeletesOnlyOurNamesUpToTheCounters) {
  struct Case {
    int snapshots;
    int materials;
    std::vector<std::string> survivors;
  } cases[] = {
      {0, 0, {"kv_zrq_temp_1.tmp", "notes.txt", "zrq_temp_-1.tmp", "zrq_temp_03.tmp", "zrq_temp_1.tmp",
              "zrq_temp_2.tmp", "zrq_temp_3.tmp", "zrq_temp_x.tmp"}},
      {2, 1, {"notes.txt", "zrq_temp_-1.tmp", "zrq_temp_03.tmp", "zrq_temp_3.tmp", "zrq_temp_x.tmp"}},
      {2147483647, -5, {"kv_zrq_temp_0.tmp", "kv_zrq_temp_1.tmp", "notes.txt", "zrq_temp_-1.tmp", "zrq_temp_03.tmp",
                        "zrq_temp_x.tmp"}},
  };
  for (const Case& c : cases) {
    for (const char* name : {"zrq_temp_0.tmp", "zrq_temp_1.tmp", "zrq_temp_2.tmp", "zrq_temp_3.tmp",
                             "zrq_temp_-1.tmp", "zrq_temp_03.tmp", "zrq_temp_x.tmp", "kv_zrq_temp_0.tmp",
                             "kv_zrq_temp_1.tmp", "ReSizeLeftView.htm", "ReSizeRightView.htm", "notes.txt"})
      Touch(folder + name);
    // Written before the document exists because the constructor reads them during its cleanup.
    WriteProfileInt("counter", "temp_file", c.snapshots);
    WriteProfileInt("counter", "kv_temp_file", c.materials);
    {
      CTessalyDoc doc;
      EXPECT_EQ(Names(), c.survivors) << c.snapshots << "/" << c.materials;
    }
    // Clears leftovers so the next case starts from the same twelve files.
    for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
  }
}

TEST_F(DocumentFiles, StartUpCleanUpRemovesPartFoldersOfAnUnfinishedSheet) {
  // A "sheet-" folder with a six-character suffix is removed with its contents; "sheet-keep" does
  // not fit that name and stays.
  fs::create_directory(folder + "sheet-Ab12Cd");
  Touch(folder + "sheet-Ab12Cd/a.jpg.tmp");
  fs::create_directory(folder + "sheet-keep");  // not one of our names
  Touch(folder + "sheet-keep/x");
  {
    CTessalyDoc doc;
    EXPECT_EQ(Names(), std::vector<std::string>{"sheet-keep"});
  }
  fs::remove_all(folder + "sheet-keep");
}

// With historyTop 1 the destructor deletes snapshots 0 and 1 and keeps 2; with two file names it
// deletes materials 0 and 1 and keeps 2 and 3. The destructor also clears g_pDoc, and a second
// document whose folder is empty removes the folder itself.
TEST_F(DocumentFiles, DestructorDeletesItsSnapshotsAndMaterialsAndAnEmptyFolder) {
  {
    CTessalyDoc doc;
    for (int i = 0; i <= 2; ++i) Touch(doc.GetHistoryFileName(i));
    for (int j = 0; j <= 3; ++j) Touch(doc.GetMaterialFileName(j));
    doc.historyTop = 1;
    doc.fileNames = {"a.jpg", "b.jpg"};
    doc.image = new CZnImage(4, 4);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"kv_zrq_temp_2.tmp", "kv_zrq_temp_3.tmp", "zrq_temp_2.tmp"}));
  EXPECT_EQ(g_pDoc, nullptr);
  for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
  { CTessalyDoc doc; }
  EXPECT_FALSE(fs::exists(folder)) << "an empty working folder is removed";
}

TEST_F(DocumentFiles, PreviewPagesAreEscapedAndReplaced) {
  CTessalyDoc doc;
  std::string page = doc.GetRightPagePath();
  std::string longer(4000, 'x');
  // The 4000-byte old content checks that writing truncates: no tail of the previous page may
  // remain after the shorter page.
  std::ofstream(page) << longer;
  ASSERT_TRUE(doc.WritePreviewPageActual(page, "/p/x\" onerror=\"alert(1)#?%&<.jpg"));
  std::ifstream in(page, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The image path is percent-encoded: quote %22, space %20, = %3D, ( %28, ) %29, # %23, ? %3F, %
  // %25, & %26, < %3C, while letters, slashes and dots stay as they are.
  EXPECT_EQ(text,
            "<html>\r\n\t<head>\r\n\t\t<title></title>\r\n\t</head>\r\n\t<body bgcolor=\"#FFFFFF\"topmargin=\"0\""
            "leftmargin=\"0\"ondragover=\"return false\"ondragstart=\"return false\">\r\n"
            "\t\t<img src=\"file:///p/x%22%20onerror%3D%22alert%281%29%23%3F%25%26%3C.jpg\">\r\n"
            "\t</body>\r\n</html>");
  // The page ends up readable and writable by its owner only.
  EXPECT_EQ(fs::status(page).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // A page path that cannot be written reports false and writes nothing.
  EXPECT_FALSE(doc.WriteBlankPreviewPage(folder + "missing/page.htm"));
  EXPECT_FALSE(doc.WriteBlankPreviewPage(""));
}

TEST_F(DocumentFiles, FileIndicesAreBoundedByTheFiles) {
  CTessalyDoc doc;
  doc.fileNames = {"a.jpg"};
  doc.outputPaths = {};
  // Indices past either end of the lists give a 0 x 0 size rather than failing.
  EXPECT_EQ(doc.GetSourceImageSize(1), CSize(0, 0));
  EXPECT_EQ(doc.GetSourceImageSize(-1), CSize(0, 0));
  EXPECT_EQ(doc.GetOutputImageSize(0), CSize(0, 0));
  // Marks shorter than the names count as ×.
  doc.sourceFolder = "/s/";
  doc.fileNames = {"a.jpg", "b.jpg"};
  // With one mark for two names, b.jpg counts as unmarked and is left out of both lists; the empty
  // first field in BothListsCsv is the missing output path.
  doc.marks = {1};
  EXPECT_EQ(doc.RightListCsv(), "/s/a.jpg\r\n");
  EXPECT_EQ(doc.BothListsCsv(), ",/s/a.jpg\r\n");
}

namespace {

// An RFC 4180 reader, independent of the writer: records end at CR LF outside
// quotes, fields at commas; a quoted field runs to its closing quote, with ""
// standing for one quote.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && field.empty()) {
      quoted = true;
    } else if (c == ',') {
      record.push_back(field);
      field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      record.push_back(field);
      field.clear();
      records.push_back(record);
      record.clear();
      ++i;
    } else {
      field += c;
    }
  }
  // Both checks make a malformed export fail the test instead of being silently accepted.
  EXPECT_FALSE(quoted) << "a quote left open";
  EXPECT_TRUE(field.empty() && record.empty()) << "text after the last CR LF";
  return records;
}

}  // namespace

TEST_F(DocumentFiles, CsvRecordsOfHostileNamesReadBackWholeAndPlainNamesStayUnquoted) {
  CTessalyDoc doc;
  doc.sourceFolder = "/s/";
  doc.fileNames = {"plain.jpg",  "a,b.jpg",    "say \"hi\".jpg",   "cr\rname.jpg",
                   "lf\nname.jpg", "tab\tname.jpg", "<script>x</script>.jpg", "写真 一.jpg"};
  // Every name is marked, so every name must produce one record.
  doc.marks.assign(doc.fileNames.size(), 1);
  doc.outputPaths = {"/o/a,b.jpg", "/o/plain.jpg", "/o/q\"\".jpg"};

  const auto right = ReadCsv(doc.RightListCsv());
  ASSERT_EQ(right.size(), doc.fileNames.size());
  for (std::size_t i = 0; i < right.size(); ++i)
    EXPECT_EQ(right[i], std::vector<std::string>{"/s/" + doc.fileNames[i]}) << i;

  const auto left = ReadCsv(doc.LeftListCsv());
  ASSERT_EQ(left.size(), doc.outputPaths.size());
  for (std::size_t i = 0; i < left.size(); ++i)
    EXPECT_EQ(left[i], std::vector<std::string>{doc.outputPaths[i]}) << i;

  const auto both = ReadCsv(doc.BothListsCsv());
  ASSERT_EQ(both.size(), doc.fileNames.size()) << "one record a marked file";
  for (std::size_t i = 0; i < both.size(); ++i) {
    // There are fewer outputs than names, so later records carry an empty output field.
    const std::string output = i < doc.outputPaths.size() ? doc.outputPaths[i] : "";
    EXPECT_EQ(both[i], (std::vector<std::string>{output, "/s/" + doc.fileNames[i]})) << i;
  }

  // Names without a comma, a quote, CR or LF are written byte for byte.
  const std::string right_text = doc.RightListCsv();
  for (const char* plain : {"/s/tab\tname.jpg\r\n", "/s/<script>x</script>.jpg\r\n",
                            "/s/写真 一.jpg\r\n"})
    EXPECT_NE(right_text.find(std::string("\r\n") + plain), std::string::npos) << plain;
  // rfind from position 0 checks that the text begins with the unquoted plain record.
  EXPECT_EQ(right_text.rfind("/s/plain.jpg\r\n", 0), 0u);
  // The embedded quotes are doubled and the whole field is wrapped in quotes.
  EXPECT_NE(right_text.find("\"/s/say \"\"hi\"\".jpg\"\r\n"), std::string::npos);
  EXPECT_NE(doc.BothListsCsv().find("\r\n/o/plain.jpg,\"/s/a,b.jpg\"\r\n"), std::string::npos);
}

TEST_F(DocumentFiles, JpegNamesMatchTheirPatternInAnyCase) {
  fs::path dir = fs::path(folder) / "names";
  fs::create_directories(dir);
  // Every kept name contains ".jp" and ends in "g" in any case, as in "e.jp.png" and "k.jp2g".
  // Names ending otherwise, such as "d.jpgx" and "h.jpeg.bak", or lacking a dot, such as "jpg",
  // are dropped.
  for (const char* name : {"a.jpg", "b.JPEG", "f.Jpg", ".jpg", "e.jp.png", "k.jp2g", "i.jpg.jpg", "c.png", "d.jpgx",
                           "g.jpe", "jpg", "h.jpeg.bak", "j.JPG_original"})
    Touch((dir / name).string());
  // A directory named like a JPEG is listed as well, as the expected result shows.
  fs::create_directory(dir / "x.jpg");
  EXPECT_EQ(CTessalyDoc::ListJpegNames(dir.string() + "/"),
            (std::vector<std::string>{".jpg", "a.jpg", "b.JPEG", "e.jp.png", "f.Jpg", "i.jpg.jpg", "k.jp2g", "x.jpg"}));
  // A folder that does not exist yields an empty list.
  EXPECT_TRUE(CTessalyDoc::ListJpegNames(dir.string() + "/nothing/").empty());
}

}  // namespace
