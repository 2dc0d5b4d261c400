// The program's own working files: the snapshot (whole and to the base, and
// its size read alone) and the tiles of the mosaic, pasted in all four turns.
#include "fuzz/fuzz_input.h"
#include "image/zn_image.h"
#include "platform/base/file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Setup();
  const std::string& path = fuzz::WriteInput(data, size, ".snap");
  try {
    CZnImage::GetSnapshotWidth(path);
    CZnImage::GetSnapshotHeight(path);
  } catch (const CFileException&) {
  }
  try {
    CZnImage image;
    image.LoadSnapshot(path);
  } catch (const CFileException&) {
  }
  try {
    CZnImage image(5, 4);
    image.LoadSnapshotToBase(path);
  } catch (const CFileException&) {
  }
  // A tile's side comes from the mosaic; try the side the file's size fits.
  CZnImage sheet(16, 16);
  for (int side : {1, 2, 3, 4, 8}) {
    try {
      sheet.PasteTile(0, 0, side, path);
      sheet.PasteTileRotated90(1, 1, side, path);
      sheet.PasteTileRotated180(2, 2, side, path);
      sheet.PasteTileRotated270(3, 3, side, path);
    } catch (const CFileException&) {
    }
  }
  return 0;
}
