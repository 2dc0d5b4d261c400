// The image load the program makes for every photo (CZnImage::LoadFile,
// through the imaging library's table), one target per format: the input's
// first bytes are replaced by the format's signature, so that the fuzzer's
// time goes to that decoder. The size probe of a row click reads the same
// file first.
#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "image/zn_image.h"

namespace {

#if defined(FUZZ_FORMAT_JPEG)
const unsigned char kSignature[] = {0xFF, 0xD8, 0xFF};
#elif defined(FUZZ_FORMAT_PNG)
const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
#elif defined(FUZZ_FORMAT_TIFF)
const unsigned char kSignature[] = {'I', 'I', 42, 0};
#elif defined(FUZZ_FORMAT_BMP)
const unsigned char kSignature[] = {'B', 'M'};
#else
#error "one FUZZ_FORMAT_ is defined per target"
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Setup();
  std::vector<std::uint8_t> bytes(data, data + size);
  if (bytes.size() < sizeof kSignature) bytes.resize(sizeof kSignature);
#if defined(FUZZ_FORMAT_TIFF)
  // Big-endian TIFF is as much the format as little-endian: keep either.
  if (!(bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && bytes[3] == 42))
#endif
    std::memcpy(bytes.data(), kSignature, sizeof kSignature);
  const std::string& path = fuzz::WriteInput(bytes.data(), bytes.size(), ".img");
  CZnImage image;
  const CSize probed = image.GetFileImageSize(path);
  if (image.LoadFile(path)) {
    // A picture that loads has the size its headers gave.
    if (probed.cx != image.width || probed.cy != image.height) std::abort();
  }
  return 0;
}
