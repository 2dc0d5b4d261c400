// Work over the rows of a plane split into bands that run on several
// threads. Only for loops whose result does not depend on the order of the
// rows (each output row from its own input rows): the bytes written are the
// same as a loop from the first row to the last. Small planes, and machines
// with one core, run inline on the calling thread.
#pragma once

#include <cstddef>
#include <functional>

namespace lumareth::image {

// Calls band(first, last) for consecutive ranges [first, last) covering
// [0, rows), and returns when all have run. `pixelsPerRow` sizes the work.
// An exception from a band reaches the caller after every band has ended.
void ForEachRowBand(int rows, std::size_t pixelsPerRow, const std::function<void(int first, int last)>& band);

// How the bands are cut: at most `threads` of them (0: one per core, up to
// 16), and none below `minPixels` pixels of work in all. Benchmarks time one
// thread with {1, ...}; tests split small pictures with {n, 0}.
struct RowBandLimits {
  int threads = 0;
  std::size_t minPixels = std::size_t{1} << 18;
};

// Installs the limits and hands back the ones they replace. Set them while no
// band runs.
RowBandLimits SetRowBandLimits(RowBandLimits limits);

// Whether the pixel loops may take the wider vector instructions they find
// on this processor at run time (true by default). Either way they write the
// same bytes; tests turn it off to check the baseline loops too. Set it
// while no band runs; the previous setting is handed back.
bool SetWideVectorsAllowed(bool allowed);

// True when the wide loops are allowed and the processor has AVX2.
bool UseAvx2();

}  // namespace lumareth::image
