// The value of one rank among each byte's 3 × 3 window, over a run of
// three-channel pixels: the 3 × 3 median of RemoveNoise and the rank filter
// of radius 1 share it.
#pragma once

#include "platform/base/types.h"

namespace lumareth::image {

// out[i] (0 <= i < count) becomes the value of rank `rank` (0 the smallest,
// 8 the largest) among the nine bytes above[i + d], here[i + d] and
// below[i + d], d = −3, 0, 3: one channel of a pixel and of its left and
// right neighbours, in three rows. Reads bytes −3 .. count + 2 of each row,
// which `out` must not overlap. A rank outside 0 .. 8 writes nothing.
void RankOf3x3Row(const BYTE* above, const BYTE* here, const BYTE* below, BYTE* out, int count, int rank);

}  // namespace lumareth::image
