/*
 * Checks the snapshot file of CZnImage: an 8-byte header holding width then height, followed by
 * the pixel rows with their padding, byte for byte as they sit in memory. The tests cover loading
 * into the picture or the base plane, reading the size from the header alone, and base-row files
 * with no header. Bad or missing files and empty planes raise CFileException and leave the image
 * as it was. Writing refuses a symbolic link at the target name, and files are created private.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "image/zn_image.h"
#include "platform/base/file.h"
#include "support/image_fixtures.h"
#include "support/temp_dir.h"

namespace {

// Width and height each go in as 4 little-endian bytes; a negative value wraps through uint32_t,
// so the "negative height" case of −2 writes 0xFFFFFFFE.
std::vector<BYTE> Header(int w, int h) {
  std::vector<BYTE> out;
  PutLE(out, static_cast<std::uint32_t>(w), 4);
  PutLE(out, static_cast<std::uint32_t>(h), 4);
  return out;
}

}  // namespace

TEST(Snapshot, FileHoldsHeaderAndRowsWithPaddingAsInMemory) {
  TempDir dir;
  CZnImage image(3, 2);
  FillPattern(image);
  // A 3-pixel row holds 9 colour bytes in a stride of 12, so bytes 9..11 and 21..23 are padding;
  // marking two of them shows that padding is saved rather than zeroed.
  image.pixels[9] = 0xAA;  // padding bytes of row 0 travel too
  image.pixels[23] = 0x55;
  image.SaveSnapshot(dir.file("s.tmp"));

  const auto bytes = ReadBytes(dir.file("s.tmp"));
  ASSERT_EQ(bytes.size(), 32u) << "8 + stride 12 × 2 rows";
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 8), Header(3, 2));
  EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 8, bytes.end()),
            std::vector<BYTE>(image.pixels, image.pixels + 24));

  CZnImage other;
  other.LoadSnapshot(dir.file("s.tmp"));
  EXPECT_EQ(other.width, 3);
  EXPECT_EQ(other.height, 2);
  EXPECT_EQ(std::vector<BYTE>(other.pixels, other.pixels + 24),
            std::vector<BYTE>(image.pixels, image.pixels + 24));
  EXPECT_EQ(CZnImage::GetSnapshotWidth(dir.file("s.tmp")), 3);
  EXPECT_EQ(CZnImage::GetSnapshotHeight(dir.file("s.tmp")), 2);

  struct stat st;
  ASSERT_EQ(stat(dir.file("s.tmp").c_str(), &st), 0);
  // Only the owner's read and write bits may be set on the saved file.
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "working files are private";
}

TEST(Snapshot, OnePixelFileIsTwelveBytes) {
  TempDir dir;
  CZnImage image(1, 1, 30, 20, 10);
  image.SaveSnapshot(dir.file("one.tmp"));
  std::vector<BYTE> expected = Header(1, 1);
  // The constructor's colours 30, 20, 10 come out as bytes 10, 20, 30 (B, G, R), followed by one
  // padding byte that fills the 4-byte stride.
  expected.insert(expected.end(), {10, 20, 30, 0});
  EXPECT_EQ(ReadBytes(dir.file("one.tmp")), expected);
}

TEST(Snapshot, SizeFieldsAreReadFromTheHeaderAlone) {
  TempDir dir;
  WriteBytes(dir.file("head.tmp"), Header(640, 480));
  EXPECT_EQ(CZnImage::GetSnapshotWidth(dir.file("head.tmp")), 640);
  EXPECT_EQ(CZnImage::GetSnapshotHeight(dir.file("head.tmp")), 480);
  // Three bytes cannot hold the 4-byte width field, so even the header-only read must raise.
  WriteBytes(dir.file("short.tmp"), {1, 0, 0});
  EXPECT_THROW(CZnImage::GetSnapshotWidth(dir.file("short.tmp")), CFileException);
  EXPECT_THROW(CZnImage::GetSnapshotWidth(dir.file("missing.tmp")), CFileException);
}

TEST(Snapshot, BadFilesRaiseAndLeaveTheImageAsItWas) {
  TempDir dir;
  std::vector<BYTE> truncated = Header(3, 2);
  // The full file would be 8 + 24 bytes; cutting it to 28 drops the last four row bytes.
  truncated.resize(8 + 20);  // four bytes short
  std::vector<BYTE> overlong = Header(1, 1);
  // A 1 × 1 picture needs 4 row bytes, so these 16 bytes leave 4 extra at the end, which must also
  // be refused.
  overlong.resize(8 + 8);
  const struct { const char* what; std::vector<BYTE> bytes; } cases[] = {
      {"empty", {}},
      {"header cut", {3, 0, 0, 0, 2}},
      {"rows cut", truncated},
      {"trailing bytes", overlong},
      {"zero width", Header(0, 5)},
      {"negative height", Header(4, -2)},
      {"huge header", Header(0x7FFFFFFF, 0x7FFFFFFF)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(dir.file("bad.tmp"), c.bytes);
    CZnImage image(2, 1, 7, 8, 9);
    image.CopyPixelsToBase();
    // Keeping the old pointer shows that a failed load does not swap in a new buffer, not merely
    // that the values look the same.
    BYTE* pixels = image.pixels;
    EXPECT_THROW(image.LoadSnapshot(dir.file("bad.tmp")), CFileException);
    EXPECT_THROW(image.LoadSnapshotToBase(dir.file("bad.tmp")), CFileException);
    EXPECT_EQ(image.pixels, pixels);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 1);
    // Byte 2 holds the constructor's first colour, 7, so the picture's contents survived both
    // failed loads.
    EXPECT_EQ(image.pixels[2], 7);
    EXPECT_NE(image.basePixels, nullptr);
  }
  CZnImage image;
  EXPECT_THROW(image.LoadSnapshot(dir.file("missing.tmp")), CFileException);
}

TEST(Snapshot, RestoringAnotherSizeDropsPlanesOfTheOldSize) {
  TempDir dir;
  CZnImage small(2, 2, 1, 2, 3);
  small.SaveSnapshot(dir.file("small.tmp"));

  CZnImage image(4, 3);
  image.CopyPixelsToBase();
  image.CopyPixelsToOver();
  image.CopyPixelsToMask();
  image.maskChanged = true;
  // A 2 × 2 snapshot loaded into a 4 × 3 image must free the base, over and mask planes and clear
  // maskChanged, because planes of the old size no longer fit.
  image.LoadSnapshot(dir.file("small.tmp"));
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 2);
  EXPECT_TRUE(image.IsBaseNull() && image.IsOverNull() && image.IsMaskNull());
  EXPECT_FALSE(image.maskChanged);

  // The same size keeps the other planes untouched.
  CZnImage same(2, 2);
  same.CopyPixelsToOver();
  BYTE* over = same.overPixels;
  same.LoadSnapshot(dir.file("small.tmp"));
  EXPECT_EQ(same.overPixels, over);
  EXPECT_EQ(same.pixels[2], 1);
}

TEST(Snapshot, LoadToBaseFillsTheBasePlane) {
  TempDir dir;
  CZnImage source(3, 2);
  FillPattern(source);
  source.SaveSnapshot(dir.file("s.tmp"));

  CZnImage image(3, 2, 0, 0, 0);
  BYTE* pixels = image.pixels;
  image.LoadSnapshotToBase(dir.file("s.tmp"));
  ASSERT_NE(image.basePixels, nullptr);
  // LoadSnapshotToBase fills only the base plane; the displayed buffer keeps its address.
  EXPECT_EQ(image.pixels, pixels) << "the picture stays";
  EXPECT_EQ(std::vector<BYTE>(image.basePixels, image.basePixels + 24),
            std::vector<BYTE>(source.pixels, source.pixels + 24));
}

TEST(Snapshot, NothingToSaveRaisesAndLeavesNoFile) {
  TempDir dir;
  CZnImage empty;
  EXPECT_THROW(empty.SaveSnapshot(dir.file("e.tmp")), CFileException);
  EXPECT_FALSE(CFile::Exists(dir.file("e.tmp")));
  CZnImage noBase(2, 2);
  // With no base plane there are no rows to write, and no partial file may be left behind.
  EXPECT_THROW(noBase.SaveBaseRows(dir.file("b.tmp")), CFileException);
  EXPECT_FALSE(CFile::Exists(dir.file("b.tmp")));
}

TEST(Snapshot, WritingDoesNotFollowALinkPlantedAtTheName) {
  TempDir dir;
  WriteBytes(dir.file("victim"), {1, 2, 3});
  // The link planted at the name points at another file; the save must fail instead of writing
  // through it.
  ASSERT_EQ(symlink(dir.file("victim").c_str(), dir.file("zrq_temp_0.tmp").c_str()), 0);
  CZnImage image(1, 1);
  EXPECT_THROW(image.SaveSnapshot(dir.file("zrq_temp_0.tmp")), CFileException);
  EXPECT_EQ(ReadBytes(dir.file("victim")), (std::vector<BYTE>{1, 2, 3}));
}

TEST(BaseRows, SavedRowsComeBackAfterTheBaseWasFreed) {
  TempDir dir;
  CZnImage image(3, 2);
  FillPattern(image);
  image.CopyPixelsToBase();
  const std::vector<BYTE> base(image.basePixels, image.basePixels + 24);
  image.SaveBaseRows(dir.file("rows.tmp"));
  EXPECT_EQ(ReadBytes(dir.file("rows.tmp")), base) << "no header, rows as in memory";

  image.FreeBase();
  image.LoadBaseRows(dir.file("rows.tmp"));
  ASSERT_NE(image.basePixels, nullptr);
  EXPECT_EQ(std::vector<BYTE>(image.basePixels, image.basePixels + 24), base);

  // Rows of another geometry are refused; the base stays.
  CZnImage other(2, 2);
  other.CopyPixelsToBase();
  BYTE* kept = other.basePixels;
  // The 24-byte file does not match the 2 × 2 geometry, so it is rejected and the existing base
  // buffer stays in place.
  EXPECT_THROW(other.LoadBaseRows(dir.file("rows.tmp")), CFileException);
  EXPECT_EQ(other.basePixels, kept);
}

TEST(DeleteFileIfExists, DeletesPresentFilesAndIgnoresMissingOnes) {
  TempDir dir;
  WriteBytes(dir.file("x.tmp"), {1});
  CZnImage::DeleteFileIfExists(dir.file("x.tmp"));
  EXPECT_FALSE(CFile::Exists(dir.file("x.tmp")));
  // Deleting again, and deleting a path inside a directory that does not exist, must both pass
  // silently.
  EXPECT_NO_THROW(CZnImage::DeleteFileIfExists(dir.file("x.tmp")));
  EXPECT_NO_THROW(CZnImage::DeleteFileIfExists(dir.file("never/there.tmp")));
}
