// JPEG encode and decode of a 24-megapixel frame at quality 100, through the
// imaging library's entry points and through libjpeg's own API used the same
// way (a file on disk, full-resolution chroma, rows in one pass). Prints the
// best of a few runs and the ratios ours / library. Run by hand:
//   build/bench/codec_bench [width height repeats]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "codec/ik5.h"

// libjpeg after our headers: it defines TRUE and FALSE as macros.
#include "bench/libjpeg_reference.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A photo-like frame: smooth gradients with a little texture and noise.
BYTE Sample(int x, int y, int channel, unsigned& state) {
  state = state * 214013u + 2531011u;
  const int noise = static_cast<int>((state >> 16) & 7) - 4;
  int v = 0;
  switch (channel) {
    case 0: v = (x * 255) / 6000 + ((x / 40 + y / 40) & 1) * 12; break;
    case 1: v = (y * 255) / 4000 + ((x ^ y) & 15); break;
    default: v = 128 + ((x + y) % 97) - 48; break;
  }
  return static_cast<BYTE>(std::clamp(v + noise, 0, 255));
}

}  // namespace

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 6000;
  const int height = argc > 2 ? std::atoi(argv[2]) : 4000;
  const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;

  std::string folder = (std::filesystem::temp_directory_path() / "codec-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string ourFile = folder + "/ours.jpg";
  const std::string libFile = folder + "/library.jpg";

  LoadImagingLibraries();
  const Ik5Table& ik5 = Ik5Entries();

  // The same frame as a DIB (bottom-up BGR) and as top-down RGB rows.
  HGLOBAL dib = ik5.IK5CreateImage(width, height, 24, 255, 255, 255);
  if (!dib) {
    std::fprintf(stderr, "cannot allocate a %dx%d picture\n", width, height);
    return 1;
  }
  std::vector<BYTE> rgb(static_cast<std::size_t>(width) * height * 3);
  {
    BYTE* bits = GlobalLock(dib) + 40;
    const std::size_t stride = ((static_cast<std::size_t>(width) * 24 + 31) >> 3) & ~std::size_t{3};
    unsigned state = 1;
    for (int y = 0; y < height; ++y) {
      BYTE* row = bits + stride * (height - 1 - y);
      for (int x = 0; x < width; ++x) {
        const BYTE r = Sample(x, y, 0, state), g = Sample(x, y, 1, state), b = Sample(x, y, 2, state);
        row[x * 3 + 0] = b;
        row[x * 3 + 1] = g;
        row[x * 3 + 2] = r;
        BYTE* out = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        out[0] = r;
        out[1] = g;
        out[2] = b;
      }
    }
    GlobalUnlock(dib);
  }

  double ourEncode = 1e9, libEncode = 1e9, ourDecode = 1e9, libDecode = 1e9;
  unsigned long checksum = 0;
  std::vector<BYTE> decoded;
  for (int i = 0; i < repeats; ++i) {
    auto t = Clock::now();
    if (!ik5.IK5JpegFileSave(ourFile.c_str(), dib, 0, 100)) {
      std::fprintf(stderr, "IK5JpegFileSave failed\n");
      return 1;
    }
    ourEncode = std::min(ourEncode, Seconds(t));

    t = Clock::now();
    if (!LibjpegEncodeRgb(libFile, rgb, width, height)) {
      std::fprintf(stderr, "library encode failed\n");
      return 1;
    }
    libEncode = std::min(libEncode, Seconds(t));

    t = Clock::now();
    HGLOBAL loaded = ik5.IK5FileLoad(ourFile.c_str());
    if (!loaded) {
      std::fprintf(stderr, "IK5FileLoad failed\n");
      return 1;
    }
    checksum += GlobalLock(loaded)[40];
    ik5.IK5FreeMemory(loaded);
    ourDecode = std::min(ourDecode, Seconds(t));

    t = Clock::now();
    if (!LibjpegDecodeRgb(libFile, decoded)) {
      std::fprintf(stderr, "library decode failed\n");
      return 1;
    }
    checksum += decoded[decoded.size() / 2];
    libDecode = std::min(libDecode, Seconds(t));
  }
  ik5.IK5FreeMemory(dib);
  FreeImagingLibraries();

  const auto size = [](const std::string& p) { return std::filesystem::file_size(p); };
  std::printf("frame %d x %d, JPEG quality 100 (4:4:4), best of %d\n", width, height, repeats);
  std::printf("files: ours %ju bytes, library %ju bytes\n", static_cast<std::uintmax_t>(size(ourFile)),
              static_cast<std::uintmax_t>(size(libFile)));
  std::printf("encode: ours %8.1f ms   library %8.1f ms   ratio %.3f\n", ourEncode * 1e3,
              libEncode * 1e3, ourEncode / libEncode);
  std::printf("decode: ours %8.1f ms   library %8.1f ms   ratio %.3f\n", ourDecode * 1e3,
              libDecode * 1e3, ourDecode / libDecode);
  std::printf("(checksum %lu)\n", checksum);

  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return 0;
}
