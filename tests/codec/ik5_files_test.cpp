// Image files through the library: round trips through every saver and the
// loader, 8-bit pictures, the savers' options as seen in the files written,
// hostile and broken files, and saves that cannot complete.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include "codec/ik5.h"
#include "codec/ik5_test_util.h"
#include "support/temp_dir.h"

// libjpeg after our headers: it defines TRUE and FALSE as macros.
#include <jpeglib.h>

using namespace ik5test;
namespace fs = std::filesystem;

namespace {

// A short accessor for the library's built-in table of entry points, which every test calls
// through.
const Ik5Table& L() { return Ik5Builtin(); }

// Returns bare file names in directory order. Tests use it to prove that a failed save left no
// file and no temporary file behind.
std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  return names;
}

// ---- files written by the libraries directly, as independent fixtures ----

// A JPEG written with libjpeg from rows given top-down.
void WriteJpegDirect(const std::string& path, int width, int height, int components,
                     J_COLOR_SPACE space, const std::vector<BYTE>& topDown, int quality = 100,
                     bool adobeMarker = true) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // libjpeg's standard error manager reports a fatal error by exiting the process, so an error in
  // this helper ends the run instead of returning to the test.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  // jpeg_set_defaults reads in_color_space, so it must come after the colour space is set and
  // before anything it would overwrite.
  jpeg_set_defaults(&cinfo);
  if (space == JCS_CMYK) {
    jpeg_set_colorspace(&cinfo, JCS_CMYK);
    // The Adobe marker is what tells a reader whether CMYK samples are stored inverted. That is
    // why the CMYK test writes the file both with and without it.
    cinfo.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
  }
  // Passing TRUE for force_baseline keeps the quantisation tables within baseline limits at every
  // quality.
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // Rows are given top-down, so the row for scanline n starts at n * width * components.
    JSAMPROW row = const_cast<BYTE*>(topDown.data()) + cinfo.next_scanline * width * components;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(f);
}

// Reads back only header facts: whether the file is progressive, and the sampling factors of its
// first component.
struct JpegFacts {
  bool progressive;
  int lumaH, lumaV;
};
JpegFacts ReadJpegFacts(const std::string& path) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  FILE* f = std::fopen(path.c_str(), "rb");
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
  // The first component is luma in a YCbCr file. Its factors are 1 for 4:4:4 and 2 for 4:2:0,
  // because chroma is then sampled at half rate both ways.
  JpegFacts facts{cinfo.progressive_mode != 0, cinfo.comp_info[0].h_samp_factor,
                  cinfo.comp_info[0].v_samp_factor};
  jpeg_destroy_decompress(&cinfo);
  std::fclose(f);
  return facts;
}

// A palette PNG: `indices` top-down, one per pixel, packed by libpng to `depth`.
void WritePalettePng(const std::string& path, int width, int height, int depth,
                     const std::vector<png_color>& palette, const std::vector<BYTE>& indices) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  // Packing is switched on after the header is written. This lets every row be supplied as one
  // byte per pixel while libpng packs it down to 4 or 2 bits.
  if (depth < 8) png_set_packing(png);
  for (int y = 0; y < height; ++y) png_write_row(png, indices.data() + y * width);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// A PNG of any colour type from top-down samples (16-bit samples big-endian).
void WritePng(const std::string& path, int width, int height, int depth, int colorType,
              const std::vector<BYTE>& samples) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, depth, colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Row length comes from the sample count. For example, one 16-bit RGB pixel over two rows is 12
  // bytes, which gives 6 bytes a row.
  const std::size_t rowBytes = samples.size() / height;
  for (int y = 0; y < height; ++y) png_write_row(png, samples.data() + y * rowBytes);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// An 8-bit BMP: `indices` top-down, `palette` as (r, g, b).
struct Bmp8 {
  // The defaults give a 5 x 3 bottom-up 8-bit picture with a 40-byte info header and no
  // compression. Tests change single fields to make each variant.
  int width = 5, height = 3;
  bool topDown = false;
  std::uint32_t infoSize = 40;
  std::uint32_t clrUsed = 0;  // 0 = 256 entries stored
  std::uint16_t bitCount = 8;
  std::uint32_t compression = 0;
  std::vector<Rgb> palette;
  std::vector<BYTE> indices;

  std::vector<BYTE> Bytes() const {
    // If clrUsed is 0, a full 256-entry palette is written. This mirrors how the field is read.
    const std::uint32_t entries = clrUsed ? clrUsed : 256;
    // Rows are padded to whole 4-byte words. A width of 5 gives (40 + 31) >> 3 = 8 bytes.
    const std::uint32_t stride = ((width * 8 + 31) >> 3) & ~3;
    // Pixel data starts after the 14-byte file header, the info header and 4 bytes per palette
    // entry. With the defaults that is 14 + 40 + 1024 = 1078.
    const std::uint32_t offBits = 14 + infoSize + entries * 4;
    std::vector<BYTE> v = {'B', 'M'};
    Put32(v, offBits + stride * height);
    Put32(v, 0);
    Put32(v, offBits);
    Put32(v, infoSize);
    Put32(v, width);
    // A negative height marks a top-down file. It is stored as the two's-complement 32-bit value.
    Put32(v, static_cast<std::uint32_t>(topDown ? -height : height));
    Put16(v, 1);
    Put16(v, bitCount);
    Put32(v, compression);
    Put32(v, stride * height);
    Put32(v, 2835);
    Put32(v, 2835);
    Put32(v, clrUsed);
    Put32(v, 0);
    // Longer headers are padded out with zeros. An info size of 12 instead cuts the 40-byte header
    // written so far down to 12 bytes, which is how the core-header case is built.
    v.resize(14 + infoSize, 0);  // the rest of a longer header
    for (std::uint32_t i = 0; i < entries; ++i) {
      const Rgb c = i < palette.size() ? palette[i] : Rgb{0, 0, 0};
      v.push_back(static_cast<BYTE>(c.b));
      v.push_back(static_cast<BYTE>(c.g));
      v.push_back(static_cast<BYTE>(c.r));
      v.push_back(0xAA);  // reserved bytes in files are not always zero
    }
    for (int r = 0; r < height; ++r) {
      const int y = topDown ? r : height - 1 - r;  // file row r holds picture row y
      for (std::uint32_t x = 0; x < stride; ++x)
        v.push_back(x < static_cast<std::uint32_t>(width) ? indices[y * width + x] : 0xEE);
    }
    return v;
  }
};

// A chunk is a big-endian length, the four-letter type, the data, and a CRC-32 taken over the type
// and the data only.
std::vector<BYTE> PngChunk(const char* type, const std::vector<BYTE>& data) {
  std::vector<BYTE> v;
  PutBe32(v, static_cast<std::uint32_t>(data.size()));
  std::vector<BYTE> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  v.insert(v.end(), body.begin(), body.end());
  PutBe32(v, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
  return v;
}

// A PNG that declares a size and carries a (tiny) valid-looking stream.
std::vector<BYTE> PngClaiming(std::uint32_t width, std::uint32_t height) {
  // The eight-byte PNG signature.
  std::vector<BYTE> v = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<BYTE> ihdr;
  PutBe32(ihdr, width);
  PutBe32(ihdr, height);
  // Bit depth 8, colour type 2 (truecolour), and zero for compression, filter and interlace.
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  for (BYTE b : PngChunk("IHDR", ihdr)) v.push_back(b);
  // The image data is only a few bytes long, so a decoder must judge the declared size from the
  // header rather than from the data.
  for (BYTE b : PngChunk("IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01})) v.push_back(b);
  for (BYTE b : PngChunk("IEND", {})) v.push_back(b);
  return v;
}

// Builds a 24-bit BMP header claiming any size, followed by just 16 bytes of pixel data. A 2 x 2
// picture needs exactly two rows of 8 bytes (6 rounded up to 8), so that size loads and every
// pixel reads 0x55.
std::vector<BYTE> BmpClaiming(std::int32_t width, std::int32_t height, std::uint16_t bits = 24) {
  std::vector<BYTE> v = {'B', 'M'};
  Put32(v, 54 + 16);
  Put32(v, 0);
  Put32(v, 54);
  Put32(v, 40);
  Put32(v, static_cast<std::uint32_t>(width));
  Put32(v, static_cast<std::uint32_t>(height));
  Put16(v, 1);
  Put16(v, bits);
  // Compression, image size, both resolutions and both colour counts are all zero.
  for (int i = 0; i < 6; ++i) Put32(v, 0);
  v.resize(v.size() + 16, 0x55);
  return v;
}

// A TIFF written with libtiff itself. `samples` gives each picture pixel
// (x, y from the top) as 1, 3 or 4 samples; `orientation` decides which
// picture row each stored row holds.
struct TiffKind {
  const char* name;
  int samplesPerPixel;
  int photometric;
  int compression;
  int orientation;
  std::function<std::vector<BYTE>(int x, int y)> pixel;
  std::function<Rgb(int x, int y)> want;
};

void WriteTiff(const std::string& path, int width, int height, const TiffKind& kind) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, kind.samplesPerPixel);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, kind.photometric);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, kind.compression);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, kind.orientation);
  // Two rows per strip means a 3-row picture is stored in two strips, the second of them short.
  // This exercises partial strips.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
  if (kind.samplesPerPixel == 4) {
    // A fourth sample is declared as associated alpha, so that readers treat the colour as
    // premultiplied.
    const std::uint16_t extra[] = {EXTRASAMPLE_ASSOCALPHA};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  const bool bottomFirst = kind.orientation == ORIENTATION_BOTLEFT;
  for (int row = 0; row < height; ++row) {
    // For bottom-left orientation, the first stored row is the bottom row of the picture.
    const int y = bottomFirst ? height - 1 - row : row;
    std::vector<BYTE> line;
    for (int x = 0; x < width; ++x)
      for (BYTE b : kind.pixel(x, y)) line.push_back(b);
    // TIFFWriteScanline returns 1 on success. Any other value stops the helper before TIFFClose.
    ASSERT_EQ(TIFFWriteScanline(tif, line.data(), row, 0), 1);
  }
  TIFFClose(tif);
}

std::vector<BYTE> TiffClaiming(std::uint32_t width, std::uint32_t height) {
  // A little-endian classic TIFF whose first directory sits at byte 8.
  std::vector<BYTE> v = {'I', 'I', 42, 0};
  Put32(v, 8);
  struct Entry {
    std::uint16_t tag, type;
    std::uint32_t value;
  };
  // The entries declare one 8-bit sample per pixel, no compression, and a single strip of 16 bytes
  // at offset 200, with rows per strip equal to the height.
  const Entry entries[] = {{256, 4, width}, {257, 4, height}, {258, 3, 8},   {259, 3, 1},
                           {262, 3, 1},     {273, 4, 200},    {277, 3, 1},   {278, 4, height},
                           {279, 4, 16}};
  Put16(v, static_cast<std::uint16_t>(std::size(entries)));
  for (const Entry& e : entries) {
    Put16(v, e.tag);
    Put16(v, e.type);
    Put32(v, 1);
    // Values of type 3 (SHORT) sit in the first two bytes of the four-byte value field.
    if (e.type == 3) {
      Put16(v, static_cast<std::uint16_t>(e.value));
      Put16(v, 0);
    } else {
      Put32(v, e.value);
    }
  }
  // A next-directory offset of zero ends the directory chain.
  Put32(v, 0);
  // Padding to 216 = 200 + 16 fills the one strip with 0x40. A 4 x 4 picture needs exactly those
  // 16 bytes, so it loads as uniform grey.
  v.resize(216, 0x40);
  return v;
}

// A noisy picture compresses badly, so truncating its file cuts pixel data.
HGLOBAL MakeNoise(int width, int height) {
  HGLOBAL dib = L().IK5CreateImage(width, height, 24, 0, 0, 0);
  unsigned state = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // A fixed-seed linear congruential generator, so the noise and the file sizes that depend on
      // it are the same on every run.
      state = state * 1103515245u + 12345u;
      // The three colour channels take three different bytes of the state, so the channels are not
      // correlated.
      Set(dib, x, y, {int(state >> 24), int((state >> 16) & 255), int((state >> 8) & 255)});
    }
  return dib;
}

void ExpectPatternExact(HGLOBAL dib, int width, int height) {
  ASSERT_NE(dib, nullptr);
  const BITMAPINFOHEADER h = Header(dib);
  ASSERT_EQ(h.biBitCount, 24);
  ASSERT_EQ(h.biWidth, width);
  ASSERT_EQ(h.biHeight, height);
  // A 24-bit DIB has no palette: 40 header bytes followed by padded rows. Any extra or missing
  // byte fails here.
  ASSERT_EQ(GlobalSize(dib), 40 + Stride24(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) EXPECT_EQ(At(dib, x, y), Pattern(x, y)) << x << "," << y;
  // The padding after each row's pixels must be zero, whatever the file held.
  const BYTE* bits = GlobalLock(dib) + 40;
  for (int row = 0; row < height; ++row)
    for (std::size_t i = width * 3; i < Stride24(width); ++i)
      EXPECT_EQ(bits[row * Stride24(width) + i], 0) << "padding of row " << row;
}

}  // namespace

// ---------------------------------------------------------------- round trips

struct LosslessCase {
  const char* name;
  std::function<int(const char*, HGLOBAL)> save;
};

TEST(Ik5RoundTrip, LosslessSaversKeepEveryPixelOrientationAndChannelOrder) {
  const LosslessCase cases[] = {
      {"png", [](const char* p, HGLOBAL d) { return L().IK5PngFileSave(p, d, 0); }},
      {"png interlaced", [](const char* p, HGLOBAL d) { return L().IK5PngFileSave(p, d, 1); }},
      {"bmp", [](const char* p, HGLOBAL d) { return L().IK5BmpFileSave(p, d); }},
      {"tiff none", [](const char* p, HGLOBAL d) { return L().IK5TiffFileSave(p, d, kIk5TiffNone); }},
      {"tiff packbits",
       [](const char* p, HGLOBAL d) { return L().IK5TiffFileSave(p, d, kIk5TiffPackBits); }},
  };
  TempDir dir;
  // Counting live DIBs before and after shows that every image a saver or the loader made has been
  // freed.
  const std::size_t live = Ik5LiveDibCount();
  struct Size {
    int w, h;
  };
  for (const LosslessCase& c : cases) {
    // The widths cover padding of 1 byte (5 x 3 = 15), no padding (4 x 3 = 12), a one-pixel
    // column, and a larger picture spread over many strips.
    for (const Size s : {Size{5, 3}, Size{4, 2}, Size{1, 7}, Size{37, 19}}) {
      SCOPED_TRACE(testing::Message() << c.name << " " << s.w << "x" << s.h);
      // Every case reuses one path, so each save must replace the file left by the case before it.
      const std::string path = dir.file("out.img");
      Dib source(MakePattern(s.w, s.h));
      ASSERT_NE(c.save(path.c_str(), source.get()), 0);
      Dib loaded(L().IK5FileLoad(path.c_str()));
      ExpectPatternExact(loaded.get(), s.w, s.h);
    }
  }
  EXPECT_EQ(Ik5LiveDibCount(), live);
}

TEST(Ik5RoundTrip, BmpFileIsBottomUpWithFileHeader) {
  TempDir dir;
  Dib source(MakePattern(5, 3));
  ASSERT_NE(L().IK5BmpFileSave(dir.file("a.bmp").c_str(), source.get()), 0);
  const std::vector<BYTE> f = ReadBytes(dir.file("a.bmp"));
  // The file should be 14 + 40 bytes of header, then 3 rows of 16 bytes: 5 pixels times 3 bytes is
  // 15, padded to 16.
  ASSERT_EQ(f.size(), 14u + 40u + 16u * 3u);
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[1], 'M');
  // The file-size field, read as little-endian, must equal the real length.
  EXPECT_EQ(f[2] | f[3] << 8 | f[4] << 16 | f[5] << 24, static_cast<int>(f.size()));
  // Pixel data at offset 54 = 14 + 40 means no palette lies in between.
  EXPECT_EQ(f[10], 54);
  EXPECT_EQ(f[14 + 8], 3) << "positive height: rows bottom-up";
  EXPECT_EQ(f[14 + 14], 24);
  // The first stored row is the bottom of the picture; the last starts with red.
  const Rgb bottomLeft = Pattern(0, 2);
  // The first stored row, at byte 54, is the bottom of the picture, stored blue, green, red.
  EXPECT_EQ((Rgb{f[56], f[55], f[54]}), bottomLeft);
  // The third stored row starts at 54 + 2 x 16. That row is the top of the picture, whose left
  // pixel is red.
  EXPECT_EQ((Rgb{f[54 + 32 + 2], f[54 + 32 + 1], f[54 + 32]}), (Rgb{255, 0, 0}));
}

TEST(Ik5RoundTrip, TiffFilesCarryTheCompressionAsked) {
  struct Case {
    int code;
    int tag;
  };
  TempDir dir;
  // The library's PackBits code must come out as TIFF compression tag 32773 in the file.
  for (const Case c : {Case{kIk5TiffNone, COMPRESSION_NONE}, Case{kIk5TiffPackBits, 32773}}) {
    SCOPED_TRACE(c.code);
    const std::string path = dir.file("c.tif");
    Dib source(MakePattern(5, 3));
    ASSERT_NE(L().IK5TiffFileSave(path.c_str(), source.get(), c.code), 0);
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(tif, nullptr);
    std::uint16_t compression = 0;
    ASSERT_EQ(TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression), 1);
    EXPECT_EQ(compression, c.tag);
    // The first strip row is the top of the picture, in red, green, blue order.
    std::vector<BYTE> row(TIFFScanlineSize(tif));
    ASSERT_EQ(TIFFReadScanline(tif, row.data(), 0, 0), 1);
    EXPECT_EQ((Rgb{row[0], row[1], row[2]}), (Rgb{255, 0, 0}));
    EXPECT_EQ((Rgb{row[3], row[4], row[5]}), Pattern(1, 0));
    TIFFClose(tif);
  }
}

TEST(Ik5RoundTrip, UnknownTiffCompressionCodesFailAndWriteNothing) {
  TempDir dir;
  Dib source(MakePattern(5, 3));
  // These are not codes the library knows. 32773 is rejected too, which shows the library's codes
  // are not TIFF tag values.
  for (int code : {1, 2, 3, 4, 6, 7, -1, 32773}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(L().IK5TiffFileSave(dir.file("x.tif").c_str(), source.get(), code), 0);
  }
  EXPECT_TRUE(FolderEntries(dir.path()).empty());
}

TEST(Ik5RoundTrip, JpegAtQuality100StaysCloseAndKeepsOrientation) {
  TempDir dir;
  for (int progressive : {0, 1}) {
    SCOPED_TRACE(progressive);
    const std::string path = dir.file("q.jpg");
    Dib source(MakePattern(5, 3));
    ASSERT_NE(L().IK5JpegFileSave(path.c_str(), source.get(), progressive, 100), 0);
    Dib loaded(L().IK5FileLoad(path.c_str()));
    ASSERT_TRUE(loaded);
    const BITMAPINFOHEADER h = Header(loaded.get());
    ASSERT_EQ(h.biBitCount, 24);
    ASSERT_EQ(h.biWidth, 5);
    ASSERT_EQ(h.biHeight, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        const Rgb got = At(loaded.get(), x, y), want = Pattern(x, y);
        // JPEG is lossy even at quality 100, so each channel may differ by up to 6.
        EXPECT_NEAR(got.r, want.r, 6) << x << "," << y;
        EXPECT_NEAR(got.g, want.g, 6) << x << "," << y;
        EXPECT_NEAR(got.b, want.b, 6) << x << "," << y;
      }
    // The red top-left pixel is in the last stored row, first column.
    const BYTE* topLeft = GlobalLock(loaded.get()) + 40 + Stride24(5) * 2;
    EXPECT_GT(topLeft[2], 240);
    EXPECT_LT(topLeft[1], 20);
    EXPECT_LT(topLeft[0], 20);
  }
}

TEST(Ik5SaveOptions, JpegProgressionAndChromaSamplingShowInTheFile) {
  struct Case {
    int progressive, quality;
    bool wantProgressive;
    int wantSampling;  // luma sampling factor: 1 = 4:4:4, 2 = 4:2:0
  };
  TempDir dir;
  Dib source(MakePattern(16, 16));
  for (const Case c : {Case{0, 100, false, 1}, Case{1, 100, true, 1}, Case{0, 75, false, 2},
                       Case{1, 30, true, 2}, Case{0, 250, false, 1}, Case{1, -5, true, 2}}) {
    SCOPED_TRACE(testing::Message() << c.progressive << " q" << c.quality);
    const std::string path = dir.file("o.jpg");
    ASSERT_NE(L().IK5JpegFileSave(path.c_str(), source.get(), c.progressive, c.quality), 0);
    const JpegFacts facts = ReadJpegFacts(path);
    EXPECT_EQ(facts.progressive, c.wantProgressive);
    EXPECT_EQ(facts.lumaH, c.wantSampling);
    EXPECT_EQ(facts.lumaV, c.wantSampling);
  }
}

TEST(Ik5SaveOptions, JpegQualityChangesTheFile) {
  TempDir dir;
  Dib source(MakeNoise(32, 32));
  ASSERT_NE(L().IK5JpegFileSave(dir.file("hi.jpg").c_str(), source.get(), 0, 100), 0);
  ASSERT_NE(L().IK5JpegFileSave(dir.file("lo.jpg").c_str(), source.get(), 0, 10), 0);
  // Noise compresses badly, so quality shows in the size. The quality-100 file must be more than
  // twice as large as the quality-10 one.
  EXPECT_GT(fs::file_size(dir.file("hi.jpg")), 2 * fs::file_size(dir.file("lo.jpg")));
}

TEST(Ik5SaveOptions, PngInterlaceFlagIsTheIhdrByte) {
  TempDir dir;
  Dib source(MakePattern(5, 3));
  for (int interlace : {0, 1}) {
    const std::string path = dir.file("i.png");
    ASSERT_NE(L().IK5PngFileSave(path.c_str(), source.get(), interlace), 0);
    const std::vector<BYTE> f = ReadBytes(path);
    ASSERT_GT(f.size(), 29u);
    // After the 8-byte signature and the 4-byte length comes the chunk type, at byte 12. The IHDR
    // data starts at byte 16: width, height, then depth at 24, colour type at 25 and interlace at
    // 28.
    EXPECT_EQ(std::string(f.begin() + 12, f.begin() + 16), "IHDR");
    EXPECT_EQ(f[24], 8) << "bit depth";
    EXPECT_EQ(f[25], 2) << "truecolour";
    EXPECT_EQ(f[28], interlace) << "0 none, 1 Adam7";
  }
}

// ------------------------------------------------------------- other decodes

TEST(Ik5Load8Bit, PalettePngBecomesAn8BitDibWithAFullPalette) {
  const std::vector<png_color> palette = {{200, 10, 20}, {0, 150, 250}, {7, 8, 9}};
  TempDir dir;
  for (int depth : {8, 4, 2}) {
    SCOPED_TRACE(depth);
    const int w = 5, h = 3;
    std::vector<BYTE> indices(w * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) indices[y * w + x] = static_cast<BYTE>((x + 2 * y) % 3);
    const std::string path = dir.file("p.png");
    WritePalettePng(path, w, h, depth, palette, indices);
    Dib dib(L().IK5FileLoad(path.c_str()));
    ASSERT_TRUE(dib);
    const BITMAPINFOHEADER hd = Header(dib.get());
    EXPECT_EQ(hd.biBitCount, 8);
    EXPECT_EQ(hd.biWidth, w);
    EXPECT_EQ(hd.biHeight, h);
    // 1064 = 40 header bytes + 256 entries x 4. Each 5-pixel index row is padded to 8 bytes.
    ASSERT_EQ(GlobalSize(dib.get()), 1064u + 8u * h) << "index rows of 8 bytes from byte 1064";
    const BYTE* bytes = GlobalLock(dib.get());
    for (int i = 0; i < 256; ++i) {
      // Entries beyond the three in the file must be zero, not left-over memory.
      const png_color c = i < 3 ? palette[i] : png_color{0, 0, 0};
      EXPECT_EQ(bytes[40 + i * 4 + 0], c.blue) << i;
      EXPECT_EQ(bytes[40 + i * 4 + 1], c.green) << i;
      EXPECT_EQ(bytes[40 + i * 4 + 2], c.red) << i;
      EXPECT_EQ(bytes[40 + i * 4 + 3], 0) << i;
    }
    for (int r = 0; r < h; ++r)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(bytes[1064 + r * 8 + x], x < w ? indices[(h - 1 - r) * w + x] : 0)
            << "stored row " << r << " byte " << x;
  }
}

TEST(Ik5Load8Bit, EightBitBmpsOfEveryLayoutLoadWithTheirPalette) {
  struct Case {
    const char* name;
    bool topDown;
    std::uint32_t infoSize, clrUsed;
  };
  const std::vector<Rgb> palette = {{250, 0, 1}, {2, 240, 3}, {4, 5, 230}, {90, 91, 92}};
  TempDir dir;
  for (const Case c : {Case{"bottom-up, 256 entries", false, 40, 0}, Case{"top-down", true, 40, 0},
                       Case{"4 entries", false, 40, 4}, Case{"V5 header", false, 124, 4},
                       Case{"V4 header top-down", true, 108, 0}}) {
    SCOPED_TRACE(c.name);
    Bmp8 bmp;
    bmp.topDown = c.topDown;
    bmp.infoSize = c.infoSize;
    bmp.clrUsed = c.clrUsed;
    bmp.palette = palette;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) bmp.indices.push_back(static_cast<BYTE>((x * 3 + y) % 4));
    const std::string path = dir.file("p.bmp");
    WriteBytes(path, bmp.Bytes());
    Dib dib(L().IK5FileLoad(path.c_str()));
    ASSERT_TRUE(dib);
    ASSERT_EQ(Header(dib.get()).biBitCount, 8);
    ASSERT_EQ(Header(dib.get()).biHeight, 3);
    ASSERT_EQ(GlobalSize(dib.get()), 1064u + 8u * 3u);
    const BYTE* bytes = GlobalLock(dib.get());
    for (int i = 0; i < 256; ++i) {
      const Rgb e = i < 4 ? palette[i] : Rgb{0, 0, 0};
      EXPECT_EQ((Rgb{bytes[40 + i * 4 + 2], bytes[40 + i * 4 + 1], bytes[40 + i * 4]}), e) << i;
      EXPECT_EQ(bytes[40 + i * 4 + 3], 0) << "reserved byte of entry " << i;
    }
    for (int r = 0; r < 3; ++r)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(bytes[1064 + r * 8 + x], x < 5 ? (x * 3 + (2 - r)) % 4 : 0)
            << "stored row " << r << " byte " << x;
  }
}

TEST(Ik5Load8Bit, TopDownAndPaddedTwentyFourBitBmpsLoadBottomUp) {
  TempDir dir;
  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown);
    const int w = 5, h = 3;
    // Five pixels of 3 bytes make 15, rounded up to a 16-byte row.
    const std::uint32_t stride = 16;
    std::vector<BYTE> v = {'B', 'M'};
    Put32(v, 54 + stride * h);
    Put32(v, 0);
    Put32(v, 54);
    Put32(v, 40);
    Put32(v, w);
    Put32(v, static_cast<std::uint32_t>(topDown ? -h : h));
    Put16(v, 1);
    Put16(v, 24);
    for (int i = 0; i < 6; ++i) Put32(v, 0);
    for (int r = 0; r < h; ++r) {
      const int y = topDown ? r : h - 1 - r;
      for (int x = 0; x < w; ++x) {
        const Rgb c = Pattern(x, y);
        v.insert(v.end(), {BYTE(c.b), BYTE(c.g), BYTE(c.r)});
      }
      // One non-zero byte pads each 15-byte row out to 16.
      v.insert(v.end(), {0x11}) ;  // non-zero padding in the file
    }
    const std::string path = dir.file("t.bmp");
    WriteBytes(path, v);
    Dib dib(L().IK5FileLoad(path.c_str()));
    ExpectPatternExact(dib.get(), w, h);
  }
}

TEST(Ik5Load8Bit, GreyscaleJpegBecomesAn8BitDibWithAGreyPalette) {
  TempDir dir;
  const int w = 5, h = 3;
  std::vector<BYTE> grey;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) grey.push_back(static_cast<BYTE>(y == 0 && x == 0 ? 250 : 20 + 30 * x + 10 * y));
  const std::string path = dir.file("g.jpg");
  WriteJpegDirect(path, w, h, 1, JCS_GRAYSCALE, grey);
  Dib dib(L().IK5FileLoad(path.c_str()));
  ASSERT_TRUE(dib);
  ASSERT_EQ(Header(dib.get()).biBitCount, 8);
  ASSERT_EQ(GlobalSize(dib.get()), 1064u + 8u * h);
  const BYTE* bytes = GlobalLock(dib.get());
  for (int i = 0; i < 256; ++i) {
    // A greyscale file gets an identity grey palette, so each index is its own grey level.
    EXPECT_EQ(bytes[40 + i * 4 + 0], i);
    EXPECT_EQ(bytes[40 + i * 4 + 1], i);
    EXPECT_EQ(bytes[40 + i * 4 + 2], i);
    EXPECT_EQ(bytes[40 + i * 4 + 3], 0);
  }
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < 8; ++x) {
      if (x < w)
        EXPECT_NEAR(bytes[1064 + r * 8 + x], grey[(h - 1 - r) * w + x], 3) << r << "," << x;
      else
        EXPECT_EQ(bytes[1064 + r * 8 + x], 0);
    }
}

TEST(Ik5LoadOther, CmykJpegsAreConvertedToRgb) {
  // Adobe files store ink inverted (255 = no ink); files without the Adobe
  // marker store it plainly. Red = magenta + yellow; blue = cyan + magenta.
  struct Case {
    const char* name;
    bool adobe;
    std::vector<BYTE> red, blue;  // C, M, Y, K as stored
  };
  const Case cases[] = {
      {"adobe", true, {255, 0, 0, 255}, {0, 0, 255, 255}},
      {"plain", false, {0, 255, 255, 0}, {255, 255, 0, 0}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int w = 8, h = 8;
    std::vector<BYTE> cmyk;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Top half red, bottom half blue, each given as the four stored ink values of this case.
        const std::vector<BYTE>& px = y < h / 2 ? c.red : c.blue;
        cmyk.insert(cmyk.end(), px.begin(), px.end());
      }
    WriteJpegDirect(dir.file("c.jpg"), w, h, 4, JCS_CMYK, cmyk, 100, c.adobe);
    Dib dib(L().IK5FileLoad(dir.file("c.jpg").c_str()));
    ASSERT_TRUE(dib);
    ASSERT_EQ(Header(dib.get()).biBitCount, 24);
    // Rows 1 and 6 sit away from the seam between the halves, where JPEG blurs colours.
    const Rgb top = At(dib.get(), 2, 1), bottom = At(dib.get(), 2, 6);
    EXPECT_NEAR(top.r, 255, 4);
    EXPECT_NEAR(top.g, 0, 4);
    EXPECT_NEAR(top.b, 0, 4);
    EXPECT_NEAR(bottom.r, 0, 4);
    EXPECT_NEAR(bottom.g, 0, 4);
    EXPECT_NEAR(bottom.b, 255, 4);
  }
}

TEST(Ik5LoadOther, PngColourTypesBecome24Bits) {
  struct Case {
    const char* name;
    int depth, colorType;
    std::vector<BYTE> samples;  // one pixel
    Rgb want;
  };
  const Case cases[] = {
      {"grey 8", 8, PNG_COLOR_TYPE_GRAY, {77}, {77, 77, 77}},
      {"grey 16", 16, PNG_COLOR_TYPE_GRAY, {0x12, 0x34}, {0x12, 0x12, 0x12}},
      {"grey+alpha", 8, PNG_COLOR_TYPE_GRAY_ALPHA, {90, 0}, {90, 90, 90}},
      {"rgb 16", 16, PNG_COLOR_TYPE_RGB, {0xAB, 0xCD, 0x01, 0x02, 0x7F, 0xFF}, {0xAB, 0x01, 0x7F}},
      {"rgba", 8, PNG_COLOR_TYPE_RGB_ALPHA, {10, 20, 30, 0}, {10, 20, 30}},
      {"rgba 16", 16, PNG_COLOR_TYPE_RGB_ALPHA, {1, 0, 2, 0, 3, 0, 0, 0}, {1, 2, 3}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two rows: the top one holds the sample pixel, the bottom one is zero.
    std::vector<BYTE> samples = c.samples;
    // The second row is all zeros and must load as black. This checks that the rows are not
    // swapped.
    samples.resize(c.samples.size() * 2, 0);
    WritePng(dir.file("c.png"), 1, 2, c.depth, c.colorType, samples);
    Dib dib(L().IK5FileLoad(dir.file("c.png").c_str()));
    ASSERT_TRUE(dib);
    ASSERT_EQ(Header(dib.get()).biBitCount, 24);
    EXPECT_EQ(At(dib.get(), 0, 0), c.want);
    EXPECT_EQ(At(dib.get(), 0, 1), (Rgb{0, 0, 0}));
  }
}

TEST(Ik5LoadOther, TiffKindsAndOrientationsLoadAs24BitPictures) {
  auto rgb = [](int x, int y) {
    const Rgb c = Pattern(x, y);
    return std::vector<BYTE>{BYTE(c.r), BYTE(c.g), BYTE(c.b)};
  };
  auto grey = [](int x, int y) { return std::vector<BYTE>{BYTE(30 * x + 60 * y + 5)}; };
  auto greyWant = [](int x, int y) {
    const int v = 30 * x + 60 * y + 5;
    return Rgb{v, v, v};
  };
  // Associated (premultiplied) alpha: the stored colour is already flattened.
  auto rgba = [](int x, int y) {
    const Rgb c = Pattern(x, y);
    // Alpha is 255, so the premultiplied colour equals the plain colour and the expected value is
    // the pattern itself.
    return std::vector<BYTE>{BYTE(c.r), BYTE(c.g), BYTE(c.b), 255};
  };
  const TiffKind kinds[] = {
      {"rgb top-left", 3, PHOTOMETRIC_RGB, COMPRESSION_NONE, ORIENTATION_TOPLEFT, rgb, Pattern},
      {"rgb bottom-left", 3, PHOTOMETRIC_RGB, COMPRESSION_NONE, ORIENTATION_BOTLEFT, rgb, Pattern},
      {"rgb lzw", 3, PHOTOMETRIC_RGB, COMPRESSION_LZW, ORIENTATION_TOPLEFT, rgb, Pattern},
      {"rgb deflate", 3, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE, ORIENTATION_TOPLEFT, rgb, Pattern},
      {"rgba", 4, PHOTOMETRIC_RGB, COMPRESSION_PACKBITS, ORIENTATION_TOPLEFT, rgba, Pattern},
      {"grey", 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, ORIENTATION_TOPLEFT, grey, greyWant},
      // Through the RGBA reader, band by band (two rows a strip), from either end.
      {"rgba bottom-left", 4, PHOTOMETRIC_RGB, COMPRESSION_LZW, ORIENTATION_BOTLEFT, rgba, Pattern},
      {"grey white is zero", 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_NONE, ORIENTATION_TOPLEFT, grey,
       [](int x, int y) {
         // For min-is-white, a stored value v means grey 255 - v.
         const int v = 255 - (30 * x + 60 * y + 5);
         return Rgb{v, v, v};
       }},
      {"grey bottom-left deflate", 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_ADOBE_DEFLATE,
       ORIENTATION_BOTLEFT, grey, greyWant},
  };
  TempDir dir;
  for (const TiffKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    WriteTiff(dir.file("k.tif"), 5, 3, kind);
    Dib dib(L().IK5FileLoad(dir.file("k.tif").c_str()));
    ASSERT_TRUE(dib);
    ASSERT_EQ(Header(dib.get()).biBitCount, 24);
    ASSERT_EQ(Header(dib.get()).biWidth, 5);
    ASSERT_EQ(Header(dib.get()).biHeight, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(At(dib.get(), x, y), kind.want(x, y)) << x << "," << y;
  }
}

TEST(Ik5LoadOther, FormatIsToldByContentNotByName) {
  TempDir dir;
  Dib source(MakePattern(5, 3));
  // The extensions name the wrong format, so each load has to succeed by reading the signature.
  ASSERT_NE(L().IK5PngFileSave(dir.file("really-a-png.jpg").c_str(), source.get(), 0), 0);
  ASSERT_NE(L().IK5BmpFileSave(dir.file("really-a-bmp.tif").c_str(), source.get()), 0);
  Dib a(L().IK5FileLoad(dir.file("really-a-png.jpg").c_str()));
  ExpectPatternExact(a.get(), 5, 3);
  Dib b(L().IK5FileLoad(dir.file("really-a-bmp.tif").c_str()));
  ExpectPatternExact(b.get(), 5, 3);
}

// --------------------------------------------------------------- bad files

TEST(Ik5BadFiles, BrokenHostileAndForeignFilesFailCleanly) {
  TempDir dir;
  // Genuine files to cut short.
  Dib noise(MakeNoise(64, 48));
  ASSERT_NE(L().IK5JpegFileSave(dir.file("full.jpg").c_str(), noise.get(), 0, 100), 0);
  ASSERT_NE(L().IK5JpegFileSave(dir.file("fullp.jpg").c_str(), noise.get(), 1, 90), 0);
  ASSERT_NE(L().IK5PngFileSave(dir.file("full.png").c_str(), noise.get(), 0), 0);
  ASSERT_NE(L().IK5TiffFileSave(dir.file("full.tif").c_str(), noise.get(), kIk5TiffNone), 0);
  ASSERT_NE(L().IK5BmpFileSave(dir.file("full.bmp").c_str(), noise.get()), 0);
  auto half = [&](const std::string& name) {
    std::vector<BYTE> f = ReadBytes(dir.file(name));
    f.resize(f.size() / 2);
    return f;
  };
  auto withoutLast = [&](const std::string& name, std::size_t n) {
    std::vector<BYTE> f = ReadBytes(dir.file(name));
    f.resize(f.size() - n);
    return f;
  };
  // A JPEG whose frame header claims a huge size: patch the SOF0 dimensions.
  std::vector<BYTE> hugeJpeg = ReadBytes(dir.file("full.jpg"));
  // Looks for the SOF0 marker. After the marker come a 2-byte length and 1 byte of precision, so
  // the height sits at i + 5 and i + 6 and the width at i + 7 and i + 8, both big-endian.
  for (std::size_t i = 2; i + 8 < hugeJpeg.size(); ++i)
    if (hugeJpeg[i] == 0xFF && hugeJpeg[i + 1] == 0xC0) {
      hugeJpeg[i + 5] = 0xFF;  // height 65500
      hugeJpeg[i + 6] = 0xDC;
      hugeJpeg[i + 7] = 0xFF;  // width 65500
      hugeJpeg[i + 8] = 0xDC;
      break;
    }
  std::vector<BYTE> corruptPng = ReadBytes(dir.file("full.png"));
  // Flipping one byte in the middle of the file breaks the checksum of the data around it.
  corruptPng[corruptPng.size() / 2] ^= 0xFF;  // IDAT checksum no longer matches

  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}},
      {"jpeg magic only", {0xFF, 0xD8, 0xFF}},
      {"jpeg magic then junk", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0x12, 0x34, 0x56}},
      {"jpeg cut in half", half("full.jpg")},
      {"progressive jpeg cut in half", half("fullp.jpg")},
      {"jpeg without its last 100 bytes", withoutLast("full.jpg", 100)},
      {"jpeg claiming 65500x65500", hugeJpeg},
      {"png signature only", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}},
      {"png cut in half", half("full.png")},
      {"png with a corrupt IDAT", corruptPng},
      {"png claiming 100000x100000", PngClaiming(100000, 100000)},
      {"png claiming 70000x1", PngClaiming(70000, 1)},
      {"png claiming 60000x60000", PngClaiming(60000, 60000)},
      {"png claiming 0x5", PngClaiming(0, 5)},
      {"tiff header only", {'I', 'I', 42, 0, 8, 0, 0, 0}},
      {"tiff cut in half", half("full.tif")},
      {"tiff claiming 100000x100000", TiffClaiming(100000, 100000)},
      {"tiff claiming 60000x60000", TiffClaiming(60000, 60000)},
      {"bmp magic only", {'B', 'M'}},
      {"bmp cut short", withoutLast("full.bmp", 10)},
      {"bmp claiming 100000x100000", BmpClaiming(100000, 100000)},
      {"bmp claiming 60000x60000", BmpClaiming(60000, 60000)},
      {"bmp claiming width 0", BmpClaiming(0, 4)},
      {"bmp claiming height 0", BmpClaiming(4, 0)},
      {"bmp claiming negative width", BmpClaiming(-4, 4)},
      {"bmp claiming height INT_MIN", BmpClaiming(4, INT32_MIN)},
      {"bmp of 16 bits", BmpClaiming(2, 2, 16)},
      {"bmp of 32 bits", BmpClaiming(2, 2, 32)},
  };
  // Header variants of a good 8-bit BMP.
  auto bmp8 = [] {
    Bmp8 b;
    b.palette = {{1, 2, 3}};
    b.indices.assign(15, 0);
    return b;
  };
  {
    Bmp8 b = bmp8();
    b.compression = 1;  // RLE8
    cases.push_back({"bmp RLE8", b.Bytes()});
    b = bmp8();
    b.clrUsed = 300;
    cases.push_back({"bmp with 300 palette entries", b.Bytes()});
    b = bmp8();
    // A 12-byte header is built by cutting the 40-byte one, as Bmp8::Bytes does for any infoSize
    // below 40.
    b.infoSize = 12;  // an OS/2 core header is not read
    cases.push_back({"bmp core header", b.Bytes()});
    b = bmp8();
    std::vector<BYTE> bytes = b.Bytes();
    // bfOffBits is at bytes 10 to 13. Setting its low two bytes points the pixel data past the end
    // of the file.
    bytes[10] = 0xFF;  // bfOffBits far past the end
    bytes[11] = 0xFF;
    cases.push_back({"bmp pixel data past the end", bytes});
    bytes = b.Bytes();
    // biPlanes sits at 14 + 12 = 26 and must be 1.
    bytes[26] = 2;  // biPlanes
    cases.push_back({"bmp with two planes", bytes});
  }

  // The crafted headers are sound apart from their size: small ones load.
  {
    // The crafted TIFF and BMP load when the size is small, so the failures below come from the
    // sizes claimed and not from a broken header.
    WriteBytes(dir.file("small.tif"), TiffClaiming(4, 4));
    Dib tif(L().IK5FileLoad(dir.file("small.tif").c_str()));
    ASSERT_TRUE(tif);
    EXPECT_EQ(At(tif.get(), 3, 3), (Rgb{0x40, 0x40, 0x40}));
    WriteBytes(dir.file("small.bmp"), BmpClaiming(2, 2));
    Dib bmp(L().IK5FileLoad(dir.file("small.bmp").c_str()));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(At(bmp.get(), 1, 1), (Rgb{0x55, 0x55, 0x55}));
  }

  // The leak count starts after the sanity loads above, whose Dib wrappers are still alive.
  const std::size_t live = Ik5LiveDibCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("bad.img");
    WriteBytes(path, c.bytes);
    HGLOBAL dib = L().IK5FileLoad(path.c_str());
    EXPECT_EQ(dib, nullptr);
    // An image that loads by mistake is freed, so the live count at the end still reflects only
    // leaks.
    if (dib) L().IK5FreeMemory(dib);
  }
  EXPECT_EQ(L().IK5FileLoad(dir.file("missing.png").c_str()), nullptr);
  EXPECT_EQ(L().IK5FileLoad(dir.path().c_str()), nullptr) << "a folder";
  EXPECT_EQ(L().IK5FileLoad(""), nullptr);
  EXPECT_EQ(L().IK5FileLoad(nullptr), nullptr);
  // Opening a FIFO for reading with no writer would block, so this shows that the loader does not
  // wait on it.
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
  EXPECT_EQ(L().IK5FileLoad(dir.file("pipe").c_str()), nullptr) << "a pipe, without blocking";
  EXPECT_EQ(Ik5LiveDibCount(), live);
}

// ---------------------------------------------------------- failed saves

struct SaverCase {
  const char* name;
  std::function<int(const char*, HGLOBAL)> save;
};

// One save per format, with the options fixed, so that the failure tests cover every saver in the
// same way.
std::vector<SaverCase> AllSavers() {
  return {
      {"jpeg", [](const char* p, HGLOBAL d) { return L().IK5JpegFileSave(p, d, 0, 90); }},
      {"jpeg progressive", [](const char* p, HGLOBAL d) { return L().IK5JpegFileSave(p, d, 1, 90); }},
      {"bmp", [](const char* p, HGLOBAL d) { return L().IK5BmpFileSave(p, d); }},
      {"png", [](const char* p, HGLOBAL d) { return L().IK5PngFileSave(p, d, 1); }},
      {"tiff", [](const char* p, HGLOBAL d) { return L().IK5TiffFileSave(p, d, kIk5TiffPackBits); }},
  };
}

TEST(Ik5FailedSaves, InvalidHandlesAndPathsReturnZeroAndWriteNothing) {
  TempDir dir;
  Dib good(MakePattern(5, 3));
  // An 8-bit picture is not accepted by a saver.
  const std::vector<png_color> palette = {{1, 2, 3}};
  // A palette PNG is the way to get an 8-bit DIB. The file is then deleted so that the folder
  // starts empty.
  WritePalettePng(dir.file("p8.png"), 2, 2, 8, palette, {0, 0, 0, 0});
  Dib eight(L().IK5FileLoad(dir.file("p8.png").c_str()));
  ASSERT_TRUE(eight);
  fs::remove(dir.file("p8.png"));
  // A handle that has already been freed, passed to the savers as a stale value.
  HGLOBAL released = L().IK5CreateImage(2, 2, 24, 0, 0, 0);
  L().IK5FreeMemory(released);
  int notADib = 0;
  // Counts bad releases, to show that a rejected handle is not freed by a saver.
  const std::size_t bad = Ik5BadReleaseCount();

  for (const SaverCase& s : AllSavers()) {
    SCOPED_TRACE(s.name);
    const std::string out = dir.file("out");
    EXPECT_EQ(s.save(out.c_str(), nullptr), 0) << "null handle";
    EXPECT_EQ(s.save(out.c_str(), released), 0) << "released handle";
    EXPECT_EQ(s.save(out.c_str(), reinterpret_cast<HGLOBAL>(&notADib)), 0) << "foreign pointer";
    EXPECT_EQ(s.save(out.c_str(), eight.get()), 0) << "8-bit DIB";
    EXPECT_EQ(s.save(nullptr, good.get()), 0) << "null path";
    EXPECT_EQ(s.save("", good.get()), 0) << "empty path";
    // Checked after every saver, so no rejected call may leave even an empty file.
    EXPECT_TRUE(FolderEntries(dir.path()).empty());
  }
  EXPECT_EQ(Ik5BadReleaseCount(), bad) << "savers release nothing";
}

TEST(Ik5FailedSaves, UnreachableOrUnwritableTargetsReturnZeroAndLeaveNoFile) {
  TempDir dir;
  Dib good(MakePattern(5, 3));
  WriteBytes(dir.file("plain-file"), {'x'});
  fs::create_directory(dir.file("a-folder"));
  fs::create_directory(dir.file("locked"));
  ::chmod(dir.file("locked").c_str(), 0500);
  const bool lockHolds = ::geteuid() != 0;  // the superuser writes anywhere

  for (const SaverCase& s : AllSavers()) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.save(dir.file("no-such-folder/out").c_str(), good.get()), 0);
    EXPECT_EQ(s.save(dir.file("plain-file/out").c_str(), good.get()), 0);
    EXPECT_EQ(s.save(dir.file("a-folder").c_str(), good.get()), 0) << "target is a folder";
    // A trailing slash names the folder again, so the save must not create a file inside it.
    EXPECT_EQ(s.save((dir.file("a-folder") + "/").c_str(), good.get()), 0);
    if (lockHolds) {
      EXPECT_EQ(s.save(dir.file("locked/out").c_str(), good.get()), 0);
    }
    std::vector<std::string> names = FolderEntries(dir.path());
    std::sort(names.begin(), names.end());
    // Only the folder's own three entries may remain, with no output file or temporary file left
    // by a failed save.
    EXPECT_EQ(names, (std::vector<std::string>{"a-folder", "locked", "plain-file"}));
    EXPECT_TRUE(FolderEntries(dir.file("a-folder")).empty());
    EXPECT_TRUE(FolderEntries(dir.file("locked")).empty());
  }
  ::chmod(dir.file("locked").c_str(), 0700);
}

TEST(Ik5FailedSaves, AWriteThatFailsHalfWayKeepsThePreviousFile) {
  TempDir dir;
  Dib big(MakeNoise(128, 128));  // every format needs well over 4 KiB for it
  const std::string target = dir.file("keep.img");
  const std::vector<BYTE> previous = {'o', 'l', 'd'};

  // Files may grow to 4 KiB only: writes past that fail (EFBIG) part way.
  struct sigaction ignore {}, old {};
  // With SIGXFSZ ignored, going past the file-size limit makes the write fail with EFBIG instead
  // of killing the test process.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &old);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered, so the saved limits can be put back afterwards.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  for (const SaverCase& s : AllSavers()) {
    SCOPED_TRACE(s.name);
    WriteBytes(target, previous);
    EXPECT_EQ(s.save(target.c_str(), big.get()), 0);
    // A save that fails part way must leave the old bytes in place, with no partial file and no
    // temporary file next to it.
    EXPECT_EQ(ReadBytes(target), previous);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"keep.img"});
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &old, nullptr);

  // Without the limit the same saves replace the file.
  for (const SaverCase& s : AllSavers()) {
    SCOPED_TRACE(s.name);
    WriteBytes(target, previous);
    EXPECT_NE(s.save(target.c_str(), big.get()), 0);
    // A full file is well over 4096 bytes, which shows the size limit was what made the earlier
    // saves fail.
    EXPECT_GT(fs::file_size(target), 4096u);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"keep.img"});
  }
}

TEST(Ik5FailedSaves, ASavedFileReplacesALinkNotItsTarget) {
  TempDir dir;
  Dib good(MakePattern(5, 3));
  WriteBytes(dir.file("victim"), {'v'});
  // out.png is a symbolic link to another file, so the save's rename must act on the link itself.
  fs::create_symlink(dir.file("victim"), dir.file("out.png"));
  ASSERT_NE(L().IK5PngFileSave(dir.file("out.png").c_str(), good.get(), 0), 0);
  EXPECT_EQ(ReadBytes(dir.file("victim")), std::vector<BYTE>{'v'});
  // The link is replaced by a regular file holding the PNG, while the file it pointed to keeps its
  // single byte.
  EXPECT_FALSE(fs::is_symlink(dir.file("out.png")));
  Dib loaded(L().IK5FileLoad(dir.file("out.png").c_str()));
  ExpectPatternExact(loaded.get(), 5, 3);
}
