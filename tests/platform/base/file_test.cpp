/*
 * Exercises CFile, a file class opened with mode flags that throws CFileException on failure. The
 * tests cover short reads, truncation on create, and the cause and file name each failure carries.
 * They also cover the private mode, which refuses links and creates owner-only files, and a write
 * that fails on a full device.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/base/file.h"
#include "support/temp_dir.h"

TEST(File, WriteThenReadBack) {
  TempDir dir;
  const std::string path = dir.file("a.bin");
  {
    CFile out(path, CFile::modeCreate | CFile::modeWrite);
    out.Write("hello", 5);
    out.Close();
  }
  CFile in(path, CFile::modeRead);
  EXPECT_EQ(in.GetLength(), 5u);
  char buf[8] = {};
  EXPECT_EQ(in.Read(buf, 3), 3u);
  EXPECT_EQ(std::string(buf, 3), "hel");
  EXPECT_EQ(in.Read(buf, 8), 2u) << "a short read returns what there is";
  EXPECT_EQ(in.Read(buf, 8), 0u) << "and then nothing, without raising";
  // Back at the start, ReadExact asks for six bytes of a five-byte file, so unlike Read it must
  // throw.
  in.Seek(0, CFile::begin);
  EXPECT_THROW(in.ReadExact(buf, 6), CFileException);
}

TEST(File, CreateTruncatesUnlessAskedNotTo) {
  TempDir dir;
  const std::string path = dir.file("t.bin");
  { CFile f(path, CFile::modeCreate | CFile::modeWrite); f.Write("abcdef", 6); }
  { CFile f(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite); }
  EXPECT_EQ(CFile(path, CFile::modeRead).GetLength(), 6u);
  { CFile f(path, CFile::modeCreate | CFile::modeWrite); }
  EXPECT_EQ(CFile(path, CFile::modeRead).GetLength(), 0u);
}

TEST(File, FailuresRaiseWithACause) {
  TempDir dir;
  // Each row pairs a path and open flags with the cause the exception must carry; the fifo is made
  // after the table, which only holds its name.
  const struct { const char* what; std::string path; UINT flags; CFileException::Cause cause; } cases[] = {
      {"missing file", dir.file("none"), CFile::modeRead, CFileException::fileNotFound},
      {"missing folder", dir.file("no/such/file"), CFile::modeCreate | CFile::modeWrite,
       CFileException::fileNotFound},
      {"a folder", dir.path().string(), CFile::modeRead, CFileException::generic},
      // Refused at once, never waited on (a pipe without a writer would block).
      {"a pipe", dir.file("pipe"), CFile::modeRead, CFileException::invalidFile},
      {"a device", "/dev/null", CFile::modeRead, CFileException::invalidFile},
      {"a pipe without a reader, for writing", dir.file("pipe"), CFile::modeWrite,
       CFileException::generic},
  };
  // The same fifo serves both the read row and the write row.
  ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      CFile f(c.path, c.flags);
      // Reached only if the constructor did not throw.
      ADD_FAILURE() << "opened";
    } catch (const CFileException& e) {
      EXPECT_EQ(e.m_cause, c.cause);
      // The exception also names the path that failed.
      EXPECT_EQ(e.m_strFileName, c.path);
    }
  }
  // Removing a missing file throws as well.
  EXPECT_THROW(CFile::Remove(dir.file("none")), CFileException);
}

TEST(File, PrivateModeRefusesLinksAndCreatesOwnerOnly) {
  TempDir dir;
  { std::ofstream(dir.file("target")) << "keep"; }
  ASSERT_EQ(symlink(dir.file("target").c_str(), dir.file("link").c_str()), 0);
  // With modePrivate, opening through a symbolic link throws instead of following it to the
  // target.
  EXPECT_THROW(CFile(dir.file("link"), CFile::modeCreate | CFile::modeWrite | CFile::modePrivate),
               CFileException);
  EXPECT_EQ(CFile(dir.file("target"), CFile::modeRead).GetLength(), 4u) << "target untouched";

  { CFile f(dir.file("own"), CFile::modeCreate | CFile::modeWrite | CFile::modePrivate); }
  struct stat st;
  ASSERT_EQ(stat(dir.file("own").c_str(), &st), 0);
  // A file created in private mode has permission bits of exactly 0600.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(File, WriteFailureRaises) {
  // /dev/full opens for writing but fails every write for lack of space; systems without it skip
  // the test.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  CFile f("/dev/full", CFile::modeWrite);
  std::string big(1 << 16, 'x');
  // Either Write or the flush on Close raising satisfies the expectation.
  EXPECT_THROW({
    f.Write(big.data(), static_cast<UINT>(big.size()));
    f.Close();
  }, CFileException);
}
