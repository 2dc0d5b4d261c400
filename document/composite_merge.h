// The per-pixel merges of the composite runs, as tight passes over whole
// planes. Each pass drains the window system's queue on the calling thread so
// that the window stays responsive and "中止" can be pressed while a large
// photograph is merged: on a small plane once at the start of every pixel
// row; on a large one (half a megapixel and more) once before every block of
// rows, the block's rows being merged in bands on several threads. Every row
// is merged from the same rows of the inputs only, so the bytes are the same
// whichever thread merges it. A pass always runs to its end: a stop pressed
// during a drain is seen by the caller after the pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/types.h"

// Where a pass runs: on the interface thread, draining its queue as said
// above, or on another thread while the interface thread pauses between
// files (no drain: only the interface thread may deliver its messages).
enum class MergeThread { interface, worker };

// The geometry of the planes a merge works on (every plane of one merge has it).
struct PlaneShape {
  int width = 0;
  int height = 0;
  int stride = 0;
};

// Lighten (or darken): where the running result's pixel is brighter (darker)
// than the image's, by 0.30 R + 0.59 G + 0.11 B in doubles, the image takes the
// running result's whole pixel; equal brightness keeps the image's pixel.
void MergeLighten(BYTE* image, const BYTE* running, const PlaneShape& shape,
                  MergeThread thread = MergeThread::interface);
void MergeDarken(BYTE* image, const BYTE* running, const PlaneShape& shape,
                 MergeThread thread = MergeThread::interface);

// Lowers every pixel byte by `decay`, clamping at 0.
void DecayPlane(BYTE* plane, const PlaneShape& shape, int decay, MergeThread thread = MergeThread::interface);
// Copies the whole plane (padding included) and lowers every pixel byte of
// the copy by `decay`: the copy and the decay pass in one, row by row.
void CopyDecayed(BYTE* target, const BYTE* source, const PlaneShape& shape, int decay);

// Adds the image's bytes to the running sums (one per plane byte, padding
// included) and sets each pixel byte to sum ÷ count, truncated.
void MergeAddAverage(BYTE* image, std::int32_t* sums, int count, const PlaneShape& shape);
// Adds the image's bytes to the sums, saturating the stored sum at 255, and
// sets each pixel byte to its sum.
void MergeAdd(BYTE* image, std::int32_t* sums, const PlaneShape& shape);

// Moving objects: with squared RGB distances from the mean's pixel, detection
// takes the running result's pixel where it lies farther from the mean than
// the image's, removal where the image's lies farther. Ties keep the image.
void MergeDetectMoving(BYTE* image, const BYTE* running, const BYTE* mean, const PlaneShape& shape);
void MergeRemoveMoving(BYTE* image, const BYTE* running, const BYTE* mean, const PlaneShape& shape);

// The order in which a walk visits the indices 0 .. n-1 of the source list.
enum class WalkOrder { forward, reverse, bothEnds };
std::vector<int> WalkIndices(WalkOrder order, int n);

// The name of a result: prefix + the source name without its last four
// characters (counted as characters, not bytes) + ".jpg".
std::string ResultFileName(const std::string& prefix, const std::string& sourceName);
