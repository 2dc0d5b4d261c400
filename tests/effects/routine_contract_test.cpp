// The output plane of every routine that reads the base and writes the
// picture: called on an image whose picture plane has been taken away, the
// routine makes a zero-filled one, so every byte it leaves alone is black,
// and it computes exactly as on a zero-filled plane handed in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "image/zn_image.h"

namespace {

constexpr int kWidth = 13;
constexpr int kHeight = 9;

BYTE* PixelOf(BYTE* plane, int x, int row) { return plane + row * CZnImage::StrideOf(kWidth) + x * 3; }

// Distinct pixels, no byte 0 and every byte below 200, but for two bright
// pixels that the light diffusions spread: (6, 4) and the red of (1, 2).
void PaintPicture(CZnImage& image) {
  for (int r = 0; r < kHeight; ++r)
    for (int x = 0; x < kWidth; ++x) {
      const int i = r * kWidth + x;
      BYTE* p = PixelOf(image.pixels, x, r);
      p[0] = static_cast<BYTE>(1 + i);
      p[1] = static_cast<BYTE>(30 + (7 * i) % 150);
      p[2] = static_cast<BYTE>(40 + (11 * i) % 140);
    }
  BYTE* bright = PixelOf(image.pixels, 6, 4);
  bright[0] = 230;
  bright[1] = 240;
  bright[2] = 250;
  BYTE* red = PixelOf(image.pixels, 1, 2);
  red[0] = 60;
  red[1] = 90;
  red[2] = 210;
}

std::size_t PlaneBytes() { return static_cast<std::size_t>(CZnImage::StrideOf(kWidth)) * kHeight; }

// Two fillings of the plane that differ in every byte: a byte that keeps
// its filling in both runs was not written.
std::vector<BYTE> Filling(bool second) {
  std::vector<BYTE> plane(PlaneBytes());
  for (std::size_t i = 0; i < plane.size(); ++i)
    plane[i] = static_cast<BYTE>(((i * 37 + 11) & 0xFF) ^ (second ? 0xFF : 0));
  return plane;
}

// A pixel of the result on the taken-away plane, known from the routine's
// rules: (0, 0, 0) where they leave it alone with these arguments.
struct KnownPixel {
  int x, row;
  BYTE blue, green, red;
};

struct RoutineCase {
  const char* name;
  std::function<void(CZnImage&)> run;
  // Reads `pixels` as it writes (a maximum with it, errors against it, a
  // change in place): what a byte becomes depends on what the plane held.
  bool readsPixels;
  std::optional<KnownPixel> known;
};

constexpr COLORREF kColor = 0x3080C0;  // red 0xC0, green 0x80, blue 0x30
constexpr COLORREF kOther = 0x102030;

const int* Bayer() {
  static const int matrix[16] = {0, 128, 32, 160, 192, 64, 224, 96, 48, 176, 16, 144, 240, 112, 208, 80};
  return matrix;
}

void Convolve(CZnImage& image, bool withProgress) {
  short kernel[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
  if (withProgress)
    image.ConvolveWithProgress(kernel, 3, 16);
  else
    image.Convolve(kernel, 3, 16);
}

// Black where the routine writes nothing.
std::optional<KnownPixel> Left(int x, int row) { return KnownPixel{x, row, 0, 0, 0}; }

std::vector<RoutineCase> Cases() {
  const auto none = std::nullopt;
  // (12, 8) lies farther than the radius 3 from both bright pixels: no light
  // diffusion reaches it.
  const auto farFromLight = Left(12, 8);
  // Hexagons of side 7 on a picture 13 wide: only the hexagon of the first
  // odd band reaches the right part, and its right edges run from (10, 0)
  // to (13, 6): (12, 1) lies in no hexagon.
  const auto rightNotch = Left(12, 1);
  return {
      // Filters and tone primitives.
      {"Convolve", [](CZnImage& i) { Convolve(i, false); }, false, none},
      {"ConvolveWithProgress", [](CZnImage& i) { Convolve(i, true); }, false, none},
      {"UnsharpMask",
       [](CZnImage& i) {
         short k[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
         i.UnsharpMask(k, 3, 9, 0.5f);
       },
       false, none},
      // The outermost rows and columns are not written.
      {"RemoveNoise", [](CZnImage& i) { i.RemoveNoise(); }, false, Left(0, 0)},
      {"MotionBlur", [](CZnImage& i) { i.MotionBlur(2, 1); }, false, none},
      {"MaxBrightness", [](CZnImage& i) { i.MaxBrightness(1, 1); }, false, none},
      {"MinBrightness", [](CZnImage& i) { i.MinBrightness(1, 0); }, false, none},
      {"ChangeRGB", [](CZnImage& i) { i.ChangeRGB(10, -20, 30); }, false, none},
      {"ChangeBrightness", [](CZnImage& i) { i.ChangeBrightness(15); }, false, none},
      {"ChangeHSB", [](CZnImage& i) { i.ChangeHSB(20, 10, -5); }, false, none},
      {"FillColor", [](CZnImage& i) { i.FillColor(9, 8, 7); }, false, none},
      {"Levels", [](CZnImage& i) { i.Levels(0, 255, 20, 230, 0); }, false, none},
      {"Levels green only", [](CZnImage& i) { i.Levels(0, 255, 20, 230, 2); }, false, none},
      {"Gamma", [](CZnImage& i) { i.Gamma(1.2, 0.8, 1.5); }, false, none},
      {"Invert", [](CZnImage& i) { i.Invert(); }, false, none},
      {"Grayscale", [](CZnImage& i) { i.Grayscale(); }, false, none},
      {"Posterize", [](CZnImage& i) { i.Posterize(3); }, false, none},
      {"TwoTone", [](CZnImage& i) { i.TwoTone(100); }, false, none},
      {"AddNoiseUniform", [](CZnImage& i) { i.AddNoiseUniform(255, 0, 0, 3, 2, 1, 1); }, false, none},
      {"AddNoiseRandom", [](CZnImage& i) { i.AddNoiseRandom(0, 255, 0, 1, 1, 5); }, false, none},
      {"NoiseColor", [](CZnImage& i) { i.NoiseColor(3); }, false, none},
      {"NoiseGray", [](CZnImage& i) { i.NoiseGray(3); }, false, none},
      // The diagonal edges write neither the top row nor the right column.
      {"EdgeOnBlack", [](CZnImage& i) { i.EdgeOnBlack(); }, false, Left(12, 8)},
      {"EdgeOnWhite", [](CZnImage& i) { i.EdgeOnWhite(); }, false, Left(12, 8)},
      {"EdgeShade", [](CZnImage& i) { i.EdgeShade(10, 20); }, false, Left(12, 8)},
      {"EdgeColor", [](CZnImage& i) { i.EdgeColor(10, kColor); }, false, Left(12, 8)},
      {"FlipVertical", [](CZnImage& i) { i.FlipVertical(); }, false, none},
      {"FlipHorizontal", [](CZnImage& i) { i.FlipHorizontal(); }, false, none},
      {"FlipBoth", [](CZnImage& i) { i.FlipBoth(); }, false, none},
      {"FlipHalfHorizontal", [](CZnImage& i) { i.FlipHalfHorizontal(); }, false, none},
      {"FlipHalfVertical", [](CZnImage& i) { i.FlipHalfVertical(); }, false, none},
      {"FlipHalfBoth", [](CZnImage& i) { i.FlipHalfBoth(); }, false, none},

      // Metals and the uniform spray.
      {"MetalGray", [](CZnImage& i) { i.MetalGray(30); }, false, none},
      {"MetalColor", [](CZnImage& i) { i.MetalColor(30); }, false, none},
      {"Illustration", [](CZnImage& i) { i.Illustration(30, 100); }, false, none},
      {"SprayUniform", [](CZnImage& i) { i.SprayUniform(4); }, false, none},

      // Sand pictures, sprays, glass, lines, piles, oil painting. The sand
      // pictures compare the source with the pixel's own value.
      {"SandPicture", [](CZnImage& i) { i.SandPicture(4); }, true, none},
      {"SandPictureSingleColorWhiteBase", [](CZnImage& i) { i.SandPictureSingleColorWhiteBase(4, kColor); }, true,
       none},
      {"SandPictureSingleColorBlackBase", [](CZnImage& i) { i.SandPictureSingleColorBlackBase(4, kColor); }, true,
       none},
      {"SprayHorizontal", [](CZnImage& i) { i.SprayHorizontal(4); }, false, none},
      {"SprayVertical", [](CZnImage& i) { i.SprayVertical(4); }, false, none},
      {"SprayRisingRight", [](CZnImage& i) { i.SprayRisingRight(4); }, false, none},
      {"SprayRisingLeft", [](CZnImage& i) { i.SprayRisingLeft(4); }, false, none},
      {"SprayAngle", [](CZnImage& i) { i.SprayAngle(4, 30); }, false, none},
      {"SprayMoveRightToLeft", [](CZnImage& i) { i.SprayMoveRightToLeft(4); }, false, none},
      {"SprayMoveLeftToRight", [](CZnImage& i) { i.SprayMoveLeftToRight(4); }, false, none},
      {"SprayMoveTopToBottom", [](CZnImage& i) { i.SprayMoveTopToBottom(4); }, false, none},
      {"SprayMoveBottomToTop", [](CZnImage& i) { i.SprayMoveBottomToTop(4); }, false, none},
      {"SprayMoveFromCenter", [](CZnImage& i) { i.SprayMoveFromCenter(4); }, false, none},
      {"SprayMoveFromPoint", [](CZnImage& i) { i.SprayMoveFromPoint(4, 3, 2); }, false, none},
      // 20 sin(1) = 16.8: row (column) 1 has neither 1 + 16 nor 1 - 16.
      {"CutGlassHorizontal", [](CZnImage& i) { i.CutGlassHorizontal(20); }, false, Left(5, 1)},
      {"CutGlassVertical", [](CZnImage& i) { i.CutGlassVertical(20); }, false, Left(1, 5)},
      {"CutGlassGrid", [](CZnImage& i) { i.CutGlassGrid(20); }, false, Left(1, 1)},
      {"BlockGlass", [](CZnImage& i) { i.BlockGlass(3); }, false, none},
      {"LinesHorizontal", [](CZnImage& i) { i.LinesHorizontal(5, 2); }, false, none},
      {"LinesVertical", [](CZnImage& i) { i.LinesVertical(5, 2); }, false, none},
      {"PileTowardLeft", [](CZnImage& i) { i.PileTowardLeft(5, 1.5, 2, TRUE); }, false, none},
      {"PileTowardRight", [](CZnImage& i) { i.PileTowardRight(5, 1.5, 2, FALSE); }, false, none},
      {"PileTowardTop", [](CZnImage& i) { i.PileTowardTop(5, 1.5, 2, TRUE); }, false, none},
      {"PileTowardBottom", [](CZnImage& i) { i.PileTowardBottom(5, 1.5, 2, FALSE); }, false, none},
      {"BrightnessPileTowardLeft", [](CZnImage& i) { i.BrightnessPileTowardLeft(5, 1.5, 2, TRUE); }, false, none},
      {"BrightnessPileTowardRight", [](CZnImage& i) { i.BrightnessPileTowardRight(5, 1.5, 2, FALSE); }, false, none},
      {"BrightnessPileTowardTop", [](CZnImage& i) { i.BrightnessPileTowardTop(5, 1.5, 2, TRUE); }, false, none},
      {"BrightnessPileTowardBottom", [](CZnImage& i) { i.BrightnessPileTowardBottom(5, 1.5, 2, FALSE); }, false, none},
      {"OilPainting", [](CZnImage& i) { i.OilPainting(1, 10); }, false, none},

      // Cells, facets and rank filters.
      {"BeadsSingle", [](CZnImage& i) { i.BeadsSingle(3, 20.0, 1.5, 0); }, false, none},
      {"BeadsDouble", [](CZnImage& i) { i.BeadsDouble(3, 20.0, 1.5, 0); }, false, none},
      {"CircleMosaic", [](CZnImage& i) { i.CircleMosaic(3, 0); }, false, none},
      {"CrystalUp", [](CZnImage& i) { i.CrystalUp(3, 10.0, 1.0); }, false, none},
      {"CrystalDown", [](CZnImage& i) { i.CrystalDown(3, 10.0, 1.0); }, false, none},
      {"PaintingRankFilter", [](CZnImage& i) { i.PaintingRankFilter(1, 4); }, false, none},
      // A rank of the window's size: the routine returns at once.
      {"PaintingRankFilter past the window", [](CZnImage& i) { i.PaintingRankFilter(1, 9); }, false, Left(6, 4)},
      {"GlassTriangles", [](CZnImage& i) { i.GlassTriangles(3, 3); }, false, none},
      {"GlassRhombuses", [](CZnImage& i) { i.GlassRhombuses(3, 3); }, false, none},
      {"GlassHexagons", [](CZnImage& i) { i.GlassHexagons(3, 3); }, false, none},
      {"SquarePyramid", [](CZnImage& i) { i.SquarePyramid(8, 8, 3, 2); }, false, none},

      // Colour filters, hues, gradations.
      {"ColorFilterTwoColors", [](CZnImage& i) { i.ColorFilterTwoColors(200, 100, 50, 10, 20, 90); }, false, none},
      {"StripesHorizontal", [](CZnImage& i) { i.StripesHorizontal(kColor); }, false, none},
      {"StripesVertical", [](CZnImage& i) { i.StripesVertical(kColor); }, false, none},
      {"ColorFilterHighDensity", [](CZnImage& i) { i.ColorFilterHighDensity(kColor); }, false, none},
      {"ColorFilterLowDensity", [](CZnImage& i) { i.ColorFilterLowDensity(kColor); }, false, none},
      {"ColorFilterMediumDensity", [](CZnImage& i) { i.ColorFilterMediumDensity(kColor); }, false, none},
      {"ColorFilterSingleHue", [](CZnImage& i) { i.ColorFilterSingleHue(90); }, false, none},
      {"HueGradationHorizontal", [](CZnImage& i) { i.HueGradationHorizontal(10, 0); }, false, none},
      {"HueGradationVertical", [](CZnImage& i) { i.HueGradationVertical(10, 20); }, false, none},
      {"HueGradationLeftDiagonal", [](CZnImage& i) { i.HueGradationLeftDiagonal(10, 0); }, false, none},
      {"HueGradationRightDiagonal", [](CZnImage& i) { i.HueGradationRightDiagonal(10, 0); }, false, none},
      {"HueGradationConcentric", [](CZnImage& i) { i.HueGradationConcentric(10, 0); }, false, none},
      {"HueGradationRotation", [](CZnImage& i) { i.HueGradationRotation(5, 0); }, false, none},
      {"HueGradationHexagonRotation", [](CZnImage& i) { i.HueGradationHexagonRotation(7, 5, 0); }, false, rightNotch},
      {"GradationLeftToRightBlackBase", [](CZnImage& i) { i.GradationLeftToRightBlackBase(kColor, kOther); }, false,
       none},
      {"GradationLeftToRightWhiteBase", [](CZnImage& i) { i.GradationLeftToRightWhiteBase(kColor, kOther); }, false,
       none},
      {"GradationTopToBottomBlackBase", [](CZnImage& i) { i.GradationTopToBottomBlackBase(kColor, kOther); }, false,
       none},
      {"GradationTopToBottomWhiteBase", [](CZnImage& i) { i.GradationTopToBottomWhiteBase(kColor, kOther); }, false,
       none},
      {"GradationCircleBlackBase", [](CZnImage& i) { i.GradationCircleBlackBase(kColor, kOther, 4, 3); }, false, none},
      {"GradationCircleWhiteBase", [](CZnImage& i) { i.GradationCircleWhiteBase(kColor, kOther, 4, 3); }, false, none},
      {"GradationCenterToSidesBlackBase", [](CZnImage& i) { i.GradationCenterToSidesBlackBase(kColor, kOther, 4, 3); },
       false, none},
      {"GradationCenterToSidesWhiteBase", [](CZnImage& i) { i.GradationCenterToSidesWhiteBase(kColor, kOther, 4, 3); },
       false, none},
      {"GradationCenterToTopBottomBlackBase",
       [](CZnImage& i) { i.GradationCenterToTopBottomBlackBase(kColor, kOther, 4, 3); }, false, none},
      {"GradationCenterToTopBottomWhiteBase",
       [](CZnImage& i) { i.GradationCenterToTopBottomWhiteBase(kColor, kOther, 4, 3); }, false, none},
      {"GradationSquareBlackBase", [](CZnImage& i) { i.GradationSquareBlackBase(kColor, kOther, 4, 3); }, false, none},
      {"GradationSquareWhiteBase", [](CZnImage& i) { i.GradationSquareWhiteBase(kColor, kOther, 4, 3); }, false, none},

      // Printed matter. The diffusions take each neighbour's error against
      // what `pixels` holds; on the black plane the first diffused pixel,
      // (2, 2), gathers the whole lumas of its twelve border neighbours:
      // 68.43 + 4030.15 / 48 = 152.39, so it is white (on the picture it
      // would be black).
      {"PrintMonoOrdered", [](CZnImage& i) { i.PrintMonoOrdered(Bayer(), 4); }, false, none},
      {"PrintColorOrdered", [](CZnImage& i) { i.PrintColorOrdered(Bayer(), 4); }, false, none},
      {"PrintMonoErrorDiffusion", [](CZnImage& i) { i.PrintMonoErrorDiffusion(); }, true,
       KnownPixel{2, 2, 255, 255, 255}},
      {"PrintColorErrorDiffusion", [](CZnImage& i) { i.PrintColorErrorDiffusion(); }, true, none},
      {"PrintColorThreeLevel", [](CZnImage& i) { i.PrintColorThreeLevel(); }, true, none},
      {"PrintMonoThreeLevel", [](CZnImage& i) { i.PrintMonoThreeLevel(); }, true, none},
      {"PrintSingleColorOrdered", [](CZnImage& i) { i.PrintSingleColorOrdered(Bayer(), 4, kColor); }, false, none},
      {"PrintSingleColorErrorDiffusion", [](CZnImage& i) { i.PrintSingleColorErrorDiffusion(kColor); }, true, none},
      {"PrintSingleColorThreeLevel", [](CZnImage& i) { i.PrintSingleColorThreeLevel(kColor); }, true, none},
      {"PrintTwoColorOrdered", [](CZnImage& i) { i.PrintTwoColorOrdered(Bayer(), 4, kOther, kColor); }, false, none},
      {"PrintTwoColorErrorDiffusion", [](CZnImage& i) { i.PrintTwoColorErrorDiffusion(kOther, kColor); }, true, none},
      {"PrintTwoColorThreeLevel", [](CZnImage& i) { i.PrintTwoColorThreeLevel(kOther, kColor); }, true, none},

      // Tiles. The rounded bumps and patterned spheres raise `pixels` in place.
      {"TileTriangles", [](CZnImage& i) { i.TileTriangles(5); }, false, none},
      {"TileRhombuses", [](CZnImage& i) { i.TileRhombuses(5); }, false, none},
      {"TileHexagons", [](CZnImage& i) { i.TileHexagons(7); }, false, rightNotch},
      {"TileDiscs", [](CZnImage& i) { i.TileDiscs(6, 0.4, 10, 20, 30); }, false, none},
      {"TileSpheres", [](CZnImage& i) { i.TileSpheres(6, 10, 10, 0.4, 10, 20, 30, 2); }, false, none},
      {"TileRoundedBumps", [](CZnImage& i) { i.TileRoundedBumps(6, 10, 10, 0.4); }, true, none},
      {"TilePatternedSpheres", [](CZnImage& i) { i.TilePatternedSpheres(6, 10, 10, 0.4, 10, 20, 30, 2); }, true, none},
      {"TilePatternedDiscs", [](CZnImage& i) { i.TilePatternedDiscs(6, 0.4, 10, 20, 30); }, false, none},
      {"RandomTriangles", [](CZnImage& i) { i.RandomTriangles(3, 2); }, false, none},
      {"RandomQuadrilaterals", [](CZnImage& i) { i.RandomQuadrilaterals(3, 2); }, false, none},
      {"ReducedImageFill", [](CZnImage& i) { i.ReducedImageFill(3); }, false, none},
      {"ReducedImageTranslucent", [](CZnImage& i) { i.ReducedImageTranslucent(3); }, false, none},
      {"ReducedImageKaleidoscope", [](CZnImage& i) { i.ReducedImageKaleidoscope(3); }, false, none},

      // Light: the diffusions only raise what `pixels` holds.
      {"LightDiffusionCloud", [](CZnImage& i) { i.LightDiffusionCloud(3, 200); }, true, farFromLight},
      {"LightDiffusionLine", [](CZnImage& i) { i.LightDiffusionLine(3, 0.5, 200); }, true, farFromLight},
      {"LightDiffusionCross", [](CZnImage& i) { i.LightDiffusionCross(3, 0.5, -0.7, 200); }, true, farFromLight},
      {"LightDiffusionSnow", [](CZnImage& i) { i.LightDiffusionSnow(3, 0.5, -0.7, 1.2, 200); }, true, farFromLight},
      {"AddLightSphere", [](CZnImage& i) { i.AddLightSphere(6, 4, 5, 2, 250, 240, 10); }, false, none},
      {"AddLightCrossLaser", [](CZnImage& i) { i.AddLightCrossLaser(6, 4, 5, 2, 250, 240, 10); }, false, none},

      // Blinds, bevel, frame, relief textures.
      {"BlindsHorizontal", [](CZnImage& i) { i.BlindsHorizontal(4, 1.5); }, false, none},
      {"BlindsVertical", [](CZnImage& i) { i.BlindsVertical(4, 1.5); }, false, none},
      {"BlindsLeftDiagonal", [](CZnImage& i) { i.BlindsLeftDiagonal(4, 1.5); }, false, none},
      {"BlindsRightDiagonal", [](CZnImage& i) { i.BlindsRightDiagonal(4, 1.5); }, false, none},
      {"BlindsGrid", [](CZnImage& i) { i.BlindsGrid(4, 1.5, 0.8); }, false, none},
      {"BlindsBothDiagonals", [](CZnImage& i) { i.BlindsBothDiagonals(4, 1.5, 0.8); }, false, none},
      {"ButtonBevel", [](CZnImage& i) { i.ButtonBevel(2, 30, -20); }, false, none},
      {"PictureFrame", [](CZnImage& i) { i.PictureFrame(2, 10, 20, 30); }, false, none},
      {"ChocolateBarHorizontal", [](CZnImage& i) { i.ChocolateBarHorizontal(4, 3, 1, 20, 20, 2); }, false, none},
      {"ChocolateBarVertical", [](CZnImage& i) { i.ChocolateBarVertical(4, 3, 1, 20, 20, 2); }, false, none},
      {"CylinderHorizontalFeed", [](CZnImage& i) { i.CylinderHorizontalFeed(4, 3, 10.0, 2.0, TRUE, 2); }, false, none},
      {"CylinderVerticalFeed", [](CZnImage& i) { i.CylinderVerticalFeed(4, 3, 10.0, 2.0, FALSE, 2); }, false, none},
      {"TwillVerticalHorizontal", [](CZnImage& i) { i.TwillVerticalHorizontal(3, 10.0, 1.0, 1); }, false, none},
      {"TwillDiagonal", [](CZnImage& i) { i.TwillDiagonal(3, 10.0, 1.0, 5); }, false, none},
  };
}

// The routine run on the picture with its base copy, the picture plane
// taken away (null `start`) or replaced by `start`; the plane afterwards.
std::vector<BYTE> RunRoutine(const RoutineCase& routine, const std::vector<BYTE>* start) {
  CZnImage image(kWidth, kHeight);
  PaintPicture(image);
  image.CopyPixelsToBase();
  if (start) {
    std::copy(start->begin(), start->end(), image.pixels);
  } else {
    delete[] image.pixels;
    image.pixels = nullptr;
  }
  routine.run(image);
  EXPECT_NE(image.pixels, nullptr);
  if (!image.pixels) return {};
  return std::vector<BYTE>(image.pixels, image.pixels + image.PlaneSize());
}

// The command's course: the picture still in the plane.
std::vector<BYTE> OnThePicture(const RoutineCase& routine) {
  CZnImage image(kWidth, kHeight);
  PaintPicture(image);
  const std::vector<BYTE> picture(image.pixels, image.pixels + image.PlaneSize());
  return RunRoutine(routine, &picture);
}

TEST(RoutineContract, ATakenAwayPlaneComesBackBlackWhereTheRoutineDoesNotWrite) {
  const std::vector<BYTE> black(PlaneBytes(), 0);
  const std::vector<BYTE> first = Filling(false);
  const std::vector<BYTE> second = Filling(true);
  int leavingBytes = 0;
  for (const RoutineCase& routine : Cases()) {
    SCOPED_TRACE(routine.name);
    const std::vector<BYTE> absent = RunRoutine(routine, nullptr);
    ASSERT_EQ(absent.size(), PlaneBytes());
    EXPECT_EQ(absent, RunRoutine(routine, &black)) << "as on a black plane handed in";

    if (routine.readsPixels) {
      // What the plane held counts: the black plane gives another picture
      // than the picture itself does.
      EXPECT_NE(absent, OnThePicture(routine));
    } else {
      // Every byte the routine writes has the same value whatever the plane
      // held; every byte it leaves alone is black.
      const std::vector<BYTE> onFirst = RunRoutine(routine, &first);
      const std::vector<BYTE> onSecond = RunRoutine(routine, &second);
      std::vector<BYTE> expected = onFirst;
      const std::size_t stride = static_cast<std::size_t>(CZnImage::StrideOf(kWidth));
      for (std::size_t i = 0; i < expected.size(); ++i)
        if (onFirst[i] == first[i] && onSecond[i] == second[i]) {
          expected[i] = 0;
          if (i % stride < kWidth * 3) ++leavingBytes;  // a pixel's byte, not padding
        }
      EXPECT_EQ(absent, expected);
    }

    if (routine.known) {
      const KnownPixel& k = *routine.known;
      const std::size_t at = static_cast<std::size_t>(k.row) * CZnImage::StrideOf(kWidth) + k.x * 3;
      EXPECT_EQ(absent[at], k.blue) << "blue of (" << k.x << ", " << k.row << ")";
      EXPECT_EQ(absent[at + 1], k.green) << "green of (" << k.x << ", " << k.row << ")";
      EXPECT_EQ(absent[at + 2], k.red) << "red of (" << k.x << ", " << k.row << ")";
      if (k.blue == 0 && k.green == 0 && k.red == 0) {
        // Left alone: a plane handed in keeps its bytes there.
        const std::vector<BYTE> onFirst = RunRoutine(routine, &first);
        for (std::size_t c = 0; c < 3; ++c)
          EXPECT_EQ(onFirst[at + c], first[at + c]) << "byte " << c << " of (" << k.x << ", " << k.row << ")";
      }
    }
  }
  EXPECT_GT(leavingBytes, 0) << "some routine leaves pixel bytes alone";
}

}  // namespace
