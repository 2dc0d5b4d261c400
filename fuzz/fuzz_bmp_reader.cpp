// The BMP reader of the mask, overlay and base files (its own, not the
// imaging library's), on an image of a fixed small size as the editor holds.
#include "fuzz/fuzz_input.h"
#include "image/zn_image.h"
#include "platform/base/file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Setup();
  const std::string& path = fuzz::WriteInput(data, size, ".bmp");
  CZnImage image(4, 3, 10, 20, 30);
  image.FillMask(128);
  image.CopyPixelsToOver();
  try {
    image.LoadBmpToOver(path);
    image.MergeBmpToMask(path, 1);
    image.LoadBmpToMask(path);
    image.LoadBmpToBase(path);
    image.Compose();
  } catch (const CFileException&) {
    // a refused file, as the program reports it
  }
  return 0;
}
