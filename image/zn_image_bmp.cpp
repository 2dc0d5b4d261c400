// The image's own reader of uncompressed BMP files, for masks, overlays and
// added pictures. Every header field is checked against the file before
// anything is allocated or changed.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "image/zn_image.h"
#include "platform/base/file.h"
#include "platform/base/progress.h"
#include "platform/base/services.h"
#include "res/string_table.h"

namespace {

constexpr std::uint64_t kMaxBmpSide = 65535;

std::uint32_t U32(const BYTE* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

enum class BmpKind {
  ok,           // 8 or 24 bits, uncompressed, bottom-up, whole
  otherDepth,   // a sound uncompressed file of another depth
  topDown,      // a sound file stored top row first
  unreadable,   // not a BMP, compressed, cut short or inconsistent
};

struct BmpFile {
  BmpKind kind = BmpKind::unreadable;
  int width = 0;
  int height = 0;
  int bits = 0;
  std::uint64_t offBits = 0;
  std::uint64_t rowBytes = 0;
  BYTE palette[256 * 4] = {};  // entries past the file's colour count stay black
};

// Reads and checks the headers; the file is left open for the rows.
BmpFile ReadBmpHeader(CFile& file) {
  BmpFile bmp;
  const std::uint64_t length = file.GetLength();
  BYTE head[54];
  if (length < sizeof head || file.Read(head, sizeof head) != sizeof head) return bmp;
  if (head[0] != 'B' || head[1] != 'M') return bmp;
  const std::uint64_t offBits = U32(head + 10);
  const std::uint32_t headerSize = U32(head + 14);
  const auto width = static_cast<std::int32_t>(U32(head + 18));
  const auto height = static_cast<std::int32_t>(U32(head + 22));
  const std::uint16_t planes = U16(head + 26);
  const std::uint16_t bits = U16(head + 28);
  const std::uint32_t compression = U32(head + 30);
  const std::uint32_t colours = U32(head + 46);
  if (headerSize < 40 || 14 + static_cast<std::uint64_t>(headerSize) > length) return bmp;
  if (planes != 1 || compression != 0) return bmp;
  if (width <= 0 || height == 0 || static_cast<std::uint64_t>(width) > kMaxBmpSide ||
      (height > 0 ? static_cast<std::uint64_t>(height) : -static_cast<std::int64_t>(height)) >
          kMaxBmpSide) {
    return bmp;
  }
  bmp.width = width;
  bmp.height = height > 0 ? height : -height;
  bmp.bits = bits;
  bmp.offBits = offBits;
  bmp.rowBytes = ((static_cast<std::uint64_t>(width) * bits + 31) >> 3) & ~std::uint64_t{3};
  if (bits == 0 || bits > 32 || offBits + bmp.rowBytes * bmp.height > length) return bmp;
  if (bits == 8) {
    const std::uint64_t count = colours == 0 ? 256 : colours;
    const std::uint64_t paletteAt = 14 + static_cast<std::uint64_t>(headerSize);
    if (count > 256 || paletteAt + count * 4 > offBits) return bmp;
    file.Seek(static_cast<std::int64_t>(paletteAt), CFile::begin);
    if (file.Read(bmp.palette, static_cast<UINT>(count * 4)) != count * 4) return bmp;
  }
  if (height < 0) {
    bmp.kind = BmpKind::topDown;
  } else {
    bmp.kind = (bits == 8 || bits == 24) ? BmpKind::ok : BmpKind::otherDepth;
  }
  return bmp;
}

// Reads the rows into a new 24-bit plane, expanding 8-bit indices through the
// palette; one progress step per row when asked.
std::unique_ptr<BYTE[]> ReadBmpPlane(CFile& file, const BmpFile& bmp, BYTE* plane, bool progress) {
  std::unique_ptr<BYTE[]> owned(plane);
  const int stride = CZnImage::StrideOf(bmp.width);
  file.Seek(static_cast<std::int64_t>(bmp.offBits), CFile::begin);
  std::vector<BYTE> row(bmp.rowBytes);
  for (int r = 0; r < bmp.height; ++r) {
    if (progress) ProgressStep();
    BYTE* out = owned.get() + static_cast<std::size_t>(r) * stride;
    if (bmp.bits == 24) {
      file.ReadExact(out, static_cast<UINT>(stride));
      std::memset(out + bmp.width * 3, 0, stride - bmp.width * 3);  // padding is ours: zero
    } else {
      file.ReadExact(row.data(), static_cast<UINT>(row.size()));
      for (int x = 0; x < bmp.width; ++x) {
        const BYTE* entry = bmp.palette + row[x] * 4;
        out[x * 3] = entry[0];
        out[x * 3 + 1] = entry[1];
        out[x * 3 + 2] = entry[2];
      }
    }
  }
  return owned;
}

void ShowMessage(UINT id) { AfxMessageBox(LoadStringResource(id)); }

}  // namespace

BOOL CZnImage::LoadBmpToBase(const std::string& path) {
  CFile file(path, CFile::modeRead);
  const BmpFile bmp = ReadBmpHeader(file);
  if (bmp.kind != BmpKind::ok || bmp.bits != 24) {
    ShowMessage(IDS_UNSUPPORTED_FORMAT);
    return FALSE;
  }
  std::unique_ptr<BYTE[]> base = ReadBmpPlane(file, bmp, NewPlaneOf(bmp.width, bmp.height, true), false);
  std::unique_ptr<BYTE[]> over(NewPlaneOf(bmp.width, bmp.height, true));
  file.Close();
  // Planes of another size cannot stay beside the new base.
  ChangeGeometry(bmp.width, bmp.height);
  bytesPerPixel = 3;
  FreePlane(basePixels);
  copiedBase_ = nullptr;
  basePixels = base.release();
  FreePlane(overPixels);
  overPixels = over.release();
  const int stride = Stride();
  for (int r = 0; r < height; ++r) std::memset(overPixels + static_cast<std::size_t>(r) * stride, 255, width * 3);
  FillMask(128);
  return TRUE;
}

void CZnImage::LoadBmpToOver(const std::string& path) {
  CFile file(path, CFile::modeRead);
  const BmpFile bmp = ReadBmpHeader(file);
  if (bmp.kind == BmpKind::unreadable) {
    ShowMessage(IDS_UNSUPPORTED_FORMAT);
    return;
  }
  if (bmp.kind == BmpKind::topDown || bmp.width != width || bmp.height != height) {
    ShowMessage(IDS_SIZE_DIFFERS);
    return;
  }
  if (bmp.kind == BmpKind::otherDepth) return;
  std::unique_ptr<BYTE[]> over = ReadBmpPlane(file, bmp, NewPlane(true), false);
  file.Close();
  FreePlane(overPixels);
  overPixels = over.release();
  if (maskPixels && basePixels && overPixels) Compose();
}

namespace {

// The checks of the mask readers, in their order: a file we can read, of the
// picture's size, then the progress display, then a depth we can read.
// False when a message has been shown.
bool CheckMaskBmp(const BmpFile& bmp, int width, int height, int progressRows) {
  if (bmp.kind == BmpKind::unreadable) {
    ShowMessage(IDS_UNSUPPORTED_FORMAT);
    return false;
  }
  if (bmp.kind == BmpKind::topDown || bmp.width != width || bmp.height != height) {
    ShowMessage(IDS_SIZE_DIFFERS);
    return false;
  }
  ProgressSink& progress = Progress();
  progress.ShowProgress();
  progress.SetProgressText("マスクを開く");
  progress.SetProgressRange(0, progressRows);
  if (bmp.kind == BmpKind::otherDepth) {
    ShowMessage(IDS_UNSUPPORTED_FORMAT);
    return false;
  }
  return true;
}

}  // namespace

BOOL CZnImage::LoadBmpToMask(const std::string& path) {
  CFile file(path, CFile::modeRead);
  const BmpFile bmp = ReadBmpHeader(file);
  if (!CheckMaskBmp(bmp, width, height, height)) return FALSE;
  std::unique_ptr<BYTE[]> mask = ReadBmpPlane(file, bmp, NewPlane(true), true);
  file.Close();
  FreePlane(maskPixels);
  maskPixels = mask.release();
  return TRUE;
}

BOOL CZnImage::MergeBmpToMask(const std::string& path, BYTE darker) {
  CFile file(path, CFile::modeRead);
  const BmpFile bmp = ReadBmpHeader(file);
  if (!CheckMaskBmp(bmp, width, height, 2 * height)) return FALSE;
  // Without a mask there is nothing to merge into.
  if (!maskPixels) return FALSE;
  std::unique_ptr<BYTE[]> temp = ReadBmpPlane(file, bmp, NewPlane(true), true);
  file.Close();
  const int stride = Stride();
  for (int r = 0; r < height; ++r) {
    ProgressStep();
    const std::size_t offset = static_cast<std::size_t>(r) * stride;
    for (int i = 0; i < stride; ++i) {
      BYTE& m = maskPixels[offset + i];
      const BYTE t = temp[offset + i];
      m = darker ? std::min(m, t) : std::max(m, t);
    }
  }
  return TRUE;
}
