// Light diffusion and light sources: bright pixels spill their light over a
// disc or along lines; a light source paints a round or cross-shaped light
// that fades into the picture.
#include "effects/light.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "effects/effect_contract.h"
#include "image/zn_image.h"
#include "platform/base/progress.h"

namespace lumareth::effects {

bool OnLightLine(int dx, int dy, double angle) {
  if (std::fabs(angle) <= kLightPi * 0.25) return dy == static_cast<int>(dx * std::tan(angle));
  return dx == static_cast<int>(dy * std::tan(kLightPi * 0.5 - angle));
}

namespace {

// Within the disc of radius R (64-bit: no radius overflows the squares).
bool InDisc(int dx, int dy, int radius) {
  const std::int64_t r = radius;
  return static_cast<std::int64_t>(dx) * dx + static_cast<std::int64_t>(dy) * dy < r * r;
}

LightOffset MakeOffset(int dx, int dy, int radius) {
  const double d = std::sqrt(static_cast<double>(static_cast<std::int64_t>(dx) * dx + static_cast<std::int64_t>(dy) * dy));
  return {dx, dy, d, radius - d};
}

// The one offset of a line per column (shallow) or per row (steep), for
// every column or row the picture can reach.
void AddLineOffsets(double angle, int reachX, int reachY, std::vector<std::pair<int, int>>& found) {
  if (std::fabs(angle) <= kLightPi * 0.25) {
    const double slope = std::tan(angle);
    for (int dx = -reachX; dx <= reachX; ++dx) found.emplace_back(static_cast<int>(dx * slope), dx);
  } else {
    const double slope = std::tan(kLightPi * 0.5 - angle);
    for (int dy = -reachY; dy <= reachY; ++dy) found.emplace_back(dy, static_cast<int>(dy * slope));
  }
}

}  // namespace

std::vector<LightOffset> LightOffsets(int radius, std::span<const double> angles, int cols, int rows) {
  std::vector<LightOffset> offsets;
  if (radius < 1 || cols < 1 || rows < 1) return offsets;
  // An offset of a whole side or more never lands inside the plane.
  const int reachX = std::min(radius - 1, cols - 1);
  const int reachY = std::min(radius - 1, rows - 1);
  if (angles.empty()) {
    for (int dy = -reachY; dy <= reachY; ++dy)
      for (int dx = -reachX; dx <= reachX; ++dx)
        if (InDisc(dx, dy, radius)) offsets.push_back(MakeOffset(dx, dy, radius));
    return offsets;
  }
  // (dy, dx) pairs of every line, sorted and counted once.
  std::vector<std::pair<int, int>> found;
  for (double angle : angles) AddLineOffsets(angle, reachX, reachY, found);
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  for (auto [dy, dx] : found)
    if (dx >= -reachX && dx <= reachX && dy >= -reachY && dy <= reachY && InDisc(dx, dy, radius))
      offsets.push_back(MakeOffset(dx, dy, radius));
  return offsets;
}

namespace {

// Offsets of one row (dy) with consecutive dx: offsets[first .. first + count).
struct OffsetRun {
  int dy;
  int dx;
  int count;
  std::size_t first;
};

std::vector<OffsetRun> RunsOf(const std::vector<LightOffset>& offsets) {
  std::vector<OffsetRun> runs;
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    const LightOffset& o = offsets[i];
    if (!runs.empty()) {
      OffsetRun& last = runs.back();
      if (last.dy == o.dy && last.dx + last.count == o.dx) {
        ++last.count;
        continue;
      }
    }
    runs.push_back({o.dy, o.dx, 1, i});
  }
  return runs;
}

}  // namespace

void SpreadLight(const BYTE* source, BYTE* out, int cols, int rows, std::ptrdiff_t stride, int radius,
                 BYTE threshold, const std::vector<LightOffset>& offsets, const std::function<void(int)>& rowDone) {
  // byte / R for every byte: the same double the formula divides out.
  double share[256];
  for (int v = 0; v < 256; ++v) share[v] = static_cast<double>(v) / radius;
  // Row by row, each row's offsets cut to the plane once.
  const std::vector<OffsetRun> runs = RunsOf(offsets);
  for (int y = 0; y < rows; ++y) {
    const BYTE* sourceRow = source + y * stride;
    for (int x = 0; x < cols; ++x) {
      const BYTE* s = sourceRow + x * 3;
      if (s[0] < threshold && s[1] < threshold && s[2] < threshold) continue;
      const double lit[3] = {share[s[0]], share[s[1]], share[s[2]]};
      for (const OffsetRun& run : runs) {
        const int ty = y + run.dy;
        if (ty < 0 || ty >= rows) continue;
        const int start = x + run.dx;
        const int lo = start < 0 ? 0 : start;
        const int hi = start + run.count < cols ? start + run.count : cols;
        const LightOffset* o = offsets.data() + run.first + (lo - start);
        const BYTE* t = source + ty * stride + lo * 3;
        BYTE* q = out + ty * stride + lo * 3;
        for (int tx = lo; tx < hi; ++tx, ++o, t += 3, q += 3)
          for (int k = 0; k < 3; ++k) {
            // v is a blend of s and t: it cannot pass a byte at or above both.
            if (s[k] <= q[k] && t[k] <= q[k]) continue;
            const BYTE v = StoreChannel(lit[k] * o->rest + share[t[k]] * o->d);
            if (q[k] < v) q[k] = v;
          }
      }
    }
    rowDone(y);
  }
}

}  // namespace lumareth::effects

namespace {

using lumareth::effects::LightOffsets;
using lumareth::effects::LightOver;
using lumareth::effects::SpreadLight;

// The spread over the picture along `angles` (none: the disc).
void Diffuse(CZnImage& image, int radius, std::span<const double> angles, BYTE threshold) {
  // The spread only raises what `pixels` holds: the picture after the
  // caller's base copy, black in a plane made for the call.
  if (!image.PrepareEffectOutput()) return;
  if (radius < 1) return;
  const auto offsets = LightOffsets(radius, angles, image.width, image.height);
  SpreadLight(image.basePixels, image.pixels, image.width, image.height, image.Stride(), radius, threshold, offsets,
              [](int) { ProgressStep(); });
}

// The light at (x, y) with distance(dx, dy) over every pixel, row by row.
template <typename Distance>
void PaintLight(CZnImage& image, int x, int y, int spread, int size, const BYTE light[3], Distance distance) {
  if (!image.PrepareEffectOutput()) return;
  const std::size_t stride = static_cast<std::size_t>(image.Stride());
  for (int i = 0; i < image.height; ++i) {
    const BYTE* in = image.basePixels + static_cast<std::size_t>(i) * stride;
    BYTE* out = image.pixels + static_cast<std::size_t>(i) * stride;
    // Differences in double: a point far outside the picture overflows nothing.
    const double dy = static_cast<double>(i) - y;
    for (int j = 0; j < image.width; ++j) {
      const double m = distance(static_cast<double>(j) - x, dy);
      for (int k = 0; k < 3; ++k) out[j * 3 + k] = LightOver(in[j * 3 + k], light[k], m, size, spread);
    }
    ProgressStep();
  }
}

}  // namespace

void CZnImage::LightDiffusionCloud(int radius, BYTE threshold) { Diffuse(*this, radius, {}, threshold); }

void CZnImage::LightDiffusionLine(int radius, double angle, BYTE threshold) {
  const double angles[] = {angle};
  Diffuse(*this, radius, angles, threshold);
}

void CZnImage::LightDiffusionCross(int radius, double angle1, double angle2, BYTE threshold) {
  const double angles[] = {angle1, angle2};
  Diffuse(*this, radius, angles, threshold);
}

void CZnImage::LightDiffusionSnow(int radius, double angle1, double angle2, double angle3, BYTE threshold) {
  const double angles[] = {angle1, angle2, angle3};
  Diffuse(*this, radius, angles, threshold);
}

void CZnImage::AddLightSphere(int x, int y, int spread, int size, BYTE red, BYTE green, BYTE blue) {
  const BYTE light[3] = {blue, green, red};
  PaintLight(*this, x, y, spread, size, light, [](double dx, double dy) { return std::sqrt(dx * dx + dy * dy); });
}

void CZnImage::AddLightCrossLaser(int x, int y, int spread, int size, BYTE red, BYTE green, BYTE blue) {
  const BYTE light[3] = {blue, green, red};
  PaintLight(*this, x, y, spread, size, light,
             [](double dx, double dy) { return std::sqrt(std::fabs(dx * dx - dy * dy)); });
}
