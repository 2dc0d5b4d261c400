// Times the first read of generated profiles of growing size (one section of
// many entries, and many sections of few entries) and prints the time per
// entry, which stays flat when reading is linear.
// Run by hand: build/bench/profile_bench [largest entry count]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/base/profile.h"

namespace {

double ReadSeconds(const std::string& path) {
  CProfile profile(path);
  const auto start = std::chrono::steady_clock::now();
  const std::string value = profile.GetProfileString("s0", "e0");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (value.empty()) std::fprintf(stderr, "profile_bench: the first entry was not read\n");
  return seconds;
}

void Write(const std::string& path, int entries, int perSection) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (int i = 0; i < entries; ++i) {
    if (i % perSection == 0) out << "[s" << i / perSection << "]\n";
    out << 'e' << i % perSection << "=value " << i << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int largest = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 128000;
  char folder[] = "/tmp/lumareth-profile-bench-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string path = std::string(folder) + "/Lumareth.ini";
  std::printf("%10s %14s %14s\n", "entries", "one section", "4 per section");
  for (int entries = largest / 16; entries <= largest; entries *= 2) {
    Write(path, entries, entries);
    const double one = ReadSeconds(path);
    Write(path, entries, 4);
    const double many = ReadSeconds(path);
    std::printf("%10d %11.1f ns %11.1f ns  per entry\n", entries, one * 1e9 / entries, many * 1e9 / entries);
  }
  unlink(path.c_str());
  rmdir(folder);
  return 0;
}
