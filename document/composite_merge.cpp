/*
 * Merges one frame into the image plane of a composite run, pixel by pixel, by brightness, by
 * distance from a mean plane, by running sums or by lowering bytes. Every pass goes through
 * ForEveryRow, which visits each row exactly once. It runs either row by row, draining the queue
 * before each row, or in blocks of rows split into bands on several threads, with one drain per
 * block. TakeRunningWhere is the common form of the choosing merges: a predicate sees both pixels,
 * the row and the byte offset, and decides whether the running result's three bytes replace the
 * image's.
 */
#include "document/composite_merge.h"

#include <algorithm>

#include "image/pixel_math.h"
#include "image/row_bands.h"
#include "platform/base/message_pump.h"
#include "platform/base/text.h"

namespace {

// A plane of at least this many pixels is merged in blocks of about this many
// pixels, each block split into bands of rows on several threads; the queue is
// drained on this thread between blocks, so a 24-megapixel frame answers the
// window about fifty times while it is merged.
constexpr std::size_t kBlockPixels = std::size_t{1} << 19;

// Calls rows(r) for every row r of the plane, once each. Every merge writes
// each row from the same row of its inputs only, so the bytes do not depend
// on which thread runs which row.
template <typename Row>
void ForEveryRow(const PlaneShape& shape, const Row& rows, MergeThread thread = MergeThread::interface) {
  const bool drain = thread == MergeThread::interface;
  // The width is clamped to 1 so the block size below never divides by zero, and a negative height
  // counts as no pixels.
  const std::size_t width = static_cast<std::size_t>(std::max(shape.width, 1));
  const std::size_t pixels = width * static_cast<std::size_t>(std::max(shape.height, 0));
  if (pixels < kBlockPixels) {
    for (int r = 0; r < shape.height; ++r) {
      if (drain) DrainMessageQueue();
      rows(r);
    }
    return;
  }
  // Example: a 6000-pixel-wide plane gets 524288 ÷ 6000 = 87 rows per block; a plane wider than
  // 524288 pixels still gets one row.
  const int blockRows = static_cast<int>(std::max<std::size_t>(1, kBlockPixels / width));
  for (int first = 0; first < shape.height; first += blockRows) {
    if (drain) DrainMessageQueue();
    const int count = std::min(blockRows, shape.height - first);
    // Band bounds are relative to the block, hence the offset by first.
    lumareth::image::ForEachRowBand(count, width, [&](int from, int to) {
      for (int r = first + from; r < first + to; ++r) rows(r);
    });
  }
}

// Replaces the image's pixel with the running result's where `prefer` says so.
template <typename Prefer>
void TakeRunningWhere(BYTE* image, const BYTE* running, const PlaneShape& shape, Prefer prefer,
                      MergeThread thread = MergeThread::interface) {
  ForEveryRow(shape, [&](int r) {
    BYTE* out = image + static_cast<std::size_t>(r) * shape.stride;
    const BYTE* run = running + static_cast<std::size_t>(r) * shape.stride;
    // x steps over bytes three at a time and reaches the predicate as a byte offset, so another
    // plane of the same shape can be read at the same place.
    for (int x = 0; x < shape.width * 3; x += 3) {
      if (prefer(out + x, run + x, r, x)) {
        out[x] = run[x];
        out[x + 1] = run[x + 1];
        out[x + 2] = run[x + 2];
      }
    }
  }, thread);
}

// Bytes are stored blue, green, red, so they are handed to Luma in reverse order.
double Brightness(const BYTE* p) { return Luma(p[2], p[1], p[0]); }

int SquaredDistance(const BYTE* p, const BYTE* m) {
  const int db = p[0] - m[0], dg = p[1] - m[1], dr = p[2] - m[2];
  // At most 3 × 255² = 195075, well inside int.
  return dr * dr + dg * dg + db * db;
}

}  // namespace

void MergeLighten(BYTE* image, const BYTE* running, const PlaneShape& shape, MergeThread thread) {
  TakeRunningWhere(
      image, running, shape,
      [](const BYTE* img, const BYTE* run, int, int) { return Brightness(run) > Brightness(img); }, thread);
}

void MergeDarken(BYTE* image, const BYTE* running, const PlaneShape& shape, MergeThread thread) {
  TakeRunningWhere(
      image, running, shape,
      [](const BYTE* img, const BYTE* run, int, int) { return Brightness(img) > Brightness(run); }, thread);
}

void DecayPlane(BYTE* plane, const PlaneShape& shape, int decay, MergeThread thread) {
  ForEveryRow(shape, [&](int r) {
    BYTE* row = plane + static_cast<std::size_t>(r) * shape.stride;
    // A non-positive decay leaves the row unchanged, but the row is still visited, so the queue is
    // drained as usual.
    if (decay <= 0) return;
    for (int x = 0; x < shape.width * 3; ++x) row[x] = static_cast<BYTE>(std::max(row[x] - decay, 0));
  }, thread);
}

void CopyDecayed(BYTE* target, const BYTE* source, const PlaneShape& shape, int decay) {
  ForEveryRow(shape, [&](int r) {
    const std::size_t offset = static_cast<std::size_t>(r) * shape.stride;
    BYTE* out = target + offset;
    const BYTE* in = source + offset;
    if (decay <= 0) {
      std::copy(in, in + shape.stride, out);
      return;
    }
    // Padding bytes past the pixels are copied unchanged, so the copy matches the source outside
    // the pixel bytes.
    for (int x = 0; x < shape.width * 3; ++x) out[x] = static_cast<BYTE>(std::max(in[x] - decay, 0));
    std::copy(in + shape.width * 3, in + shape.stride, out + shape.width * 3);
  });
}

void MergeAddAverage(BYTE* image, std::int32_t* sums, int count, const PlaneShape& shape) {
  // A count of zero or less returns before anything is touched, so the division below never sees
  // zero.
  if (count <= 0) return;
  ForEveryRow(shape, [&](int r) {
    const std::size_t offset = static_cast<std::size_t>(r) * shape.stride;
    BYTE* row = image + offset;
    // The sums share the plane's byte offsets, so the array needs stride × height entries.
    std::int32_t* sum = sums + offset;
    for (int x = 0; x < shape.width * 3; ++x) {
      sum[x] += row[x];
      // Example: a sum of 360 with count 3 sets the byte to 120; 361 also gives 120, truncated.
      row[x] = static_cast<BYTE>(sum[x] / count);
    }
  });
}

void MergeAdd(BYTE* image, std::int32_t* sums, const PlaneShape& shape) {
  ForEveryRow(shape, [&](int r) {
    const std::size_t offset = static_cast<std::size_t>(r) * shape.stride;
    BYTE* row = image + offset;
    std::int32_t* sum = sums + offset;
    for (int x = 0; x < shape.width * 3; ++x) {
      // The stored sum saturates: 200 plus 100 stores 255, and later additions cannot raise it
      // further.
      sum[x] = std::min(sum[x] + row[x], 255);
      row[x] = static_cast<BYTE>(sum[x]);
    }
  });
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
        // The middle index of an odd n is added once: n = 5 gives 0, 4, 1, 3, 2, and n = 4 gives
        // 0, 3, 1, 2.
        if (n - 1 - i != i) out.push_back(n - 1 - i);
      }
      break;
  }
  return out;
}

std::string ResultFileName(const std::string& prefix, const std::string& sourceName) {
  const std::size_t length = Utf8Length(sourceName);
  // Example: prefix r_ and sunset.png give r_sunset.jpg.
  return prefix + Utf8Left(sourceName, length >= 4 ? length - 4 : 0) + ".jpg";
}
