// Runs a piece of a test with the row bands split as asked, or with the wide
// vector loops allowed or forbidden, and restores the setting afterwards:
// the model tests check that neither changes a byte.
#pragma once

#include <functional>

#include "image/row_bands.h"

// Runs the body with the row bands as given, then restores them.
inline void WithBands(lumareth::image::RowBandLimits limits, const std::function<void()>& body) {
  const auto previous = lumareth::image::SetRowBandLimits(limits);
  body();
  lumareth::image::SetRowBandLimits(previous);
}

// Runs the body with the wide vector loops allowed or not, then restores
// the setting. On a processor without them both runs take the baseline.
inline void WithWideVectors(bool allowed, const std::function<void()>& body) {
  const bool previous = lumareth::image::SetWideVectorsAllowed(allowed);
  body();
  lumareth::image::SetWideVectorsAllowed(previous);
}
