// Helpers shared by the imaging library's codecs: packed-DIB allocation, size
// limits, the view of a DIB handed to a saver, and the output file that only
// appears under its name once it is complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "codec/ik5.h"
#include "platform/base/atomic_file.h"

namespace ik5 {

// Pictures wider or taller than this, or whose pixel rows would take more
// than kMaxPixelBytes, are refused before anything is allocated.
constexpr std::int64_t kMaxDimension = 65535;
constexpr std::uint64_t kMaxPixelBytes = std::uint64_t{1} << 30;

// Bytes in one DIB row of the given depth: ((width × bits + 31) >> 3) & ~3.
constexpr std::uint64_t RowBytes(std::int64_t width, int bits) {
  return ((static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bits) + 31) >> 3) &
         ~std::uint64_t{3};
}

// True when a picture of this size and depth (8 or 24) may be allocated.
bool SizeAcceptable(std::int64_t width, std::int64_t height, int bits);

// A new packed DIB, every byte zero except the header (and nothing else
// filled in), registered as live. nullptr when the size is refused or memory
// runs out. Never throws, so decoders may call it between setjmp and longjmp.
Ik5Dib* NewDib(std::int64_t width, std::int64_t height, int bits) noexcept;
// Releases a DIB this module allocated and still holds (a failed decode).
void DeleteDib(Ik5Dib* dib) noexcept;

BYTE* DibBytes(Ik5Dib* dib) noexcept;
// Start of stored row `row` (0 = bottom row of the picture).
BYTE* DibRow(Ik5Dib* dib, std::int64_t row) noexcept;
// The 256 palette entries (blue, green, red, reserved) of an 8-bit DIB.
BYTE* DibPalette(Ik5Dib* dib) noexcept;

// A validated 24-bit DIB as a saver sees it.
struct DibView {
  int width = 0;
  int height = 0;
  std::size_t stride = 0;
  const BYTE* bits = nullptr;  // stored row 0
  const BYTE* Row(int storedRow) const { return bits + stride * static_cast<std::size_t>(storedRow); }
  // Row `y` counted from the top of the picture.
  const BYTE* TopRow(int y) const { return Row(height - 1 - y); }
};
// True when `dib` is a live, well-formed 24-bit bottom-up DIB.
bool View24(HGLOBAL dib, DibView& view);

// A file written under a temporary name in the target's folder and renamed
// over the target only when Commit succeeds (see AtomicFile). Destroying it
// uncommitted removes the temporary file.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Open(const char* path);
  FILE* Stream() const { return stream_; }
  int Descriptor() const;
  // Flushes, closes and renames over the target; false (and the temporary
  // file removed) when any step fails.
  bool Commit();
  void Abort();

 private:
  AtomicFile file_;
  FILE* stream_ = nullptr;
};

// The size a decoder found in a file's headers.
struct ImageSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
};

// The decoders. Each takes a stream positioned at the start of the file and
// returns a new DIB or nullptr; none of them closes the stream. Given `probe`,
// a decoder reads the headers only: it fills `probe` with the size when the
// headers pass every check made before the picture is allocated, and returns
// nullptr without allocating it.
Ik5Dib* LoadJpeg(FILE* file, ImageSize* probe = nullptr);
Ik5Dib* LoadPng(FILE* file, ImageSize* probe = nullptr);
Ik5Dib* LoadTiff(FILE* file, const char* path, ImageSize* probe = nullptr);
Ik5Dib* LoadBmp(FILE* file, ImageSize* probe = nullptr);
// A JPEG of colour decoded straight into the caller's rows (see Ik5LoadInto).
using RowsFor = Ik5RowsFor;
Ik5Direct LoadJpegInto(FILE* file, const RowsFor& rows);

// The encoders, writing a validated view to an open output stream. False on
// any failure; the caller then discards the output.
bool SaveJpeg(const DibView& view, FILE* out, bool progressive, int quality);
bool SavePng(const DibView& view, FILE* out, bool interlace);
bool SaveTiff(const DibView& view, int fd, const char* path, int compressionTag);
bool SaveBmp(const DibView& view, FILE* out);

}  // namespace ik5
