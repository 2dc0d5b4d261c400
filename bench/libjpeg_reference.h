// libjpeg called directly, as the yardstick the benchmarks compare against:
// top-down RGB rows encoded at a quality with full-resolution colour (as our
// saver writes at quality 100), and decoded into a buffer.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

// Reads height top-down rows of width*3 bytes from rgb, so the vector must hold at least
// width*height*3 bytes. Returns false only when the file cannot be opened or closing it fails.
inline bool LibjpegEncodeRgb(const std::string& path, const std::vector<unsigned char>& rgb, int width,
                             int height, int quality = 100) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  // The defaults halve the chroma resolution; forcing every sampling factor to 1 keeps
  // full-resolution colour.
  for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  jpeg_start_compress(&c, TRUE);
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  while (c.next_scanline < c.image_height) {
    // Each row is found from next_scanline, which libjpeg advances after every written row.
    JSAMPROW row = const_cast<unsigned char*>(rgb.data()) + c.next_scanline * stride;
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return std::fclose(f) == 0;
}

inline bool LibjpegDecodeRgb(const std::string& path, std::vector<unsigned char>& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_stdio_src(&d, f);
  jpeg_read_header(&d, TRUE);
  // Set after the header is read and before decompression starts, so the output is RGB whatever
  // the file's colour space.
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  const std::size_t stride = static_cast<std::size_t>(d.output_width) * 3;
  // The buffer only grows, never shrinks, so a reused larger buffer keeps bytes past the decoded
  // picture. Once the file opens, the function returns true.
  if (out.size() < stride * d.output_height) out.resize(stride * d.output_height);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = out.data() + d.output_scanline * stride;
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  std::fclose(f);
  return true;
}
