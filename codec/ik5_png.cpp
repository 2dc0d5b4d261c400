// PNG through libpng. Errors longjmp back to the frame that called setjmp,
// which only holds plain values; what must be released lives in the caller.
//
// Decoded forms: a palette picture of up to 8 bits becomes an 8-bit DIB with
// its palette padded to 256 entries (indices past the file's palette show
// black); every other picture becomes 24 bits: grey is spread to three
// channels, 16-bit samples keep their high byte, and alpha (an alpha channel
// or a tRNS chunk) is dropped, leaving the stored colour.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <png.h>

#include "codec/ik5_internal.h"

namespace ik5 {
namespace {

[[noreturn]] void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

struct PngLoad {
  png_structp png = nullptr;
  png_infop info = nullptr;
  Ik5Dib* dib = nullptr;
  png_bytep* rows = nullptr;
};

bool DecodePng(PngLoad& s, FILE* file, ImageSize* probe) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_init_io(s.png, file);
  png_set_user_limits(s.png, static_cast<png_uint_32>(kMaxDimension),
                      static_cast<png_uint_32>(kMaxDimension));
  // No chunk may make the decoder hoard memory. The ancillary chunks (text,
  // profiles, suggested palettes, calibrations) are never read here, so they
  // are skipped unread rather than allocated at the length they claim: a
  // skipped chunk costs at most the bytes the file really holds. What is left
  // (the header, the palette, tRNS, the image data) has fixed or checked sizes.
  png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_chunk_malloc_max(s.png, 8u << 20);
  png_read_info(s.png, s.info);

  png_uint_32 width = 0, height = 0;
  int depth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(s.png, s.info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
  const bool indexed = colorType == PNG_COLOR_TYPE_PALETTE;
  const int bits = indexed ? 8 : 24;
  if (!SizeAcceptable(width, height, bits)) return false;
  if (probe) {
    *probe = {width, height};
    return false;
  }

  if (indexed) {
    if (depth < 8) png_set_packing(s.png);  // one index per byte
  } else {
    if (depth == 16) png_set_strip_16(s.png);
    if (depth < 8) png_set_expand_gray_1_2_4_to_8(s.png);
    if (colorType & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(s.png);
    if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(s.png);
    png_set_bgr(s.png);
  }
  png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);
  const png_size_t rowBytes = png_get_rowbytes(s.png, s.info);
  if (rowBytes != static_cast<png_size_t>(width) * (indexed ? 1 : 3)) return false;

  s.dib = NewDib(width, height, bits);
  if (!s.dib) return false;
  if (indexed) {
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_PLTE(s.png, s.info, &palette, &count) != PNG_INFO_PLTE) return false;
    BYTE* out = DibPalette(s.dib);
    for (int i = 0; i < count && i < 256; ++i) {
      out[i * 4 + 0] = palette[i].blue;
      out[i * 4 + 1] = palette[i].green;
      out[i * 4 + 2] = palette[i].red;
    }
  }
  s.rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  if (!s.rows) return false;
  for (png_uint_32 y = 0; y < height; ++y) s.rows[y] = DibRow(s.dib, height - 1 - y);
  png_read_image(s.png, s.rows);
  png_read_end(s.png, nullptr);
  return true;
}

struct PngSave {
  png_structp png = nullptr;
  png_infop info = nullptr;
};

bool EncodePng(PngSave& s, const DibView& view, FILE* out, bool interlace) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_init_io(s.png, out);
  png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(view.width),
               static_cast<png_uint_32>(view.height), 8, PNG_COLOR_TYPE_RGB,
               interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(s.png, s.info);
  png_set_bgr(s.png);
  const int passes = png_set_interlace_handling(s.png);
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < view.height; ++y) png_write_row(s.png, view.TopRow(y));
  png_write_end(s.png, nullptr);
  return true;
}

}  // namespace

Ik5Dib* LoadPng(FILE* file, ImageSize* probe) {
  PngLoad s;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!s.png) return nullptr;
  s.info = png_create_info_struct(s.png);
  const bool ok = s.info && DecodePng(s, file, probe);
  png_destroy_read_struct(&s.png, s.info ? &s.info : nullptr, nullptr);
  std::free(s.rows);
  if (!ok) {
    DeleteDib(s.dib);
    return nullptr;
  }
  return s.dib;
}

bool SavePng(const DibView& view, FILE* out, bool interlace) {
  PngSave s;
  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!s.png) return false;
  s.info = png_create_info_struct(s.png);
  const bool ok = s.info && EncodePng(s, view, out, interlace);
  png_destroy_write_struct(&s.png, s.info ? &s.info : nullptr);
  return ok;
}

}  // namespace ik5
