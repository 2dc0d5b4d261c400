// Loading and saving image files through the imaging library.
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "image/save_options.h"
#include "image/zn_image.h"
#include "platform/base/progress.h"

namespace {

SaveOptionsProvider g_defaultOptions;
SaveOptionsProvider* g_options = &g_defaultOptions;

// The header of a packed DIB, checked against the block's real length.
struct DibView {
  int width = 0;
  int height = 0;
  int bits = 0;
  const BYTE* bytes = nullptr;
};

bool ReadDib(HGLOBAL dib, DibView& view) {
  const BYTE* bytes = GlobalLock(dib);
  const std::size_t size = GlobalSize(dib);
  if (!bytes || size < kDibHeaderSize) return false;
  BITMAPINFOHEADER header;
  std::memcpy(&header, bytes, sizeof header);
  if (header.biWidth <= 0 || header.biHeight <= 0) return false;
  view.width = header.biWidth;
  view.height = header.biHeight;
  view.bits = header.biBitCount;
  view.bytes = bytes;
  std::uint64_t need = 0;
  if (view.bits == 24) {
    need = kDibHeaderSize + static_cast<std::uint64_t>(CZnImage::StrideOf(view.width)) * view.height;
  } else if (view.bits == 8) {
    need = kDibIndexRowsOffset +
           static_cast<std::uint64_t>(CZnImage::IndexStrideOf(view.width)) * view.height;
  } else {
    return true;  // another depth: the caller refuses it
  }
  return need <= size;
}

// The DIB's rows into `plane` (of the DIB's geometry, 24 bits): copied, or
// looked up in the palette with the row padding zeroed. With progress, one
// step per row, the index rows of an 8-bit DIB counted once more first.
void CopyDibRows(const DibView& dib, BYTE* plane, bool withProgress) {
  const int stride = CZnImage::StrideOf(dib.width);
  if (dib.bits == 24) {
    const BYTE* src = dib.bytes + kDibHeaderSize;
    for (int r = 0; r < dib.height; ++r) {
      std::memcpy(plane + static_cast<std::size_t>(r) * stride, src + static_cast<std::size_t>(r) * stride, stride);
      if (withProgress) ProgressStep();
    }
    return;
  }
  const BYTE* palette = dib.bytes + kDibHeaderSize;
  const BYTE* indexRows = dib.bytes + kDibIndexRowsOffset;
  const int indexStride = CZnImage::IndexStrideOf(dib.width);
  if (withProgress) {
    for (int r = 0; r < dib.height; ++r) ProgressStep();
  }
  for (int r = 0; r < dib.height; ++r) {
    const BYTE* in = indexRows + static_cast<std::size_t>(r) * indexStride;
    BYTE* out = plane + static_cast<std::size_t>(r) * stride;
    for (int x = 0; x < dib.width; ++x) {
      const BYTE* entry = palette + in[x] * 4;
      out[x * 3] = entry[0];
      out[x * 3 + 1] = entry[1];
      out[x * 3 + 2] = entry[2];
    }
    std::memset(out + dib.width * 3, 0, stride - dib.width * 3);
    if (withProgress) ProgressStep();
  }
}

}  // namespace

SaveOptionsProvider& SaveOptions() { return *g_options; }
void SetSaveOptionsProvider(SaveOptionsProvider* provider) {
  g_options = provider ? provider : &g_defaultOptions;
}

int CZnImage::LoadFile(const std::string& path) { return LoadInto(path, false, nullptr); }

BOOL CZnImage::LoadFileWithProgress(const std::string& path) {
  return LoadInto(path, true, nullptr) ? TRUE : FALSE;
}

int CZnImage::LoadFile(const std::string& path, PlaneStock& spares) { return LoadInto(path, false, &spares); }

void CZnImage::GivePixelsTo(PlaneStock& spares) {
  // A block some other code put in place, or one whose geometry was changed
  // under it, is not known to be of the size it was made for: it stays.
  if (!pixels || pixels != loadedPixels_ || PlaneSize() != loadedPixelsBytes_) return;
  std::unique_ptr<BYTE[]> plane(pixels);
  pixels = nullptr;
  spares.Put(std::move(plane), loadedPixelsBytes_);
  MakeEmpty();
}

int CZnImage::LoadInto(const std::string& path, bool withProgress, PlaneStock* spares) {
  ReleaseDib();
  FreePlane(pixels);
  loadedPixels_ = nullptr;
  std::unique_ptr<BYTE[]> plane;
  std::size_t planeBytes = 0;
  int fileWidth = 0, fileHeight = 0;
  // The plane of a picture of w × h: a spare of that size, else a new block;
  // null when it cannot be had (the decoder may not see an exception).
  auto planeFor = [&](int w, int h) -> BYTE* {
    try {
      planeBytes = static_cast<std::size_t>(StrideOf(w)) * static_cast<std::size_t>(h);
      if (spares) plane = spares->Take(planeBytes);
      if (!plane) plane.reset(NewPlaneOf(w, h, false));
      fileWidth = w;
      fileHeight = h;
      return plane.get();
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  };
  auto fail = [&] {
    if (spares && plane) spares->Put(std::move(plane), planeBytes);
    MakeEmpty();
    return 0;
  };
  // The plane becomes the picture (the rows of a DIB are copied in after, as
  // the progress of a load shows the picture taking its new size first).
  auto install = [&] {
    ChangeGeometry(fileWidth, fileHeight);
    pixels = plane.release();
    loadedPixels_ = pixels;
    loadedPixelsBytes_ = planeBytes;
    bytesPerPixel = 3;
    name = path;
  };
  try {
    const Ik5Table& ik5 = Ik5Entries();
    if (!ik5.IK5FileLoad) return fail();
    const Ik5Direct direct = Ik5LoadInto(path.c_str(), planeFor);
    if (direct == Ik5Direct::failed) return fail();
    if (direct == Ik5Direct::loaded) {
      install();
      if (withProgress) {
        for (int r = 0; r < height; ++r) ProgressStep();
      }
      return 1;
    }
    dibHandle = ik5.IK5FileLoad(path.c_str());
    DibView dib;
    if (!dibHandle || !ReadDib(dibHandle, dib) || (dib.bits != 24 && dib.bits != 8)) return fail();
    if (!planeFor(dib.width, dib.height)) throw std::bad_alloc();
    install();
    CopyDibRows(dib, pixels, withProgress);
    ReleaseDib();
    return 1;
  } catch (...) {
    return fail();
  }
}

// The size comes from the file's headers alone: a click on a row never
// decodes (nor allocates) a picture, however large it claims to be.
CSize CZnImage::GetFileImageSize(const std::string& path) {
  ReleaseDib();
  if (!Ik5Entries().IK5FileLoad) return {0, 0};  // the library is not bound
  int fileWidth = 0, fileHeight = 0;
  if (!Ik5ReadImageSize(path.c_str(), fileWidth, fileHeight)) return {0, 0};
  if (!pixels && !basePixels && !overPixels && !maskPixels) {
    width = fileWidth;
    height = fileHeight;
  }
  return {fileWidth, fileHeight};
}

BOOL CZnImage::SaveFile(const std::string& path, UINT type, int quality) {
  // A picture added as base, overlay and mask has no pixels until it is
  // composed: compose it rather than save nothing.
  if (!pixels) Compose();
  return SavePlane(pixels, path, type, quality, false);
}

BOOL CZnImage::SaveFileAs(const std::string& path, UINT type) { return SaveFile(path, type, 100); }

BOOL CZnImage::SaveMask(const std::string& path, UINT type) {
  ProgressSink& progress = Progress();
  progress.ShowProgress();
  progress.SetProgressText("マスクを保存　：　”" + path + "”");
  progress.SetProgressRange(0, height);
  return SavePlane(maskPixels, path, type, 100, true);
}

BOOL CZnImage::SavePlane(const BYTE* plane, const std::string& path, UINT type, int quality,
                         bool maskSave) {
  ReleaseDib();
  // Nothing to write: an absent plane or an empty picture is a failed save,
  // never a read through a null plane.
  if (!plane || width <= 0 || height <= 0) return FALSE;
  try {
    const Ik5Table& ik5 = Ik5Entries();
    if (!ik5.IK5CreateImage) return FALSE;
    dibHandle = ik5.IK5CreateImage(width, height, 24, 255, 255, 255);
    if (!dibHandle) return FALSE;
    if (type > kSaveTiff) {
      ReleaseDib();
      return FALSE;
    }

    int progressive = 0;
    int interlace = 0;
    int compression = 0;
    if (type == kSavePng) {
      if (!SaveOptions().AskPng(interlace)) return FALSE;
      interlace = interlace == 1 ? 1 : 0;
    } else if (type == kSaveTiff) {
      if (!SaveOptions().AskTiff(compression)) return FALSE;
    } else if (type == kSaveJpeg && maskSave) {
      if (!SaveOptions().AskJpeg(quality, progressive)) return FALSE;
      progressive = progressive == 1 ? 1 : 0;
    }

    const std::size_t bytes = PlaneSize();
    if (GlobalSize(dibHandle) < kDibHeaderSize + bytes) return FALSE;
    BYTE* target = GlobalLock(dibHandle) + kDibHeaderSize;
    const int stride = Stride();
    for (int r = 0; r < height; ++r) {
      std::memcpy(target + static_cast<std::size_t>(r) * stride,
                  plane + static_cast<std::size_t>(r) * stride, stride);
      if (maskSave) ProgressStep();
    }
    GlobalUnlock(dibHandle);

    int written = 0;
    switch (type) {
      case kSaveJpeg:
        if (ik5.IK5JpegFileSave) written = ik5.IK5JpegFileSave(path.c_str(), dibHandle, progressive, quality);
        break;
      case kSaveBmp:
        if (ik5.IK5BmpFileSave) written = ik5.IK5BmpFileSave(path.c_str(), dibHandle);
        break;
      case kSavePng:
        if (ik5.IK5PngFileSave) written = ik5.IK5PngFileSave(path.c_str(), dibHandle, interlace);
        break;
      case kSaveTiff:
        if (ik5.IK5TiffFileSave) written = ik5.IK5TiffFileSave(path.c_str(), dibHandle, compression);
        break;
    }
    if (!written) return FALSE;
    ReleaseDib();
    return TRUE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}
