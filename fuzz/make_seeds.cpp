// Writes the harnesses' starting inputs, made by the program's own writers
// (no photo is kept in the sources): make_seeds <folder> fills
// <folder>/<target>/ for every harness.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "codec/ik5.h"
#include "image/zn_image.h"
#include "platform/headless/scripted_services.h"

namespace {

// Succeeds when the folder is created or already exists, so a second run into the same folder goes
// on.
bool MakeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST; }

void WriteText(const std::string& path, const std::string& text) {
  // The temporary stream writes and closes at the end of the statement; a failed write is not
  // reported.
  std::ofstream(path, std::ios::binary) << text;
}

// A small picture with a gradient, so that every codec has something to code.
HGLOBAL Picture(int width, int height) {
  // A 24-bit image; its rows are padded to StrideOf(width) bytes, which the loop below follows.
  HGLOBAL dib = Ik5Builtin().IK5CreateImage(width, height, 24, 0, 0, 0);
  BYTE* bits = GlobalLock(dib) + kDibHeaderSize;
  const int stride = CZnImage::StrideOf(width);
  for (int r = 0; r < height; ++r)
    for (int x = 0; x < width; ++x)
      for (int k = 0; k < 3; ++k) bits[r * stride + x * 3 + k] = static_cast<BYTE>(x * 40 + r * 25 + k * 70);
  return dib;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds <folder>\n");
    return 2;
  }
  lumareth::headless::ScopedHeadlessServices services;
  LoadImagingLibraries();
  const Ik5Table& ik5 = Ik5Builtin();
  const std::string root = argv[1];
  bool ok = MakeFolder(root);
  for (const char* target : {"fuzz_load_jpeg", "fuzz_load_png", "fuzz_load_tiff", "fuzz_load_bmp",
                             "fuzz_bmp_reader", "fuzz_snapshot", "fuzz_profile"})
    ok = ok && MakeFolder(root + "/" + target);
  // A folder that cannot be made stops the run before any seed is written.
  if (!ok) return 1;

  HGLOBAL picture = Picture(7, 5);
  HGLOBAL mask = Picture(4, 3);
  // `&&` stops at the first failed save and skips the rest, but both pictures are still freed
  // below.
  ok = ik5.IK5JpegFileSave((root + "/fuzz_load_jpeg/baseline.jpg").c_str(), picture, 0, 90) &&
       ik5.IK5JpegFileSave((root + "/fuzz_load_jpeg/progressive.jpg").c_str(), picture, 1, 50) &&
       ik5.IK5PngFileSave((root + "/fuzz_load_png/plain.png").c_str(), picture, 0) &&
       ik5.IK5PngFileSave((root + "/fuzz_load_png/interlaced.png").c_str(), picture, 1) &&
       ik5.IK5TiffFileSave((root + "/fuzz_load_tiff/none.tif").c_str(), picture, kIk5TiffNone) &&
       ik5.IK5TiffFileSave((root + "/fuzz_load_tiff/packbits.tif").c_str(), picture, kIk5TiffPackBits) &&
       ik5.IK5BmpFileSave((root + "/fuzz_load_bmp/picture.bmp").c_str(), picture) &&
       ik5.IK5BmpFileSave((root + "/fuzz_bmp_reader/mask.bmp").c_str(), mask);
  ik5.IK5FreeMemory(picture);
  ik5.IK5FreeMemory(mask);

  CZnImage snapshot(5, 4, 10, 200, 30);
  snapshot.SaveSnapshot(root + "/fuzz_snapshot/snapshot.snap");
  // A tile of side 4: its side twice, then its rows.
  std::string tile(8 + CZnImage::StrideOf(4) * 4, '\x55');
  // The header is two 32-bit sides in the machine's byte order, followed by four rows of
  // StrideOf(4) bytes.
  const std::int32_t side = 4;
  std::memcpy(&tile[0], &side, 4);
  std::memcpy(&tile[4], &side, 4);
  WriteText(root + "/fuzz_snapshot/tile4", tile);

  WriteText(root + "/fuzz_profile/profile.ini",
            "[frame]\nre_bar=SHOW\nright_bar=HIDE\n\n[edit]\nedit1=out\nedit2=\\s x\\x3D\\n\n"
            "; comment\n[view]\nsFit=TRUE\n");
  // Only the folder steps and the codec saves decide the exit code; the snapshot and text writes
  // are not checked.
  return ok ? 0 : 1;
}
