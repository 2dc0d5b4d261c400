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
void ForEachRowBand(int rows, std::size_t pixelsPerRow, const std::function<void(int first, int last)>& band);

}  // namespace lumareth::image
