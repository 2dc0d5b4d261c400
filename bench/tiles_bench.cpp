// The tile effects on a generated 24-megapixel frame (6000 × 4000), each as
// the command runs it (base copy, routine, base released), printed as a
// ratio to one memcpy of the plane; the polygon tiles also as tiles per
// second. Run by hand:
//   build/bench/tiles_bench [repeats]
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_frame.h"
#include "effects/lattice.h"

using namespace bench;

namespace {

// One benchmark row: its printed name, the routine run on the image, and how many tiles it paints.
// The tile count stays 0 where it is not counted, and then no rate is printed.
struct TileCase {
  std::string name;
  std::function<void(CZnImage&)> routine;
  long long tiles = 0;  // tiles painted, where counted
};

// How many tiles a tiling of the frame paints.
long long TileCount(int side, int kind) {
  // The lattice is built from the side and the full frame size, and each tile visited bumps n. The
  // per-column callback does nothing. A kind other than 0, 1 or 2 returns 0.
  const lumareth::effects::TriangleLattice lattice(side, kWidth, kHeight);
  long long n = 0;
  const auto count = [&](const lumareth::effects::LatticeTile&) { ++n; };
  const int points = lattice.ColumnCount() + 2;
  // Kinds 0, 1 and 2 match the order of the names in main's kinds array, so each count lands on
  // its own row.
  if (kind == 0) lumareth::effects::ForEachTriangle(lattice, points, count, [](int) {});
  if (kind == 1) lumareth::effects::ForEachRhombus(lattice, points, count, [](int) {});
  if (kind == 2) lumareth::effects::ForEachHexagon(lattice, points, count, [](int) {});
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = RepeatsArg(argc, argv);
  std::printf("frame %d x %d, best of %d runs\n", kWidth, kHeight, repeats);
  const std::vector<BYTE> frame = MakeFrame();
  const Columns columns{44, 9, 7};
  // The time of one plain copy of the plane; PrintRow shows each case as a ratio to it.
  const double copy = PrintMemcpy(columns, repeats, frame);

  std::vector<TileCase> cases;
  const char* kinds[3] = {"TileTriangles", "TileRhombuses", "TileHexagons"};
  // Three sides times three kinds gives nine cases named like "TileTriangles (5)". Each case
  // captures side and kind by value, so the lambda stays valid after the loop.
  for (int side : {5, 20, 100})
    for (int kind = 0; kind < 3; ++kind)
      cases.push_back({std::string(kinds[kind]) + " (" + std::to_string(side) + ")",
                       [side, kind](CZnImage& im) {
                         if (kind == 0) im.TileTriangles(side);
                         if (kind == 1) im.TileRhombuses(side);
                         if (kind == 2) im.TileHexagons(side);
                       },
                       TileCount(side, kind)});
  // These cases leave tiles at 0, so their rows carry no tiles-per-second figure.
  const std::vector<TileCase> more = {
      {"TileDiscs (20, 0.8)", [](CZnImage& im) { im.TileDiscs(20, 0.8, 0, 0, 0); }},
      {"TileSpheres (20, 5, 50, 0.8, light 2)", [](CZnImage& im) { im.TileSpheres(20, 5, 50, 0.8, 0, 0, 0, 2); }},
      {"TileRoundedBumps (20, 5, 50, 0.8)", [](CZnImage& im) { im.TileRoundedBumps(20, 5, 50, 0.8); }},
      {"TilePatternedSpheres (5, 5, 50, 1.1)", [](CZnImage& im) { im.TilePatternedSpheres(5, 5, 50, 1.1, 0, 0, 0, 0); }},
      {"TilePatternedDiscs (100, 0.5)", [](CZnImage& im) { im.TilePatternedDiscs(100, 0.5, 0, 0, 0); }},
      {"RandomTriangles (1080, 720)", [](CZnImage& im) { im.RandomTriangles(1080, 720); }},
      {"RandomQuadrilaterals (1080, 720)", [](CZnImage& im) { im.RandomQuadrilaterals(1080, 720); }},
      {"RandomTriangles (160, 106)", [](CZnImage& im) { im.RandomTriangles(160, 106); }},
      {"RollHorizontal (-0.0075, 1500)", [](CZnImage& im) { im.RollHorizontal(-0.0075, 1500); }},
      {"RollVertical (0.0075, 1000)", [](CZnImage& im) { im.RollVertical(0.0075, 1000); }},
      {"ScaleNearest to 12000 x 8000", [](CZnImage& im) { im.ScaleNearest(12000, 8000); }},
      {"ScaleBilinear to 12000 x 8000", [](CZnImage& im) { im.ScaleBilinear(12000, 8000); }},
      {"ReduceClean to 3000 x 2000", [](CZnImage& im) { im.ReduceClean(3000, 2000, 0xFFFFFF); }},
      {"ReducedImageKaleidoscope (10)", [](CZnImage& im) { im.ReducedImageKaleidoscope(10); }},
  };
  // They are appended after the polygon cases, so rows print in that order.
  cases.insert(cases.end(), more.begin(), more.end());
  for (const TileCase& c : cases) {
    const double t = CommandTime(repeats, frame, c.routine);
    // The buffer starts empty, so rows without a count add nothing. snprintf cuts anything longer
    // than 63 characters.
    char extra[64] = "";
    // t is in seconds. For example, 2,000,000 tiles in 0.5 s prints as 4.00 M tiles/s.
    if (c.tiles > 0) std::snprintf(extra, sizeof extra, "  %9lld tiles, %6.2f M tiles/s", c.tiles, c.tiles / t / 1e6);
    PrintRow(columns, c.name, t, copy, extra);
  }
  return 0;
}
