// Snapshot files: int32 width, int32 height (little-endian), then the rows of
// the plane exactly as they lie in memory. Base-rows files: the rows of the
// base plane with no header.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <unistd.h>

#include "image/zn_image.h"
#include "platform/base/file.h"
#include "platform/base/progress.h"

namespace {

[[noreturn]] void Reject(const std::string& path, const std::string& why) {
  throw CFileException(CFileException::invalidFile, path, 0, why + ": " + path);
}

void PutInt32(BYTE* out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  out[0] = static_cast<BYTE>(u);
  out[1] = static_cast<BYTE>(u >> 8);
  out[2] = static_cast<BYTE>(u >> 16);
  out[3] = static_cast<BYTE>(u >> 24);
}

std::int32_t GetInt32(const BYTE* in) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(in[0]) |
                                   (static_cast<std::uint32_t>(in[1]) << 8) |
                                   (static_cast<std::uint32_t>(in[2]) << 16) |
                                   (static_cast<std::uint32_t>(in[3]) << 24));
}

// Reads both header fields; raises when the file cannot give them.
void ReadHeader(CFile& file, std::int32_t& w, std::int32_t& h) {
  BYTE header[8];
  file.ReadExact(header, sizeof header);
  w = GetInt32(header);
  h = GetInt32(header + 4);
}

// The plane length a snapshot header promises, or 0 when the header cannot be
// a picture of ours.
std::uint64_t PromisedPlaneBytes(std::int32_t w, std::int32_t h) {
  if (w <= 0 || h <= 0) return 0;
  const int stride = CZnImage::StrideOf(w);
  if (stride <= 0) return 0;
  return static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(h);
}

// Opens a snapshot and checks its header against its length; leaves the file
// positioned at the first row.
std::uint64_t OpenSnapshot(CFile& file, const std::string& path, std::int32_t& w, std::int32_t& h) {
  file.Open(path, CFile::modeRead);
  ReadHeader(file, w, h);
  const std::uint64_t bytes = PromisedPlaneBytes(w, h);
  if (bytes == 0) Reject(path, "not a snapshot (bad size in header)");
  if (file.GetLength() != 8 + bytes) Reject(path, "snapshot length does not match its header");
  return bytes;
}

// Writes a file with a writer function; a failure removes what was written,
// so no half-written snapshot is ever left to be read back.
template <typename Writer>
void WriteWhole(const std::string& path, Writer&& writer) {
  CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::modePrivate);
  try {
    writer(file);
    file.Close();
  } catch (...) {
    ::unlink(path.c_str());
    throw;
  }
}

void ReadAll(CFile& file, BYTE* out, std::uint64_t bytes) {
  while (bytes > 0) {
    const UINT chunk = static_cast<UINT>(std::min<std::uint64_t>(bytes, 1u << 30));
    file.ReadExact(out, chunk);
    out += chunk;
    bytes -= chunk;
  }
}

}  // namespace

void CZnImage::SaveSnapshot(const std::string& path) {
  if (!pixels || width <= 0 || height <= 0) Reject(path, "no picture to save as snapshot");
  WriteWhole(path, [&](CFile& file) {
    BYTE header[8];
    PutInt32(header, width);
    PutInt32(header + 4, height);
    file.Write(header, sizeof header);
    const int stride = Stride();
    for (int r = 0; r < height; ++r) {
      file.Write(pixels + static_cast<std::size_t>(r) * stride, static_cast<UINT>(stride));
    }
  });
}

// Reads a whole snapshot into a new plane; the image is not touched.
std::unique_ptr<BYTE[]> CZnImage::ReadSnapshotPlane(const std::string& path, int& w, int& h) {
  CFile file;
  std::int32_t fw = 0, fh = 0;
  const std::uint64_t bytes = OpenSnapshot(file, path, fw, fh);
  std::unique_ptr<BYTE[]> plane(NewPlaneOf(fw, fh, false));
  ReadAll(file, plane.get(), bytes);
  file.Close();
  w = fw;
  h = fh;
  return plane;
}

void CZnImage::LoadSnapshot(const std::string& path) {
  int w = 0, h = 0;
  std::unique_ptr<BYTE[]> plane = ReadSnapshotPlane(path, w, h);
  ChangeGeometry(w, h);
  FreePlane(pixels);
  pixels = plane.release();
  bytesPerPixel = 3;
}

void CZnImage::LoadSnapshotToBase(const std::string& path) {
  int w = 0, h = 0;
  std::unique_ptr<BYTE[]> plane = ReadSnapshotPlane(path, w, h);
  ChangeGeometry(w, h);
  FreePlane(basePixels);
  copiedBase_ = nullptr;
  basePixels = plane.release();
}

int CZnImage::GetSnapshotWidth(const std::string& path) {
  CFile file(path, CFile::modeRead);
  std::int32_t w = 0, h = 0;
  ReadHeader(file, w, h);
  return w;
}

int CZnImage::GetSnapshotHeight(const std::string& path) {
  CFile file(path, CFile::modeRead);
  std::int32_t w = 0, h = 0;
  ReadHeader(file, w, h);
  return h;
}

void CZnImage::SaveBaseRows(const std::string& path) {
  if (!basePixels || width <= 0 || height <= 0) Reject(path, "no base plane to save");
  WriteWhole(path, [&](CFile& file) {
    const int stride = Stride();
    for (int r = 0; r < height; ++r) {
      ProgressStep();
      file.Write(basePixels + static_cast<std::size_t>(r) * stride, static_cast<UINT>(stride));
    }
  });
}

void CZnImage::LoadBaseRows(const std::string& path) {
  CFile file(path, CFile::modeRead);
  const std::size_t bytes = PlaneSize();
  if (bytes == 0 || file.GetLength() != bytes) {
    Reject(path, "base rows do not match the picture's size");
  }
  std::unique_ptr<BYTE[]> plane(NewPlane(false));
  const int stride = Stride();
  for (int r = 0; r < height; ++r) {
    ProgressStep();
    file.ReadExact(plane.get() + static_cast<std::size_t>(r) * stride, static_cast<UINT>(stride));
  }
  file.Close();
  FreePlane(basePixels);
  copiedBase_ = nullptr;
  basePixels = plane.release();
}

void CZnImage::DeleteFileIfExists(const std::string& path) {
  // Straight to unlink: testing first and deleting after would race.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) CFile::Remove(path);
}
