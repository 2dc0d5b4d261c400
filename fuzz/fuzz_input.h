// What every harness shares: the input written to a file of its own, since
// the program reads outside bytes only from files, and the headless services
// that take the message boxes a refused file raises.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "codec/ik5.h"
#include "platform/headless/scripted_services.h"

namespace fuzz {

// Binds the imaging library and the headless services once per process.
inline void Setup() {
  static bool done = [] {
    static lumareth::headless::ScopedHeadlessServices services;
    LoadImagingLibraries();
    return true;
  }();
  (void)done;
}

// A path, the same for the whole process, holding exactly these bytes.
inline const std::string& WriteInput(const std::uint8_t* data, std::size_t size,
                                     const char* suffix) {
  static const std::string path = [&] {
    std::string p = "/tmp/lumareth-fuzz-" + std::to_string(::getpid()) + suffix;
    static std::string* removed = new std::string(p);
    std::atexit([] { ::unlink(removed->c_str()); });
    return p;
  }();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return path;
}

}  // namespace fuzz
