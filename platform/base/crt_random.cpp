#include "platform/base/crt_random.h"

namespace {
std::uint32_t g_state = 1;  // the run time's state before any seeding
}

void CrtSrand(std::uint32_t seed) { g_state = seed; }

int CrtRand() {
  CrtStream stream(g_state);
  const int draw = stream.Next();
  g_state = stream.State();
  return draw;
}

std::uint32_t CrtState() { return g_state; }

std::uint32_t CrtSkip(std::uint32_t state, std::uint64_t draws) {
  // state -> a * state + c for 2^k steps, squared into 2^(k+1) steps.
  std::uint32_t a = 214013u, c = 2531011u;
  for (; draws != 0; draws >>= 1) {
    if (draws & 1) state = a * state + c;
    c = a * c + c;
    a = a * a;
  }
  return state;
}
