// Times LoadFile and SaveFile on a generated 6000 × 4000 frame against
// libjpeg's own decode and encode of the same frame, and prints the ratios.
// Run by hand: build/bench/image_file_bench [repetitions]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "codec/ik5.h"
#include "image/zn_image.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

template <typename Fn>
double Best(int reps, Fn&& fn) {
  double best = 1e30;
  for (int i = 0; i < reps; ++i) {
    auto t0 = Clock::now();
    fn();
    best = std::min(best, Seconds(t0, Clock::now()));
  }
  return best;
}

void LibjpegEncode(const std::string& path, const std::vector<unsigned char>& rgb, int w, int h) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  FILE* f = std::fopen(path.c_str(), "wb");
  jpeg_stdio_dest(&c, f);
  c.image_width = w;
  c.image_height = h;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  // Full-resolution colour, as our saver writes at quality 100.
  for (int i = 0; i < c.num_components; ++i) {
    c.comp_info[i].h_samp_factor = 1;
    c.comp_info[i].v_samp_factor = 1;
  }
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(&rgb[static_cast<size_t>(c.next_scanline) * w * 3]);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

void LibjpegDecode(const std::string& path, std::vector<unsigned char>& out) {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  FILE* f = std::fopen(path.c_str(), "rb");
  jpeg_stdio_src(&d, f);
  jpeg_read_header(&d, TRUE);
  jpeg_start_decompress(&d);
  out.resize(static_cast<size_t>(d.output_width) * d.output_height * d.output_components);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = &out[static_cast<size_t>(d.output_scanline) * d.output_width * d.output_components];
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const int w = 6000, h = 4000;
  LoadImagingLibraries();

  // A frame with gradients and texture, so the encoder has real work.
  CZnImage frame(w, h);
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  const int stride = frame.Stride();
  for (int r = 0; r < h; ++r) {
    for (int x = 0; x < w; ++x) {
      const unsigned char red = static_cast<unsigned char>((x * 255) / w);
      const unsigned char green = static_cast<unsigned char>((r * 255) / h);
      const unsigned char blue = static_cast<unsigned char>(((x ^ r) * 7) & 0xFF);
      unsigned char* p = frame.pixels + static_cast<size_t>(r) * stride + x * 3;
      p[0] = blue; p[1] = green; p[2] = red;
      unsigned char* q = &rgb[(static_cast<size_t>(h - 1 - r) * w + x) * 3];
      q[0] = red; q[1] = green; q[2] = blue;
    }
  }

  const std::string dir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  const std::string ours = dir + "/lumareth_bench_ours.jpg";
  const std::string theirs = dir + "/lumareth_bench_libjpeg.jpg";

  const double encodeOurs = Best(reps, [&] { frame.SaveFile(ours, kSaveJpeg, 100); });
  const double encodeLib = Best(reps, [&] { LibjpegEncode(theirs, rgb, w, h); });
  std::vector<unsigned char> decoded;
  const double decodeOurs = Best(reps, [&] {
    CZnImage loaded;
    loaded.LoadFile(ours);
  });
  const double decodeLib = Best(reps, [&] { LibjpegDecode(ours, decoded); });

  std::printf("frame %d x %d, JPEG quality 100, best of %d\n", w, h, reps);
  std::printf("SaveFile  %.3f s   libjpeg encode %.3f s   ratio %.2f\n", encodeOurs, encodeLib,
              encodeOurs / encodeLib);
  std::printf("LoadFile  %.3f s   libjpeg decode %.3f s   ratio %.2f\n", decodeOurs, decodeLib,
              decodeOurs / decodeLib);
  std::remove(ours.c_str());
  std::remove(theirs.c_str());
  FreeImagingLibraries();
  return 0;
}
