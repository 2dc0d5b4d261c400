#include <cstdio>

int main() {
  std::puts("Lumareth: the image engine is built; its desktop window is not built yet.");
  std::puts("Run scripts/test.sh to build and run the test suite.");
  return 0;
}
