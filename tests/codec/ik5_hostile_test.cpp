// Files made to cost: chunks that claim more than the file holds, and small
// files that decode to large pictures. Each load runs in a child process held
// by the kernel to an address-space allowance and a processor-time cap that
// the test states, so a load that hoards memory fails the test instead of
// merely being slow.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include "codec/ik5.h"
#include "codec/ik5_test_util.h"
#include "support/temp_dir.h"

namespace {

using namespace ik5test;

constexpr std::size_t kMiB = std::size_t{1} << 20;

std::size_t AddressSpaceNow() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Runs `work` in a child allowed `extraBytes` of address space beyond what the
// test holds now and 60 s of processor time; true when `work` returned true.
bool RunsWithin(std::size_t extraBytes, const std::function<bool()>& work) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit space{AddressSpaceNow() + extraBytes, AddressSpaceNow() + extraBytes};
    const rlimit cpu{60, 60};
    if (::setrlimit(RLIMIT_AS, &space) != 0 || ::setrlimit(RLIMIT_CPU, &cpu) != 0) ::_exit(2);
    ::_exit(work() ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Be32Put(std::vector<BYTE>& v, std::uint32_t x) {
  for (int i = 3; i >= 0; --i) v.push_back(static_cast<BYTE>(x >> (8 * i)));
}

void Chunk(std::vector<BYTE>& v, const char* type, const std::vector<BYTE>& data, std::uint32_t claimed) {
  Be32Put(v, claimed);
  const std::size_t start = v.size();
  v.insert(v.end(), type, type + 4);
  v.insert(v.end(), data.begin(), data.end());
  Be32Put(v, static_cast<std::uint32_t>(::crc32(0, v.data() + start, static_cast<uInt>(v.size() - start))));
}

// A PNG of one pixel whose ancillary chunk claims `claimed` bytes and ends
// the file a few bytes later.
std::vector<BYTE> PngClaiming(const char* type, std::uint32_t claimed) {
  std::vector<BYTE> v = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Chunk(v, "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0}, 13);
  Be32Put(v, claimed);
  v.insert(v.end(), type, type + 4);
  const std::string_view text("Comment\0hello", 13);
  v.insert(v.end(), text.begin(), text.end());
  return v;
}

// A grey PNG of width × height zeros: a few kilobytes that decode to a 24-bit
// picture of 3 × width × height bytes.
void WritePngBomb(const std::string& path, int width, int height) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<BYTE> row(static_cast<std::size_t>(width), 0);
  for (int y = 0; y < height; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// An RGB deflate TIFF of zeros in a single strip, the layout that would need
// the whole picture decoded at once.
void WriteTiffBomb(const std::string& path, int width, int height) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
  std::vector<BYTE> row(static_cast<std::size_t>(width) * 3, 0);
  for (int y = 0; y < height; ++y) ASSERT_EQ(TIFFWriteScanline(tif, row.data(), y, 0), 1);
  TIFFClose(tif);
}

std::size_t FileSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  return static_cast<std::size_t>(in.tellg());
}

const Ik5Table& L() { return Ik5Builtin(); }

}  // namespace

TEST(Ik5Hostile, AncillaryChunksClaimingGigabytesCostOnlyTheFile) {
  TempDir dir;
  for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "pCAL", "sCAL", "iCCP", "eXIf"}) {
    SCOPED_TRACE(type);
    const std::string path = dir.file("claims.jpg");  // named as something else
    WriteBytes(path, PngClaiming(type, 0x7FFFFFF0u));
    ASSERT_LT(FileSize(path), 100u);
    // 16 MiB of room: a decoder that allocated what the chunk claims could not.
    EXPECT_TRUE(RunsWithin(16 * kMiB, [&] {
      HGLOBAL dib = L().IK5FileLoad(path.c_str());
      if (dib) L().IK5FreeMemory(dib);
      return dib == nullptr;  // the file ends inside the chunk
    }));
  }
}

TEST(Ik5Hostile, DecompressionBombsLoadWithinTheDibAndABoundedBuffer) {
  TempDir dir;
  const int side = 2048;  // 12 MiB of pixels from files of some kilobytes
  const std::size_t dib = static_cast<std::size_t>(side) * side * 3;
  WritePngBomb(dir.file("bomb.png"), side, side);
  WriteTiffBomb(dir.file("bomb.tif"), side, side);
  for (const char* name : {"bomb.png", "bomb.tif"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.file(name);
    EXPECT_LT(FileSize(path), dib / 100);
    int width = 0, height = 0;
    EXPECT_TRUE(Ik5ReadImageSize(path.c_str(), width, height)) << "the headers alone";
    EXPECT_EQ(width, side);
    EXPECT_EQ(height, side);
    // The DIB and 8 MiB: no room for a second copy of the picture (a 4-byte
    // raster would need 16 MiB more).
    EXPECT_TRUE(RunsWithin(dib + 8 * kMiB, [&] {
      HGLOBAL loaded = L().IK5FileLoad(path.c_str());
      const bool ok = loaded && Header(loaded).biWidth == side && At(loaded, side - 1, 0) == (Rgb{0, 0, 0});
      if (loaded) L().IK5FreeMemory(loaded);
      return ok;
    }));
  }
}

TEST(Ik5Hostile, TheSizeProbeReadsHeadersOnlyAndAllocatesNothing) {
  TempDir dir;
  // Headers of a 16000 × 16000 picture, and the file ends where its data
  // would begin.
  std::vector<BYTE> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Chunk(png, "IHDR", {0, 0, 0x3E, 0x80, 0, 0, 0x3E, 0x80, 8, 2, 0, 0, 0}, 13);
  Be32Put(png, 1000000);
  png.insert(png.end(), {'I', 'D', 'A', 'T'});
  WriteBytes(dir.file("big.png"), png);
  const std::size_t live = Ik5LiveDibCount();
  EXPECT_TRUE(RunsWithin(8 * kMiB, [&] {
    int width = 0, height = 0;
    return Ik5ReadImageSize(dir.file("big.png").c_str(), width, height) && width == 16000 &&
           height == 16000;
  }));
  EXPECT_EQ(Ik5LiveDibCount(), live);
  int width = 0, height = 0;
  EXPECT_FALSE(Ik5ReadImageSize(dir.file("missing.png").c_str(), width, height));
  WriteBytes(dir.file("junk.png"), {1, 2, 3});
  EXPECT_FALSE(Ik5ReadImageSize(dir.file("junk.png").c_str(), width, height));
  ASSERT_EQ(::mkfifo(dir.file("pipe.png").c_str(), 0600), 0);
  EXPECT_FALSE(Ik5ReadImageSize(dir.file("pipe.png").c_str(), width, height)) << "without blocking";
}
