// TIFF through libtiff. Every handle gets error and warning handlers that
// only count, so nothing is printed and any error fails the operation.
//
// Reading goes through libtiff's RGBA reader, which understands every
// photometric kind it supports and the file's orientation tag; it is asked for
// a bottom-left origin, which is exactly the DIB's bottom-up row order. Alpha
// is dropped (the reader premultiplies unassociated alpha, so a transparent
// pixel comes out black).
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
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

}  // namespace

Ik5Dib* LoadTiff(FILE* file, const char* path) {
  TiffErrors errors;
  // "m": read, never memory-map (a file shrinking under a mapping would fault).
  TIFF* tif = OpenTiff(::fileno(file), path, "rm", errors);
  if (!tif) return nullptr;
  Ik5Dib* dib = nullptr;
  std::uint32_t* raster = nullptr;
  bool ok = false;
  std::uint32_t width = 0, height = 0;
  char message[1024] = {};
  if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) == 1 &&
      TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) == 1 && SizeAcceptable(width, height, 24) &&
      TIFFRGBAImageOK(tif, message)) {
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    raster = static_cast<std::uint32_t*>(std::calloc(pixels, sizeof(std::uint32_t)));
    dib = raster ? NewDib(width, height, 24) : nullptr;
    if (dib && TIFFReadRGBAImageOriented(tif, width, height, raster, ORIENTATION_BOTLEFT, 1) == 1 &&
        errors.errors == 0) {
      const std::uint32_t* in = raster;
      for (std::uint32_t row = 0; row < height; ++row) {
        BYTE* out = DibRow(dib, row);
        for (std::uint32_t x = 0; x < width; ++x, ++in, out += 3) {
          out[0] = static_cast<BYTE>(TIFFGetB(*in));
          out[1] = static_cast<BYTE>(TIFFGetG(*in));
          out[2] = static_cast<BYTE>(TIFFGetR(*in));
        }
      }
      ok = true;
    }
  }
  std::free(raster);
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
