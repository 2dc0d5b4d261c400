#include "image/zn_image.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace {
// The largest plane we agree to allocate: far beyond any photograph, well
// inside what a size_t and an int row offset can address.
constexpr std::uint64_t kMaxPlaneBytes = std::uint64_t{1} << 31;
}  // namespace

CZnImage::CZnImage() { ResetFields(); }

CZnImage::CZnImage(int w, int h, BYTE red, BYTE green, BYTE blue) : CZnImage(w, h) {
  name = "ベタ画像";
  if (!pixels) return;
  const int stride = Stride();
  for (int r = 0; r < height; ++r) {
    BYTE* row = pixels + static_cast<std::size_t>(r) * stride;
    for (int x = 0; x < width; ++x) {
      row[x * 3] = blue;
      row[x * 3 + 1] = green;
      row[x * 3 + 2] = red;
    }
  }
}

CZnImage::CZnImage(int w, int h) {
  ResetFields();
  pixels = NewPlaneOf(w, h, true);
  width = w;
  height = h;
  bytesPerPixel = 3;
  bitsPerPixel = 24;
}

CZnImage::~CZnImage() {
  FreePlane(maskPixels);
  FreePlane(basePixels);
  ReleaseDib();
  FreePlane(pixels);
  FreePlane(overPixels);
}

void CZnImage::ResetFields() {
  pixels = overPixels = maskPixels = basePixels = nullptr;
  dibHandle = nullptr;
  maskChanged = overChanged = baseChanged = false;
  drawOffsetX = drawOffsetY = 0;
  width = height = 0;
  bytesPerPixel = bitsPerPixel = 0;
  name.clear();
}

int CZnImage::StrideOf(int w) {
  const std::int64_t stride = ((static_cast<std::int64_t>(w) * 24 + 31) >> 3) & ~std::int64_t{3};
  return stride > std::numeric_limits<int>::max() ? 0 : static_cast<int>(stride);
}

int CZnImage::IndexStrideOf(int w) {
  const std::int64_t stride = ((static_cast<std::int64_t>(w) * 8 + 31) >> 3) & ~std::int64_t{3};
  return stride > std::numeric_limits<int>::max() ? 0 : static_cast<int>(stride);
}

std::size_t CZnImage::PlaneSize() const {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<std::size_t>(Stride()) * static_cast<std::size_t>(height);
}

namespace {

// A large plane is first touched page by page; in 2 MiB pages that is 512
// times fewer faults. The block's 2 MiB-aligned interior is offered to the
// kernel's transparent large pages (a hint: nothing changes where they are
// off or none is free).
void AskForLargePages(BYTE* plane, std::uint64_t bytes) {
  constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
  if (bytes < 4 * kLarge) return;
  const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(plane) + kLarge - 1) & ~(kLarge - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(plane) + bytes) & ~(kLarge - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace

BYTE* CZnImage::NewPlaneOf(int w, int h, bool zeroFill) {
  if (w < 0 || h < 0) throw std::bad_alloc();
  const std::uint64_t bytes =
      static_cast<std::uint64_t>(((static_cast<std::int64_t>(w) * 24 + 31) >> 3) & ~std::int64_t{3}) *
      static_cast<std::uint64_t>(h);
  if (bytes > kMaxPlaneBytes) throw std::bad_alloc();
  // Even an empty geometry gets a real block, so a present plane is never null.
  BYTE* plane = new BYTE[bytes ? bytes : 1];
  AskForLargePages(plane, bytes);
  if (zeroFill) std::memset(plane, 0, bytes ? bytes : 1);
  return plane;
}

bool CZnImage::PlaneAllocatable(int w, int h) {
  if (w < 0 || h < 0) return false;
  const std::uint64_t bytes =
      static_cast<std::uint64_t>(((static_cast<std::int64_t>(w) * 24 + 31) >> 3) & ~std::int64_t{3}) *
      static_cast<std::uint64_t>(h);
  return bytes <= kMaxPlaneBytes;
}

BYTE* CZnImage::NewPlane(bool zeroFill) const { return NewPlaneOf(width, height, zeroFill); }

void CZnImage::FreePlane(BYTE*& plane) {
  delete[] plane;
  plane = nullptr;
}

void CZnImage::ReleaseDib() {
  if (!dibHandle) return;
  if (Ik5Entries().IK5FreeMemory) {
    Ik5Entries().IK5FreeMemory(dibHandle);
  } else if (Ik5Builtin().IK5FreeMemory) {
    // The library was unbound while we held one of its blocks: the block is
    // still the library's, so give it back all the same.
    Ik5Builtin().IK5FreeMemory(dibHandle);
  }
  dibHandle = nullptr;
}

void CZnImage::MakeEmpty() {
  FreePlane(pixels);
  loadedPixels_ = nullptr;
  FreePlane(basePixels);
  copiedBase_ = nullptr;
  FreePlane(overPixels);
  FreePlane(maskPixels);
  ReleaseDib();
  maskChanged = overChanged = baseChanged = false;
  width = height = 0;
  name.clear();
}

void CZnImage::ChangeGeometry(int newWidth, int newHeight) {
  if (newWidth != width || newHeight != height) {
    FreePlane(pixels);
    loadedPixels_ = nullptr;
    FreePlane(basePixels);
    copiedBase_ = nullptr;
    FreePlane(overPixels);
    FreePlane(maskPixels);
    maskChanged = overChanged = baseChanged = false;
  }
  width = newWidth;
  height = newHeight;
}

void CZnImage::CopyPlane(const BYTE* from, BYTE*& to, bool reuseTarget) {
  if (!from) return;
  const std::size_t bytes = PlaneSize();
  if (!(reuseTarget && to)) {
    BYTE* fresh = NewPlane(false);
    FreePlane(to);
    to = fresh;
  }
  // Row by row, padding included: the same bytes as one block copy.
  if (bytes) std::memcpy(to, from, bytes);
}

void CZnImage::CopyPixelsToBase() {
  if (!pixels) return;
  const std::size_t bytes = PlaneSize();
  const bool reuse = basePixels && basePixels == copiedBase_ && copiedBaseBytes_ == bytes;
  CopyPlane(pixels, basePixels, reuse);
  copiedBase_ = basePixels;
  copiedBaseBytes_ = bytes;
}
void CZnImage::CopyPixelsToOver() { CopyPlane(pixels, overPixels, false); }
void CZnImage::CopyPixelsToMask() { CopyPlane(pixels, maskPixels, false); }
void CZnImage::CopyOverToPixels() { CopyPlane(overPixels, pixels, false); }
void CZnImage::CopyOverToBase() { CopyPlane(overPixels, basePixels, false); }
void CZnImage::CopyBaseToOver() { CopyPlane(basePixels, overPixels, true); }

void CZnImage::FreeBase() {
  FreePlane(basePixels);
  copiedBase_ = nullptr;
}
void CZnImage::FreeOver() { FreePlane(overPixels); }
void CZnImage::FreeMask() { FreePlane(maskPixels); }

void CZnImage::FillBase(BYTE blue, BYTE green, BYTE red) {
  if (!pixels) return;
  BYTE* fresh = NewPlane(true);
  FreePlane(basePixels);
  copiedBase_ = nullptr;
  basePixels = fresh;
  const int stride = Stride();
  for (int r = 0; r < height; ++r) {
    BYTE* row = basePixels + static_cast<std::size_t>(r) * stride;
    for (int x = 0; x < width; ++x) {
      row[x * 3] = blue;
      row[x * 3 + 1] = green;
      row[x * 3 + 2] = red;
    }
  }
}
