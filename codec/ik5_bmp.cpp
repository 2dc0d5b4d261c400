// BMP files, read and written by hand. Only uncompressed 24-bit and 8-bit
// pictures are read (rows bottom-up or top-down); every header field that
// drives a read or an allocation is checked against the file first.
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "codec/ik5_internal.h"

namespace ik5 {
namespace {

// Size of the BMP file header; the 40-byte info header follows it directly, so every info field is
// read at head + 14 plus its own offset.
constexpr std::size_t kFileHeaderSize = 14;

// Assembles a little-endian value low byte first; for example, bytes 36 00 00 00 give 54.
std::uint32_t Le32(const BYTE* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const BYTE* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
void Put32(BYTE* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}
void Put16(BYTE* p, std::uint16_t v) {
  p[0] = static_cast<BYTE>(v);
  p[1] = static_cast<BYTE>(v >> 8);
}

// Seeks to an absolute offset and requires exactly count bytes, so a short file fails rather than
// leaving part of the buffer unread; offsets above INT64_MAX are refused because off_t cannot hold
// them.
bool ReadAt(FILE* file, std::uint64_t offset, void* buffer, std::size_t count) {
  if (offset > static_cast<std::uint64_t>(INT64_MAX)) return false;
  if (::fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  return std::fread(buffer, 1, count, file) == count;
}

}  // namespace

Ik5Dib* LoadBmp(FILE* file, ImageSize* probe) {
  struct stat st;
  if (::fstat(::fileno(file), &st) != 0) return nullptr;
  const std::uint64_t fileSize = static_cast<std::uint64_t>(st.st_size);

  // Both headers are read together, so a file shorter than 54 bytes fails here.
  BYTE head[kFileHeaderSize + 40];
  if (!ReadAt(file, 0, head, sizeof head)) return nullptr;
  if (head[0] != 'B' || head[1] != 'M') return nullptr;
  const std::uint64_t offBits = Le32(head + 10);
  const BYTE* info = head + kFileHeaderSize;
  const std::uint64_t infoSize = Le32(info);
  const std::int32_t width = static_cast<std::int32_t>(Le32(info + 4));
  const std::int32_t rawHeight = static_cast<std::int32_t>(Le32(info + 8));
  const std::uint16_t planes = Le16(info + 12);
  const std::uint16_t bitCount = Le16(info + 14);
  const std::uint32_t compression = Le32(info + 16);
  // Held in 64 bits so that colorsUsed * 4 and the sums below cannot wrap.
  std::uint64_t colorsUsed = Le32(info + 32);

  // Headers of 40 bytes and the later, longer versions share the first 40.
  if (infoSize < 40 || kFileHeaderSize + infoSize > fileSize) return nullptr;
  if (planes != 1 || compression != BI_RGB || (bitCount != 8 && bitCount != 24)) return nullptr;
  const bool topDown = rawHeight < 0;
  // Widening before negating keeps INT32_MIN from overflowing; SizeAcceptable then judges the
  // result.
  const std::int64_t height = topDown ? -static_cast<std::int64_t>(rawHeight) : rawHeight;
  if (!SizeAcceptable(width, height, bitCount)) return nullptr;

  // For example, width 3 at 24 bits gives (72 + 31) >> 3 = 12 bytes; at 8 bits it gives (24 + 31)
  // >> 3 = 6, rounded down to 4.
  const std::uint64_t stride = RowBytes(width, bitCount);
  const std::uint64_t paletteOffset = kFileHeaderSize + infoSize;
  if (bitCount == 8) {
    // A count of zero means the full 256-entry palette.
    if (colorsUsed == 0) colorsUsed = 256;
    if (colorsUsed > 256) return nullptr;
    // The palette must end at or before the pixel data, which also keeps the read below within
    // 1024 bytes.
    if (paletteOffset + colorsUsed * 4 > offBits) return nullptr;
  } else if (offBits < paletteOffset) {
    return nullptr;
  }
  // Every row must lie inside the file before anything is allocated.
  if (offBits + stride * static_cast<std::uint64_t>(height) > fileSize) return nullptr;
  if (probe) {
    *probe = {width, height};
    return nullptr;
  }

  Ik5Dib* dib = NewDib(width, height, bitCount);
  if (!dib) return nullptr;
  bool ok = true;
  if (bitCount == 8) {
    BYTE* palette = DibPalette(dib);
    ok = ReadAt(file, paletteOffset, palette, static_cast<std::size_t>(colorsUsed) * 4);
    // Only the reserved byte of each read entry is cleared; entries past colorsUsed keep the zeros
    // NewDib gave them.
    for (std::uint64_t i = 0; i < colorsUsed; ++i) palette[i * 4 + 3] = 0;
  }
  if (ok) {
    if (!topDown) {
      // Bottom-up rows already match the DIB's stored order, so one read fills every row.
      ok = ReadAt(file, offBits, DibRow(dib, 0), static_cast<std::size_t>(stride * height));
    } else {
      ok = ::fseeko(file, static_cast<off_t>(offBits), SEEK_SET) == 0;
      // File row y is picture row y from the top, stored at height - 1 - y; with height 4, file
      // row 0 lands in stored row 3.
      for (std::int64_t y = 0; ok && y < height; ++y)
        ok = std::fread(DibRow(dib, height - 1 - y), 1, stride, file) == stride;
    }
  }
  if (!ok) {
    DeleteDib(dib);
    return nullptr;
  }
  // Row padding carries no picture: make it zero whatever the file held.
  const std::size_t used = static_cast<std::size_t>(width) * (bitCount / 8);
  if (used < stride)
    for (std::int64_t y = 0; y < height; ++y) std::memset(DibRow(dib, y) + used, 0, stride - used);
  return dib;
}

bool SaveBmp(const DibView& view, FILE* out) {
  const std::uint64_t imageBytes = view.stride * static_cast<std::uint64_t>(view.height);
  const std::uint32_t offBits = kFileHeaderSize + 40;
  BYTE head[kFileHeaderSize + 40] = {};
  head[0] = 'B';
  head[1] = 'M';
  // The file size is the 54 header bytes plus the pixel bytes.
  Put32(head + 2, static_cast<std::uint32_t>(offBits + imageBytes));
  Put32(head + 10, offBits);
  BYTE* info = head + kFileHeaderSize;
  Put32(info, 40);
  Put32(info + 4, static_cast<std::uint32_t>(view.width));
  Put32(info + 8, static_cast<std::uint32_t>(view.height));  // positive: bottom-up rows
  Put16(info + 12, 1);
  Put16(info + 14, 24);
  Put32(info + 16, BI_RGB);
  Put32(info + 20, static_cast<std::uint32_t>(imageBytes));
  if (std::fwrite(head, 1, sizeof head, out) != sizeof head) return false;
  // The DIB's rows are already the file's rows; only the padding is cleaned.
  const std::size_t used = static_cast<std::size_t>(view.width) * 3;
  // Without padding the rows are contiguous and go out in a single write.
  if (used == view.stride)
    return std::fwrite(view.bits, 1, static_cast<std::size_t>(imageBytes), out) == imageBytes;
  // Row padding is at most 3 bytes, so four zeros always cover it.
  static const BYTE kZeros[4] = {};
  for (int y = 0; y < view.height; ++y) {
    if (std::fwrite(view.Row(y), 1, used, out) != used) return false;
    if (std::fwrite(kZeros, 1, view.stride - used, out) != view.stride - used) return false;
  }
  return true;
}

}  // namespace ik5
