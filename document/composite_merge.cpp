#include "document/composite_merge.h"

#include <algorithm>

#include "image/pixel_math.h"
#include "platform/base/message_pump.h"
#include "platform/base/text.h"

namespace {

// Replaces the image's pixel with the running result's where `prefer` says so.
template <typename Prefer>
void TakeRunningWhere(BYTE* image, const BYTE* running, const PlaneShape& shape, Prefer prefer) {
  for (int r = 0; r < shape.height; ++r) {
    DrainMessageQueue();
    BYTE* out = image + static_cast<std::size_t>(r) * shape.stride;
    const BYTE* run = running + static_cast<std::size_t>(r) * shape.stride;
    for (int x = 0; x < shape.width * 3; x += 3) {
      if (prefer(out + x, run + x, r, x)) {
        out[x] = run[x];
        out[x + 1] = run[x + 1];
        out[x + 2] = run[x + 2];
      }
    }
  }
}

double Brightness(const BYTE* p) { return Luma(p[2], p[1], p[0]); }

int SquaredDistance(const BYTE* p, const BYTE* m) {
  const int db = p[0] - m[0], dg = p[1] - m[1], dr = p[2] - m[2];
  return dr * dr + dg * dg + db * db;
}

}  // namespace

void MergeLighten(BYTE* image, const BYTE* running, const PlaneShape& shape) {
  TakeRunningWhere(image, running, shape,
                   [](const BYTE* img, const BYTE* run, int, int) { return Brightness(run) > Brightness(img); });
}

void MergeDarken(BYTE* image, const BYTE* running, const PlaneShape& shape) {
  TakeRunningWhere(image, running, shape,
                   [](const BYTE* img, const BYTE* run, int, int) { return Brightness(img) > Brightness(run); });
}

void DecayPlane(BYTE* plane, const PlaneShape& shape, int decay) {
  for (int r = 0; r < shape.height; ++r) {
    DrainMessageQueue();
    BYTE* row = plane + static_cast<std::size_t>(r) * shape.stride;
    if (decay <= 0) continue;
    for (int x = 0; x < shape.width * 3; ++x) row[x] = static_cast<BYTE>(std::max(row[x] - decay, 0));
  }
}

void CopyDecayed(BYTE* target, const BYTE* source, const PlaneShape& shape, int decay) {
  for (int r = 0; r < shape.height; ++r) {
    DrainMessageQueue();
    const std::size_t offset = static_cast<std::size_t>(r) * shape.stride;
    BYTE* out = target + offset;
    const BYTE* in = source + offset;
    if (decay <= 0) {
      std::copy(in, in + shape.stride, out);
      continue;
    }
    for (int x = 0; x < shape.width * 3; ++x) out[x] = static_cast<BYTE>(std::max(in[x] - decay, 0));
    std::copy(in + shape.width * 3, in + shape.stride, out + shape.width * 3);
  }
}

void MergeAddAverage(BYTE* image, std::int32_t* sums, int count, const PlaneShape& shape) {
  if (count <= 0) return;
  for (int r = 0; r < shape.height; ++r) {
    DrainMessageQueue();
    const std::size_t offset = static_cast<std::size_t>(r) * shape.stride;
    BYTE* row = image + offset;
    std::int32_t* sum = sums + offset;
    for (int x = 0; x < shape.width * 3; ++x) {
      sum[x] += row[x];
      row[x] = static_cast<BYTE>(sum[x] / count);
    }
  }
}

void MergeAdd(BYTE* image, std::int32_t* sums, const PlaneShape& shape) {
  for (int r = 0; r < shape.height; ++r) {
    DrainMessageQueue();
    const std::size_t offset = static_cast<std::size_t>(r) * shape.stride;
    BYTE* row = image + offset;
    std::int32_t* sum = sums + offset;
    for (int x = 0; x < shape.width * 3; ++x) {
      sum[x] = std::min(sum[x] + row[x], 255);
      row[x] = static_cast<BYTE>(sum[x]);
    }
  }
}

void MergeDetectMoving(BYTE* image, const BYTE* running, const BYTE* mean, const PlaneShape& shape) {
  TakeRunningWhere(image, running, shape, [&](const BYTE* img, const BYTE* run, int r, int x) {
    const BYTE* m = mean + static_cast<std::size_t>(r) * shape.stride + x;
    return SquaredDistance(run, m) > SquaredDistance(img, m);
  });
}

void MergeRemoveMoving(BYTE* image, const BYTE* running, const BYTE* mean, const PlaneShape& shape) {
  TakeRunningWhere(image, running, shape, [&](const BYTE* img, const BYTE* run, int r, int x) {
    const BYTE* m = mean + static_cast<std::size_t>(r) * shape.stride + x;
    return SquaredDistance(img, m) > SquaredDistance(run, m);
  });
}

std::vector<int> WalkIndices(WalkOrder order, int n) {
  std::vector<int> out;
  if (n <= 0) return out;
  out.reserve(n);
  switch (order) {
    case WalkOrder::forward:
      for (int i = 0; i < n; ++i) out.push_back(i);
      break;
    case WalkOrder::reverse:
      for (int i = n - 1; i >= 0; --i) out.push_back(i);
      break;
    case WalkOrder::bothEnds:
      for (int i = 0; i < (n + 1) / 2; ++i) {
        out.push_back(i);
        if (n - 1 - i != i) out.push_back(n - 1 - i);
      }
      break;
  }
  return out;
}

std::string ResultFileName(const std::string& prefix, const std::string& sourceName) {
  const std::size_t length = Utf8Length(sourceName);
  return prefix + Utf8Left(sourceName, length >= 4 ? length - 4 : 0) + ".jpg";
}
