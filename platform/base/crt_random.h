// The C run-time's pseudo-random generator, carried as our own so that every
// random effect draws the same sequence on every platform: a 32-bit state,
// state = state * 214013 + 2531011, result (state >> 16) & 0x7FFF.
// One state for the user-interface thread, where all image work runs.
#pragma once

#include <cstdint>

void CrtSrand(std::uint32_t seed);
int CrtRand();  // 0 .. 32767

// The state the shared generator holds now (the next draw steps from it).
std::uint32_t CrtState();

// The state `draws` steps after `state`, in a few dozen multiplications:
// each step is an affine map modulo 2^32, and so is any number of them.
// Lets work that draws on several threads start each part where the one
// sequence would be, and leave the shared state where it would end.
std::uint32_t CrtSkip(std::uint32_t state, std::uint64_t draws);

// The recurrence on a state of the caller's own: the same draws as the
// shared generator from the same state, on any thread.
class CrtStream {
 public:
  explicit CrtStream(std::uint32_t state) : state_(state) {}
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }
  std::uint32_t State() const { return state_; }

 private:
  std::uint32_t state_;
};
