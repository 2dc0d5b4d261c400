// The profile reader: any bytes as the INI file, then the reads the program
// makes and a write that must read back what it wrote.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "platform/base/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = fuzz::WriteInput(data, size, ".ini");
  CProfile profile(path);
  profile.GetProfileString("frame", "re_bar");
  profile.GetProfileIntClamped("edit", "edit1", 5, 0, 100);
  // The first section and entry of the input, as names to look up.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string section = text.substr(0, text.find('\n'));
  profile.GetProfileString(section, section);
  if (profile.WriteProfileString(section, "fuzz", text)) {
    CProfile again(path);
    if (again.GetProfileString(section, "fuzz") != text) std::abort();
  }
  return 0;
}
