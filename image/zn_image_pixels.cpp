// Channel means, black pictures of a new size and square tiles pasted from
// snapshot files (the photomosaic's material).
#include <cstdint>
#include <cstring>
#include <memory>

#include "image/zn_image.h"
#include "platform/base/file.h"

int CZnImage::MeanOfChannel(int channel) const {
  if (!pixels || width <= 0 || height <= 0) return 0;
  // 64 bits: a 32-bit sum overflows past about 8.4 million white pixels.
  std::int64_t sum = 0;
  const int stride = Stride();
  for (int r = 0; r < height; ++r) {
    const BYTE* row = pixels + static_cast<std::size_t>(r) * stride + channel;
    for (int x = 0; x < width; ++x) sum += row[x * 3];
  }
  return static_cast<int>(sum / (static_cast<std::int64_t>(width) * height));
}

int CZnImage::GetMeanRed() const { return MeanOfChannel(2); }
int CZnImage::GetMeanGreen() const { return MeanOfChannel(1); }
int CZnImage::GetMeanBlue() const { return MeanOfChannel(0); }

void CZnImage::AllocatePixels(int w, int h) {
  BYTE* plane = NewPlaneOf(w, h, true);
  ChangeGeometry(w, h);
  FreePlane(pixels);
  pixels = plane;
  bytesPerPixel = 3;
}

void CZnImage::PasteTile(int x, int row, int size, const std::string& path) {
  PasteTileWith(x, row, size, path, 0);
}
void CZnImage::PasteTileRotated90(int x, int row, int size, const std::string& path) {
  PasteTileWith(x, row, size, path, 1);
}
void CZnImage::PasteTileRotated180(int x, int row, int size, const std::string& path) {
  PasteTileWith(x, row, size, path, 2);
}
void CZnImage::PasteTileRotated270(int x, int row, int size, const std::string& path) {
  PasteTileWith(x, row, size, path, 3);
}

// `turn` counts clockwise quarter turns of the picture (rows from the top):
// the tile's top edge ends up facing right, down or left.
void CZnImage::PasteTileWith(int x, int row, int size, const std::string& path, int turn) {
  CFile file(path, CFile::modeRead);
  BYTE header[8];
  file.ReadExact(header, sizeof header);
  std::int32_t w, h;
  std::memcpy(&w, header, 4);
  std::memcpy(&h, header + 4, 4);
  const int tileStride = StrideOf(size);
  const std::uint64_t bytes = static_cast<std::uint64_t>(tileStride) * (size > 0 ? size : 0);
  if (size <= 0 || w != size || h != size || file.GetLength() != 8 + bytes) {
    throw CFileException(CFileException::invalidFile, path, 0,
                         "not a tile of " + std::to_string(size) + " pixels: " + path);
  }
  std::unique_ptr<BYTE[]> tile(new BYTE[bytes]);
  file.ReadExact(tile.get(), static_cast<UINT>(bytes));
  file.Close();
  if (!pixels) return;

  const int stride = Stride();
  for (int v = 0; v < size; ++v) {
    const int targetRow = row + v;
    if (targetRow < 0 || targetRow >= height) continue;
    for (int u = 0; u < size; ++u) {
      const int targetX = x + u;
      if (targetX < 0 || targetX >= width) continue;
      int su = u, sv = v;  // the tile pixel that lands on (u, v)
      switch (turn) {
        case 1: su = size - 1 - v; sv = u; break;
        case 2: su = size - 1 - u; sv = size - 1 - v; break;
        case 3: su = v; sv = size - 1 - u; break;
        default: break;
      }
      const BYTE* from = tile.get() + static_cast<std::size_t>(sv) * tileStride + su * 3;
      BYTE* to = pixels + static_cast<std::size_t>(targetRow) * stride + targetX * 3;
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
}
