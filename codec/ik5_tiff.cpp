// TIFF through libtiff. Every handle gets error and warning handlers that
// only count, so nothing is printed and any error fails the operation.
//
// A load holds the DIB and a bounded working buffer, never a second copy of
// the picture. The plain kinds (8-bit contiguous RGB or grey in strips, top-
// or bottom-first) are read one row at a time straight into the DIB; every
// other kind goes through libtiff's RGBA reader, which understands every
// photometric kind it supports and the file's orientation tag, one band of
// strips or tiles at a time. The RGBA reader is asked for a bottom-left
// origin, the DIB's own row order. Alpha is dropped (the reader
// premultiplies unassociated alpha, so a transparent pixel comes out black).
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include <tiffio.h>

#include "codec/ik5_internal.h"

namespace ik5 {
namespace {

struct TiffErrors {
  int errors = 0;
};

int CountError(TIFF*, void* user, const char*, const char*, va_list) {
  if (user) ++static_cast<TiffErrors*>(user)->errors;
  return 1;  // handled: the global handler (stderr) is not called
}
int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

void SilenceGlobalHandlers() {
  // Messages raised before a handle exists would otherwise go to stderr.
  static std::once_flag once;
  std::call_once(once, [] {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
  });
}

// Opens a TIFF on its own duplicate of `fd` (TIFFClose closes that copy).
TIFF* OpenTiff(int fd, const char* path, const char* mode, TiffErrors& errors) {
  SilenceGlobalHandlers();
  const int copy = ::dup(fd);
  if (copy < 0) return nullptr;
  // The copy shares the file offset, which buffered reading may have moved.
  if (::lseek(copy, 0, SEEK_SET) != 0) {
    ::close(copy);
    return nullptr;
  }
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) {
    ::close(copy);
    return nullptr;
  }
  TIFFOpenOptionsSetErrorHandlerExtR(options, CountError, &errors);
  TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreWarning, nullptr);
  // No single allocation inside libtiff beyond what the largest accepted
  // picture needs.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxPixelBytes));
  TIFF* tif = TIFFFdOpenExt(copy, path, mode, options);
  TIFFOpenOptionsFree(options);
  if (!tif) ::close(copy);
  return tif;
}

// The RGBA reader's band is one strip or one row of tiles, so that each is
// decoded once; a band's raster (4 bytes a pixel) is held to this size, and
// a taller strip is then read in parts, decoded again from its start for each.
constexpr std::uint64_t kMaxBandBytes = std::uint64_t{64} << 20;

// The plain kinds read row by row: 8-bit contiguous samples in strips, RGB
// without extra samples or one grey sample, first row at the top or bottom.
bool ReadsByRows(TIFF* tif) {
  std::uint16_t bits = 0, samples = 0, photometric = 0, planar = 0, orientation = 0;
  if (TIFFIsTiled(tif) || TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits) != 1 ||
      TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples) != 1 ||
      TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) != 1 ||
      TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar) != 1 ||
      TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation) != 1)
    return false;
  const bool grey = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
  return bits == 8 && planar == PLANARCONFIG_CONTIG &&
         ((photometric == PHOTOMETRIC_RGB && samples == 3) || (grey && samples == 1)) &&
         (orientation == ORIENTATION_TOPLEFT || orientation == ORIENTATION_BOTLEFT);
}

bool ReadRows(TIFF* tif, Ik5Dib* dib, std::uint32_t width, std::uint32_t height) {
  std::uint16_t samples = 0, photometric = 0, orientation = 0;
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
  const tmsize_t lineBytes = TIFFScanlineSize(tif);
  if (lineBytes < static_cast<tmsize_t>(width) * samples) return false;
  std::vector<BYTE> line(static_cast<std::size_t>(lineBytes));
  const bool invert = photometric == PHOTOMETRIC_MINISWHITE;
  for (std::uint32_t row = 0; row < height; ++row) {
    if (TIFFReadScanline(tif, line.data(), row, 0) != 1) return false;
    // File row 0 is the top of the picture, or its bottom when stored bottom-first.
    BYTE* out = DibRow(dib, orientation == ORIENTATION_BOTLEFT ? row : height - 1 - row);
    const BYTE* in = line.data();
    for (std::uint32_t x = 0; x < width; ++x, out += 3) {
      if (samples == 3) {
        out[0] = in[3 * x + 2];
        out[1] = in[3 * x + 1];
        out[2] = in[3 * x + 0];
      } else {
        out[0] = out[1] = out[2] = static_cast<BYTE>(invert ? 255 - in[x] : in[x]);
      }
    }
  }
  return true;
}

// The RGBA reader, one band of file rows at a time. Each band comes back with
// the reader's flips applied inside it; where the file's rows run from the
// top, the band's rows land in the DIB from the bottom of the picture up.
bool ReadRgbaBands(TIFF* tif, Ik5Dib* dib, std::uint32_t width, std::uint32_t height) {
  char message[1024] = {};
  TIFFRGBAImage img;
  if (TIFFRGBAImageBegin(&img, tif, 0, message) != 1) return false;
  img.req_orientation = ORIENTATION_BOTLEFT;
  std::uint32_t band = 0;
  if (TIFFIsTiled(tif))
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &band);
  else
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &band);
  const std::uint64_t mostRows = std::max<std::uint64_t>(1, kMaxBandBytes / (std::uint64_t{width} * 4));
  if (band == 0 || band > mostRows) band = static_cast<std::uint32_t>(std::min<std::uint64_t>(mostRows, height));
  // The orientations the reader flips vertically to reach a bottom-left origin.
  const bool topFirst = img.orientation == ORIENTATION_TOPLEFT ||
                        img.orientation == ORIENTATION_TOPRIGHT ||
                        img.orientation == ORIENTATION_LEFTTOP ||
                        img.orientation == ORIENTATION_RIGHTTOP;
  std::vector<std::uint32_t> raster;
  bool ok = img.width == width && img.height == height;
  if (ok) raster.resize(static_cast<std::size_t>(width) * std::min(band, height));
  for (std::uint32_t top = 0; ok && top < height; top += band) {
    const std::uint32_t rows = std::min(band, height - top);
    img.row_offset = static_cast<int>(top);
    img.col_offset = 0;
    ok = TIFFRGBAImageGet(&img, raster.data(), width, rows) == 1;
    for (std::uint32_t i = 0; ok && i < rows; ++i) {
      // Raster row i is file row top + rows - 1 - i when flipped, else top + i.
      const std::uint32_t dibRow = topFirst ? height - top - rows + i : top + i;
      const std::uint32_t* in = raster.data() + static_cast<std::size_t>(i) * width;
      BYTE* out = DibRow(dib, dibRow);
      for (std::uint32_t x = 0; x < width; ++x, ++in, out += 3) {
        out[0] = static_cast<BYTE>(TIFFGetB(*in));
        out[1] = static_cast<BYTE>(TIFFGetG(*in));
        out[2] = static_cast<BYTE>(TIFFGetR(*in));
      }
    }
  }
  TIFFRGBAImageEnd(&img);
  return ok;
}

}  // namespace

Ik5Dib* LoadTiff(FILE* file, const char* path, ImageSize* probe) {
  TiffErrors errors;
  // "m": read, never memory-map (a file shrinking under a mapping would fault).
  TIFF* tif = OpenTiff(::fileno(file), path, "rm", errors);
  if (!tif) return nullptr;
  Ik5Dib* dib = nullptr;
  bool ok = false;
  std::uint32_t width = 0, height = 0;
  char message[1024] = {};
  if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) == 1 &&
      TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) == 1 && SizeAcceptable(width, height, 24) &&
      TIFFRGBAImageOK(tif, message)) {
    if (probe) *probe = {width, height};
    dib = probe ? nullptr : NewDib(width, height, 24);
    try {
      ok = dib && (ReadsByRows(tif) ? ReadRows(tif, dib, width, height)
                                    : ReadRgbaBands(tif, dib, width, height)) &&
           errors.errors == 0;
    } catch (const std::bad_alloc&) {
      ok = false;  // a working buffer did not fit
    }
  }
  TIFFClose(tif);
  if (!ok) {
    DeleteDib(dib);
    return nullptr;
  }
  return dib;
}

bool SaveTiff(const DibView& view, int fd, const char* path, int compressionTag) {
  std::vector<BYTE> row(static_cast<std::size_t>(view.width) * 3);
  TiffErrors errors;
  TIFF* tif = OpenTiff(fd, path, "w", errors);
  if (!tif) return false;
  bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(view.width)) == 1 &&
            TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(view.height)) == 1 &&
            TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8) == 1 &&
            TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3) == 1 &&
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) == 1 &&
            TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) == 1 &&
            TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) == 1 &&
            TIFFSetField(tif, TIFFTAG_COMPRESSION, compressionTag) == 1 &&
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0)) == 1;
  if (ok) {
    // TIFF rows run top-down in red, green, blue order.
    for (int y = 0; ok && y < view.height; ++y) {
      const BYTE* in = view.TopRow(y);
      for (int x = 0; x < view.width; ++x) {
        row[x * 3 + 0] = in[x * 3 + 2];
        row[x * 3 + 1] = in[x * 3 + 1];
        row[x * 3 + 2] = in[x * 3 + 0];
      }
      ok = TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0) == 1;
    }
  }
  ok = ok && TIFFFlush(tif) == 1;
  TIFFClose(tif);
  return ok && errors.errors == 0;
}

}  // namespace ik5
