// JPEG through libjpeg(-turbo). Library errors end in a longjmp back to the
// decode or encode function, which then reports failure; the C++ objects that
// need cleaning up live in the caller's frame, never in the frame that calls
// setjmp.
// Our headers come first: libjpeg defines TRUE and FALSE as macros.
#include "codec/ik5_internal.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

namespace ik5 {
namespace {

// Progressive files are decoded scan by scan; a file with thousands of tiny
// scans would keep the decoder busy for minutes, so the count is capped.
constexpr int kMaxScans = 1000;
constexpr std::uint64_t kMaxJpegWorkingBytes = kMaxPixelBytes / 2;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings that mean picture data was lost (the file ends early, entropy
// data is corrupt) fail the load; harmless ones (stray bytes between
// markers, unknown JFIF versions) are ignored. Nothing is printed.
void EmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  cinfo->err->num_warnings++;
  switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
      ErrorExit(cinfo);
    default:
      break;
  }
}

void OutputMessage(j_common_ptr) {}

void InstallErrorManager(ErrorManager& err) {
  jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.emit_message = EmitMessage;
  err.pub.output_message = OutputMessage;
}

void LimitScans(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) ErrorExit(cinfo);
}

struct JpegLoad {
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  jpeg_progress_mgr progress{};
  // Where the rows go: the caller's plane when `into` is given, else a new DIB.
  const RowsFor* into = nullptr;
  bool notThisWay = false;  // `into` was given but the picture is not 24-bit
  Ik5Dib* dib = nullptr;
  BYTE* rows = nullptr;  // stored row 0
  std::size_t stride = 0;
  JSAMPLE* cmykRow = nullptr;
};

// Stored row `row` (0 = the bottom row) of the target.
BYTE* TargetRow(const JpegLoad& s, JDIMENSION row) { return s.rows + s.stride * static_cast<std::size_t>(row); }

// Allocates (or asks the caller for) the rows of a picture of this size and
// depth; false when refused.
bool MakeTarget(JpegLoad& s, JDIMENSION width, JDIMENSION height, int bits) {
  s.stride = static_cast<std::size_t>(RowBytes(width, bits));
  if (!s.into) {
    s.dib = NewDib(width, height, bits);
    if (!s.dib) return false;
    s.rows = DibRow(s.dib, 0);
    return true;
  }
  s.rows = (*s.into)(static_cast<int>(width), static_cast<int>(height));
  if (!s.rows) return false;
  // The caller's memory may hold an earlier picture: the padding is ours to clear.
  const std::size_t used = static_cast<std::size_t>(width) * 3;
  if (used < s.stride) {
    for (JDIMENSION r = 0; r < height; ++r) std::memset(TargetRow(s, r) + used, 0, s.stride - used);
  }
  return true;
}

BYTE Scale255(unsigned a, unsigned b) { return static_cast<BYTE>((a * b + 127) / 255); }

bool DecodeJpeg(JpegLoad& s, FILE* file, ImageSize* probe) {
  if (setjmp(s.err.jump)) return false;
  jpeg_create_decompress(&s.cinfo);
  // A progressive file keeps every coefficient of the picture until its last
  // scan; past this much working memory the decoder fails instead of
  // holding a second picture larger than the largest DIB could be.
  s.cinfo.mem->max_memory_to_use = static_cast<long>(kMaxJpegWorkingBytes);
  s.progress.progress_monitor = LimitScans;
  s.cinfo.progress = &s.progress;
  jpeg_stdio_src(&s.cinfo, file);
  jpeg_read_header(&s.cinfo, TRUE);
  if (!SizeAcceptable(s.cinfo.image_width, s.cinfo.image_height, 24)) return false;
  if (probe) {
    *probe = {s.cinfo.image_width, s.cinfo.image_height};
    return false;
  }

  int bits = 24;
  bool cmyk = false;
  switch (s.cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
      if (s.into) {
        s.notThisWay = true;  // a grey picture becomes an 8-bit DIB with its palette
        return false;
      }
      s.cinfo.out_color_space = JCS_GRAYSCALE;
      bits = 8;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      // libjpeg gives CMYK (YCCK converted); the RGB step is ours.
      s.cinfo.out_color_space = JCS_CMYK;
      cmyk = true;
      break;
    default:
      if (s.cinfo.num_components != 3) return false;
      s.cinfo.out_color_space = JCS_EXT_BGR;  // DIB byte order straight from the decoder
      break;
  }
  jpeg_start_decompress(&s.cinfo);
  const JDIMENSION width = s.cinfo.output_width;
  const JDIMENSION height = s.cinfo.output_height;
  if (width != s.cinfo.image_width || height != s.cinfo.image_height) return false;
  if (s.cinfo.output_components != (bits == 8 ? 1 : cmyk ? 4 : 3)) return false;

  if (!MakeTarget(s, width, height, bits)) return false;
  if (bits == 8) {
    BYTE* palette = DibPalette(s.dib);
    for (int i = 0; i < 256; ++i) {
      palette[i * 4 + 0] = palette[i * 4 + 1] = palette[i * 4 + 2] = static_cast<BYTE>(i);
    }
  }
  if (cmyk) {
    s.cmykRow = static_cast<JSAMPLE*>(std::malloc(static_cast<std::size_t>(width) * 4));
    if (!s.cmykRow) return false;
  }
  // Adobe files store CMYK inverted (0 = full ink).
  const bool inverted = s.cinfo.saw_Adobe_marker;
  while (s.cinfo.output_scanline < height) {
    const JDIMENSION top = s.cinfo.output_scanline;
    if (cmyk) {
      JSAMPROW row = s.cmykRow;
      if (jpeg_read_scanlines(&s.cinfo, &row, 1) != 1) return false;
      BYTE* out = TargetRow(s, height - 1 - top);
      const JSAMPLE* in = s.cmykRow;
      for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 3) {
        const unsigned c = inverted ? in[0] : 255u - in[0];
        const unsigned m = inverted ? in[1] : 255u - in[1];
        const unsigned y = inverted ? in[2] : 255u - in[2];
        const unsigned k = inverted ? in[3] : 255u - in[3];
        out[0] = Scale255(y, k);
        out[1] = Scale255(m, k);
        out[2] = Scale255(c, k);
      }
      continue;
    }
    // Decode straight into the target: picture row y goes to stored row h-1-y.
    JSAMPROW rows[16];
    JDIMENSION count = height - top;
    if (count > 16) count = 16;
    for (JDIMENSION i = 0; i < count; ++i) rows[i] = TargetRow(s, height - 1 - (top + i));
    if (jpeg_read_scanlines(&s.cinfo, rows, count) == 0) return false;
  }
  // Every row arrived without a data-loss warning: the picture is whole.
  // Whatever follows it in the file is not read.
  return true;
}

struct JpegSave {
  jpeg_compress_struct cinfo{};
  ErrorManager err{};
};

bool EncodeJpeg(JpegSave& s, const DibView& view, FILE* out, bool progressive, int quality) {
  if (setjmp(s.err.jump)) return false;
  jpeg_create_compress(&s.cinfo);
  jpeg_stdio_dest(&s.cinfo, out);
  s.cinfo.image_width = static_cast<JDIMENSION>(view.width);
  s.cinfo.image_height = static_cast<JDIMENSION>(view.height);
  s.cinfo.input_components = 3;
  s.cinfo.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&s.cinfo);
  jpeg_set_quality(&s.cinfo, quality, TRUE);
  if (quality >= 100) {
    // Full-resolution chroma: at the top quality colours must survive, which
    // 4:2:0 subsampling would smear across pixel pairs.
    s.cinfo.comp_info[0].h_samp_factor = 1;
    s.cinfo.comp_info[0].v_samp_factor = 1;
  }
  if (progressive) jpeg_simple_progression(&s.cinfo);
  jpeg_start_compress(&s.cinfo, TRUE);
  while (s.cinfo.next_scanline < s.cinfo.image_height) {
    JSAMPROW rows[16];
    JDIMENSION count = s.cinfo.image_height - s.cinfo.next_scanline;
    if (count > 16) count = 16;
    for (JDIMENSION i = 0; i < count; ++i)
      rows[i] = const_cast<JSAMPROW>(view.TopRow(static_cast<int>(s.cinfo.next_scanline + i)));
    if (jpeg_write_scanlines(&s.cinfo, rows, count) == 0) return false;
  }
  jpeg_finish_compress(&s.cinfo);
  return true;
}

}  // namespace

Ik5Dib* LoadJpeg(FILE* file, ImageSize* probe) {
  JpegLoad s;
  InstallErrorManager(s.err);
  s.cinfo.err = &s.err.pub;
  const bool ok = DecodeJpeg(s, file, probe);
  jpeg_destroy_decompress(&s.cinfo);
  std::free(s.cmykRow);
  if (!ok) {
    DeleteDib(s.dib);
    return nullptr;
  }
  return s.dib;
}

Ik5Direct LoadJpegInto(FILE* file, const RowsFor& rows) {
  JpegLoad s;
  InstallErrorManager(s.err);
  s.cinfo.err = &s.err.pub;
  s.into = &rows;
  const bool ok = DecodeJpeg(s, file, nullptr);
  jpeg_destroy_decompress(&s.cinfo);
  std::free(s.cmykRow);
  if (ok) return Ik5Direct::loaded;
  return s.notThisWay ? Ik5Direct::notThisWay : Ik5Direct::failed;
}

bool SaveJpeg(const DibView& view, FILE* out, bool progressive, int quality) {
  if (quality < 0) quality = 0;
  if (quality > 100) quality = 100;
  JpegSave s;
  InstallErrorManager(s.err);
  s.cinfo.err = &s.err.pub;
  const bool ok = EncodeJpeg(s, view, out, progressive, quality);
  jpeg_destroy_compress(&s.cinfo);
  return ok;
}

}  // namespace ik5
