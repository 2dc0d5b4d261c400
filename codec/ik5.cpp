// The imaging library: packed-DIB handles, the entry-point table and its
// binding, and the entry points themselves. The codecs live in ik5_*.cpp.
#include "codec/ik5.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

#include "codec/ik5_internal.h"

struct Ik5Dib {
  BYTE* bytes = nullptr;
  std::size_t size = 0;
};

namespace ik5 {
namespace {

// Every DIB handed out and not yet released. A release of anything else is
// counted and ignored, so a double release cannot free memory twice.
struct Registry {
  std::mutex mutex;
  std::unordered_set<const Ik5Dib*> live;
  std::size_t badReleases = 0;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // lives until exit, used by handles freed late
  return *registry;
}

bool IsLive(const Ik5Dib* dib) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.live.count(dib) != 0;
}

void Destroy(Ik5Dib* dib) {
  std::free(dib->bytes);
  delete dib;
}

}  // namespace

bool SizeAcceptable(std::int64_t width, std::int64_t height, int bits) {
  if (bits != 8 && bits != 24) return false;
  if (width < 1 || width > kMaxDimension || height < 1 || height > kMaxDimension) return false;
  return RowBytes(width, bits) * static_cast<std::uint64_t>(height) <= kMaxPixelBytes;
}

Ik5Dib* NewDib(std::int64_t width, std::int64_t height, int bits) noexcept {
  if (!SizeAcceptable(width, height, bits)) return nullptr;
  const std::uint64_t imageBytes = RowBytes(width, bits) * static_cast<std::uint64_t>(height);
  const std::uint64_t offset = bits == 8 ? kDibIndexRowsOffset : kDibHeaderSize;
  Ik5Dib* dib = new (std::nothrow) Ik5Dib;
  if (!dib) return nullptr;
  dib->size = static_cast<std::size_t>(offset + imageBytes);
  // calloc: large blocks come as fresh zero pages, so no byte is ever left
  // undefined and the zeroing costs nothing for big pictures.
  dib->bytes = static_cast<BYTE*>(std::calloc(dib->size, 1));
  if (!dib->bytes) {
    delete dib;
    return nullptr;
  }
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = static_cast<LONG>(width);
  header.biHeight = static_cast<LONG>(height);
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(bits);
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(imageBytes);
  header.biClrUsed = bits == 8 ? static_cast<DWORD>(kDibPaletteEntries) : 0;
  std::memcpy(dib->bytes, &header, sizeof header);
  try {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.live.insert(dib);
  } catch (...) {
    Destroy(dib);
    return nullptr;
  }
  return dib;
}

void DeleteDib(Ik5Dib* dib) noexcept {
  if (!dib) return;
  {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.live.erase(dib);
  }
  Destroy(dib);
}

BYTE* DibBytes(Ik5Dib* dib) noexcept { return dib->bytes; }

BYTE* DibRow(Ik5Dib* dib, std::int64_t row) noexcept {
  BITMAPINFOHEADER header;
  std::memcpy(&header, dib->bytes, sizeof header);
  const std::size_t offset = header.biBitCount == 8 ? kDibIndexRowsOffset : kDibHeaderSize;
  return dib->bytes + offset +
         static_cast<std::size_t>(RowBytes(header.biWidth, header.biBitCount)) *
             static_cast<std::size_t>(row);
}

BYTE* DibPalette(Ik5Dib* dib) noexcept { return dib->bytes + kDibHeaderSize; }

bool View24(HGLOBAL dib, DibView& view) {
  if (!dib || !IsLive(dib) || dib->size < kDibHeaderSize) return false;
  BITMAPINFOHEADER header;
  std::memcpy(&header, dib->bytes, sizeof header);
  if (header.biSize < sizeof header || header.biBitCount != 24 || header.biCompression != BI_RGB ||
      !SizeAcceptable(header.biWidth, header.biHeight, 24))
    return false;
  const std::uint64_t stride = RowBytes(header.biWidth, 24);
  if (kDibHeaderSize + stride * static_cast<std::uint64_t>(header.biHeight) > dib->size) return false;
  view.width = header.biWidth;
  view.height = header.biHeight;
  view.stride = static_cast<std::size_t>(stride);
  view.bits = dib->bytes + kDibHeaderSize;
  return true;
}

namespace {

// Opens a regular file for reading; a folder, a device or a pipe is refused
// (a pipe would block the load).
FILE* OpenImageFile(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  FILE* file = ::fdopen(fd, "rb");
  if (!file) ::close(fd);
  return file;
}

enum class Format { unknown, jpeg, png, tiff, bmp };

// The format is told by the file's first bytes, never by its name.
Format Sniff(FILE* file) {
  unsigned char magic[8] = {};
  const std::size_t got = std::fread(magic, 1, sizeof magic, file);
  if (std::fseek(file, 0, SEEK_SET) != 0) return Format::unknown;
  if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) return Format::jpeg;
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (got >= 8 && std::memcmp(magic, kPng, 8) == 0) return Format::png;
  if (got >= 4 && ((magic[0] == 'I' && magic[1] == 'I' && (magic[2] == 42 || magic[2] == 43) &&
                    magic[3] == 0) ||
                   (magic[0] == 'M' && magic[1] == 'M' && magic[2] == 0 &&
                    (magic[3] == 42 || magic[3] == 43))))
    return Format::tiff;
  if (got >= 2 && magic[0] == 'B' && magic[1] == 'M') return Format::bmp;
  return Format::unknown;
}

// Decodes the file, or with `probe` reads its headers only.
HGLOBAL LoadOrProbe(const char* path, ImageSize* probe) {
  if (!path || !*path) return nullptr;
  FILE* file = OpenImageFile(path);
  if (!file) return nullptr;
  Ik5Dib* dib = nullptr;
  try {
    switch (Sniff(file)) {
      case Format::jpeg: dib = LoadJpeg(file, probe); break;
      case Format::png: dib = LoadPng(file, probe); break;
      case Format::tiff: dib = LoadTiff(file, path, probe); break;
      case Format::bmp: dib = LoadBmp(file, probe); break;
      case Format::unknown: break;
    }
  } catch (...) {
    // The decoders release what they hold before anything propagates.
    dib = nullptr;
  }
  std::fclose(file);
  return dib;
}

HGLOBAL FileLoad(const char* path) { return LoadOrProbe(path, nullptr); }

Ik5Direct LoadInto(const char* path, const Ik5RowsFor& rows) {
  if (!path || !*path) return Ik5Direct::failed;
  FILE* file = OpenImageFile(path);
  if (!file) return Ik5Direct::failed;
  Ik5Direct result = Ik5Direct::notThisWay;
  try {
    if (Sniff(file) == Format::jpeg) result = LoadJpegInto(file, rows);
  } catch (...) {
    result = Ik5Direct::failed;
  }
  std::fclose(file);
  return result;
}

HGLOBAL CreateImage(int width, int height, int bits, BYTE red, BYTE green, BYTE blue) {
  if (bits != 24) return nullptr;
  Ik5Dib* dib = NewDib(width, height, 24);
  if (!dib) return nullptr;
  for (int row = 0; row < height; ++row) {
    BYTE* p = DibRow(dib, row);
    for (int x = 0; x < width; ++x, p += 3) {
      p[0] = blue;
      p[1] = green;
      p[2] = red;
    }
  }
  return dib;
}

// The savers share one frame: validate, write to a temporary file, rename.
template <typename Write>
int SaveThrough(const char* path, HGLOBAL dib, Write write) {
  if (!path || !*path) return 0;
  try {
    DibView view;
    if (!View24(dib, view)) return 0;
    OutputFile out;
    if (!out.Open(path)) return 0;
    if (!write(view, out)) return 0;  // out's destructor removes the temporary file
    return out.Commit() ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

int JpegFileSave(const char* path, HGLOBAL dib, int progressive, int quality) {
  return SaveThrough(path, dib, [&](const DibView& view, OutputFile& out) {
    return SaveJpeg(view, out.Stream(), progressive != 0, quality);
  });
}

int BmpFileSave(const char* path, HGLOBAL dib) {
  return SaveThrough(path, dib, [&](const DibView& view, OutputFile& out) {
    return SaveBmp(view, out.Stream());
  });
}

int PngFileSave(const char* path, HGLOBAL dib, int interlace) {
  return SaveThrough(path, dib, [&](const DibView& view, OutputFile& out) {
    return SavePng(view, out.Stream(), interlace != 0);
  });
}

// The library numbers its TIFF compressions itself: 0 is none and 5 is
// PackBits (TIFF tag value 32773, not the tag value 5, which is LZW).
int TiffFileSave(const char* path, HGLOBAL dib, int compression) {
  int tag = 0;
  if (compression == kIk5TiffNone)
    tag = 1;  // COMPRESSION_NONE
  else if (compression == kIk5TiffPackBits)
    tag = 32773;  // COMPRESSION_PACKBITS
  else
    return 0;
  return SaveThrough(path, dib, [&](const DibView& view, OutputFile& out) {
    return SaveTiff(view, out.Descriptor(), path, tag);
  });
}

void FreeMemory(HGLOBAL dib) {
  if (!dib) return;  // like free(nullptr): nothing was handed out
  {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.live.erase(dib) == 0) {
      ++r.badReleases;
      return;
    }
  }
  Destroy(dib);
}

// The five modules of the library, bound in this order. Only the first two
// carry entry points the program calls.
struct Module {
  const char* name;
  void (*clear)(Ik5Table&);
  void (*bind)(Ik5Table&, const Ik5Table&);
};

void ClearCom(Ik5Table& t) {
  t.IK5FreeMemory = nullptr;
  t.IK5CreateImage = nullptr;
}
void BindCom(Ik5Table& t, const Ik5Table& b) {
  t.IK5FreeMemory = b.IK5FreeMemory;
  t.IK5CreateImage = b.IK5CreateImage;
}
void ClearFile(Ik5Table& t) {
  t.IK5FileLoad = nullptr;
  t.IK5JpegFileSave = nullptr;
  t.IK5BmpFileSave = nullptr;
  t.IK5PngFileSave = nullptr;
  t.IK5TiffFileSave = nullptr;
}
void BindFile(Ik5Table& t, const Ik5Table& b) {
  t.IK5FileLoad = b.IK5FileLoad;
  t.IK5JpegFileSave = b.IK5JpegFileSave;
  t.IK5BmpFileSave = b.IK5BmpFileSave;
  t.IK5PngFileSave = b.IK5PngFileSave;
  t.IK5TiffFileSave = b.IK5TiffFileSave;
}
void ClearNone(Ik5Table&) {}
void BindNone(Ik5Table&, const Ik5Table&) {}

constexpr Module kModules[] = {
    {"IK5COM", ClearCom, BindCom},       {"IK5FILE", ClearFile, BindFile},
    {"IK5SCAN", ClearNone, BindNone},    {"IK5PRINT", ClearNone, BindNone},
    {"IK5EFFECT", ClearNone, BindNone},
};

}  // namespace
}  // namespace ik5

Ik5Table& Ik5Entries() {
  static Ik5Table table;
  return table;
}

const Ik5Table& Ik5Builtin() {
  static const Ik5Table builtin = [] {
    Ik5Table t;
    t.IK5FileLoad = ik5::FileLoad;
    t.IK5CreateImage = ik5::CreateImage;
    t.IK5JpegFileSave = ik5::JpegFileSave;
    t.IK5BmpFileSave = ik5::BmpFileSave;
    t.IK5PngFileSave = ik5::PngFileSave;
    t.IK5TiffFileSave = ik5::TiffFileSave;
    t.IK5FreeMemory = ik5::FreeMemory;
    return t;
  }();
  return builtin;
}

void LoadImagingLibraries() {
  // The modules are linked in, so each one is always available once cleared.
  for (const ik5::Module& module : ik5::kModules) {
    module.clear(Ik5Entries());
    module.bind(Ik5Entries(), Ik5Builtin());
  }
}

void FreeImagingLibraries() {
  for (const ik5::Module& module : ik5::kModules) module.clear(Ik5Entries());
}

Ik5Direct Ik5LoadInto(const char* path, const Ik5RowsFor& rows) { return ik5::LoadInto(path, rows); }

bool Ik5ReadImageSize(const char* path, int& width, int& height) {
  ik5::ImageSize size;
  ik5::LoadOrProbe(path, &size);
  if (size.width <= 0 || size.height <= 0) return false;
  width = static_cast<int>(size.width);
  height = static_cast<int>(size.height);
  return true;
}

BYTE* GlobalLock(HGLOBAL dib) {
  if (!dib || !ik5::IsLive(dib)) return nullptr;
  return dib->bytes;
}

std::size_t GlobalSize(HGLOBAL dib) {
  if (!dib || !ik5::IsLive(dib)) return 0;
  return dib->size;
}

void GlobalUnlock(HGLOBAL) {}

std::size_t Ik5LiveDibCount() {
  ik5::Registry& r = ik5::TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.live.size();
}

std::size_t Ik5BadReleaseCount() {
  ik5::Registry& r = ik5::TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.badReleases;
}
