// The C run-time's pseudo-random generator, carried as our own so that every
// random effect draws the same sequence on every platform: a 32-bit state,
// state = state * 214013 + 2531011, result (state >> 16) & 0x7FFF.
// One state for the user-interface thread, where all image work runs.
#pragma once

#include <cstdint>

void CrtSrand(std::uint32_t seed);
int CrtRand();  // 0 .. 32767
