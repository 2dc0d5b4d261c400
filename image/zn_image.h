// CZnImage: the one picture type of the program.
//
// An image holds up to four planes of the same geometry: `pixels` (the
// current picture), `basePixels` (the source copy that effects read, and the
// background of the composite-through-mask mode), `overPixels` (the overlay)
// and `maskPixels` (one blend weight per overlay byte). Every plane is one
// block of `stride` × `height` bytes: 24-bit pixels in blue, green, red order,
// rows padded to a multiple of 4 bytes, stored bottom row first — the layout
// of a bottom-up 24-bit DIB. A null plane is absent.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "codec/ik5.h"
#include "image/plane_stock.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/region.h"
#include "platform/base/geometry.h"
#include "platform/base/types.h"

// Save types of SaveFile, SaveFileAs and SaveMask.
enum : UINT { kSaveJpeg = 0, kSaveBmp = 1, kSavePng = 2, kSaveTiff = 3 };

class CZnImage {
 public:
  CZnImage();
  // A solid-colour image named "ベタ画像".
  CZnImage(int width, int height, BYTE red, BYTE green, BYTE blue);
  // A black image.
  CZnImage(int width, int height);
  virtual ~CZnImage();
  CZnImage(const CZnImage&) = delete;
  CZnImage& operator=(const CZnImage&) = delete;

  // Row length in bytes of a 24-bit plane of the given width:
  // ((width × 24 + 31) >> 3) & ~3, that is 3 × width rounded up to 4.
  static int StrideOf(int width);
  // Row length of an 8-bit index row: ((width × 8 + 31) >> 3) & ~3.
  static int IndexStrideOf(int width);
  int Stride() const { return StrideOf(width); }
  // Bytes of one plane of this image.
  std::size_t PlaneSize() const;

  // ---- Planes -------------------------------------------------------------
  // Copies the picture into the base: into the existing base block when
  // this call made it and the geometry has kept its size (a copy into pages
  // already touched, many times cheaper on a large picture), otherwise into
  // a fresh block.
  void CopyPixelsToBase();
  void CopyPixelsToOver();
  void CopyPixelsToMask();
  void CopyOverToPixels();
  void CopyOverToBase();
  void CopyBaseToOver();
  void FreeBase();
  void FreeOver();
  void FreeMask();
  void FillBase(BYTE blue, BYTE green, BYTE red);
  bool IsBaseNull() const { return basePixels == nullptr; }
  bool IsOverNull() const { return overPixels == nullptr; }
  bool IsMaskNull() const { return maskPixels == nullptr; }

  // ---- Image files ----------------------------------------------------------
  // Nonzero on success. On any failure the image is left empty: no planes,
  // size 0 × 0, name "".
  //
  // A JPEG of colour is decoded straight into the picture plane; any other
  // file through a DIB of the library, copied into the plane.
  int LoadFile(const std::string& path);
  BOOL LoadFileWithProgress(const std::string& path);
  // As LoadFile, the picture plane taken from `spares` when it holds one of
  // the picture's size (a failed load puts it back there).
  int LoadFile(const std::string& path, PlaneStock& spares);
  // Gives the picture plane to `spares` when it is still the block a load of
  // this image made and of the size it was made for; the image is then
  // emptied as a failed load leaves it. Otherwise nothing changes.
  void GivePixelsTo(PlaneStock& spares);
  // The size of the file's picture from its headers alone (no pixel is
  // decoded), (0, 0) when they do not read as a picture's. The size is
  // also stored in `width` and `height` when the image holds no plane; an image
  // holding planes keeps its geometry.
  CSize GetFileImageSize(const std::string& path);
  BOOL SaveFile(const std::string& path, UINT type, int quality);
  BOOL SaveFileAs(const std::string& path, UINT type);
  BOOL SaveMask(const std::string& path, UINT type);

  // ---- Snapshot files ---------------------------------------------------------
  // Failures raise CFileException; a rejected file leaves the image as it was.
  void SaveSnapshot(const std::string& path);
  void LoadSnapshot(const std::string& path);
  void LoadSnapshotToBase(const std::string& path);
  static int GetSnapshotWidth(const std::string& path);
  static int GetSnapshotHeight(const std::string& path);
  void SaveBaseRows(const std::string& path);
  void LoadBaseRows(const std::string& path);
  static void DeleteFileIfExists(const std::string& path);

  // ---- Compositing through the mask -------------------------------------------
  // pixels = (base × (255 − mask) + over × mask) / 255 per byte, padding not
  // written; allocates `pixels` when absent; needs all three planes (does
  // nothing without them). Leaves the change flags alone.
  void Compose();

  // ---- Drawing ------------------------------------------------------------------
  // The picture scaled by `scale` at the drawing offset: below 1 by
  // nearest-neighbour subsampling (source = trunc(destination ÷ scale), the
  // bottom rows kept), from 1 up by the device's DIB transfer.
  void Draw(CDC* pDC, float scale);
  void DrawBase(CDC* pDC, float scale);
  void DrawMask(CDC* pDC, float scale);
  void DrawOver(CDC* pDC, float scale);
  CRect GetImageRect() const { return CRect(0, 0, width, height); }
  // Columns left..right-1 of stored rows top..bottom-1, at 1:1 with the
  // corner at (0, 0) of pDC.
  void DrawPart(CDC* pDC, CRect rect);
  // rect in top-down picture coordinates, clipped to the picture, drawn at 1:1
  // at its own place.
  void DrawClipped(CDC* pDC, CRect rect);

  // ---- Mask and overlay planes ------------------------------------------------
  void FillMask(BYTE value);
  void MaskGradientVertical(int startRow, int endRow, BYTE startValue, BYTE endValue);
  void MaskGradientHorizontal(int startColumn, int endColumn, BYTE startValue, BYTE endValue);
  void MaskGradientLine(int x1, int y1, int x2, int y2, BYTE value1, BYTE value2);
  void MaskGradientRadial(int cx, int cy, int x, int y, BYTE centreValue, BYTE edgeValue);
  void AddMaskGradientRadial(int cx, int cy, int x, int y, BYTE centreValue, BYTE edgeValue);
  void InvertMask();
  // Mask 0 where the region holds the pixel (top-down coordinates), 255 elsewhere.
  void MaskFromRegion(CRgn* region);
  void AddMaskRegion(CRgn* region);
  void ChangeOverRGB(short red, short green, short blue);
  void ChangeOverCyan(short value);
  void ChangeOverMagenta(short value);
  void ChangeOverYellow(short value);
  void ChangeOverCMY(short cyan, short magenta, short yellow);
  void ChangeOverHSB(short hue, short sat, short bri);
  void ColorOverAverage(BYTE red, BYTE green, BYTE blue);
  void LightenOver();

  // ---- BMP files read by the image itself ---------------------------------------
  // Uncompressed 8- and 24-bit bottom-up BMP files. A file that cannot be
  // opened raises CFileException; a file we cannot read shows a message and
  // changes nothing.
  BOOL LoadBmpToBase(const std::string& path);
  void LoadBmpToOver(const std::string& path);
  BOOL LoadBmpToMask(const std::string& path);
  BOOL MergeBmpToMask(const std::string& path, BYTE darker);

  // ---- Convolution and neighbourhood filters (zn_image_filter.cpp) -----------------
  // Each output pixel from a window of its neighbours. All but ConvolveOver
  // read `basePixels` (the caller has just copied the picture there) and write
  // `pixels`, allocating it zero-filled when absent; none writes padding bytes.
  // An image without the plane a method reads, or with no pixel, is left alone.
  //
  // The kernel holds n × n weights row by row, n = 2 × ((size − 1) / 2) + 1
  // (an even size acts as the next smaller odd size). Element (i, j) weights
  // the source pixel at stored row r + i − half and column x + j − half, so
  // kernel row 0 lies below the target in the picture. Indices past an edge
  // are mirrored without repeating the edge pixel. A divisor of 0 or a
  // negative size does nothing.
  void Convolve(short* kernel, int size, int divisor);
  // 255 minus Convolve's quotient: dark lines on white.
  void ConvolveWithProgress(short* kernel, int size, int divisor);
  // The overlay convolved in place: each result is stored at once, so
  // neighbours visited earlier in the pass contribute their new values.
  // Nothing happens without an overlay.
  void ConvolveOver(short* kernel, int size, int divisor);
  // (1 + amount) × byte − amount × blur, blur = the kernel's quotient.
  void UnsharpMask(short* kernel, int size, int divisor, float amount);
  // 3 × 3 median per channel; the outermost rows and columns are not written.
  void RemoveNoise();
  // The picture averaged with itself moved dx columns right and dy rows down.
  void MotionBlur(int dx, int dy);
  // Per-channel maximum (minimum) over a window of the given shape code
  // (0 circle, 1 square, 2 diamond, 3 horizontal, 4 vertical, 5 rising
  // diagonal, 6 falling diagonal, 7 cross, 8 diagonal cross) and radius;
  // offsets outside the picture are skipped. Another shape code or a negative
  // radius writes nothing.
  void MaxBrightness(int radius, int shape);
  void MinBrightness(int radius, int shape);

  // ---- Tone and colour primitives (zn_image_tone.cpp) --------------------------------
  // Each reads `basePixels` and writes `pixels` (allocated zero-filled when
  // absent; bytes not written keep their value) unless said otherwise, and
  // steps the progress once per pixel row. An empty picture, an absent plane
  // that is needed, or an argument outside the range the method can serve
  // (named below) changes nothing.
  //
  // Each channel = base + its shift, read as a 16-bit signed sum and clamped.
  void ChangeRGB(short red, short green, short blue);
  void ChangeBrightness(short value);
  void ChangeHSB(short hue, short saturation, short brightness);
  // Every pixel becomes the colour; needs no base.
  void FillColor(BYTE red, BYTE green, BYTE blue);
  // These two write `overPixels` (allocated when absent) and set
  // `overChanged`; no progress. The first shifts every channel so that the
  // picture's mean becomes the colour.
  void ColorAverageBaseToOver(BYTE red, BYTE green, BYTE blue);
  void ChangeCMYBaseToOver(short cyan, short magenta, short yellow);
  // Maps inLow..inHigh onto outLow..outHigh; channel 0 all three, 1 red,
  // 2 green, 3 blue, any other nothing. No progress.
  void Levels(float outLow, float outHigh, float inLow, float inHigh, int channel);
  // Counts of each channel value over `pixels` (composed first when absent);
  // each array holds 256 entries. Null arrays: nothing.
  void GetHistograms(int* red, int* green, int* blue);
  // A gamma of 0 is refused.
  void Gamma(double red, double green, double blue);
  void Invert();
  void Grayscale();
  // Each band of 255 / levels values becomes its upper bound; levels >= 1.
  void Posterize(int levels);
  void TwoTone(int threshold);
  // Dots on a grid of stepX × stepY (both >= 1), lower-left at the grid point.
  void AddNoiseUniform(BYTE red, BYTE green, BYTE blue, int stepX, int stepY, int dotWidth,
                       int dotHeight);
  // Reseeds the run-time generator with 0; one draw per dot position, a dot
  // where the draw modulo chance is 0; chance >= 1, dot sides >= 0.
  void AddNoiseRandom(BYTE red, BYTE green, BYTE blue, int dotWidth, int dotHeight, int chance);
  // Both reseed the generator with 0; amount >= 1.
  void NoiseColor(int amount);
  void NoiseGray(int amount);
  // Against the base pixel one up and one to the right; the top row and the
  // right column are not written.
  void EdgeOnBlack();
  void EdgeOnWhite();
  void EdgeShade(int threshold, int shift);
  void EdgeColor(int threshold, COLORREF color);
  // pixels = (1 + amount) × over − amount × base; needs both planes. No progress.
  void BoostSaturation(double amount);

  // ---- Effect routines (effects/) -------------------------------------------------------
  // Each reads `basePixels` (the caller's copy of the picture) and writes
  // `pixels`; see effects/effect_contract.h for what they share.
  // The output plane of an effect: `pixels` allocated zero-filled when
  // absent. False when there is nothing to compute (no area or no base).
  bool PrepareEffectOutput();
  // `pixels` becomes the base copy again: what a routine does with
  // arguments it cannot use.
  void KeepBase();
  // Sorts buffer[first..last] ascending in place (nothing when first >= last).
  static void SortBytes(BYTE* buffer, int first, int last);
  // The metallic tone curve scaled by k (10..70): grey first (the base plane
  // is overwritten with the grey values), in colour, or blended with the
  // base by weight / 255 (illustration).
  void MetalGray(int k);
  void MetalColor(int k);
  void Illustration(int k, int weight);
  // Every pixel from a random neighbour within radius / 2 (radius >= 1;
  // below that the picture stays the base copy). Reseeds the generator.
  void SprayUniform(int radius);
  // ---- Sprays family (effects/sprays.cpp): sand pictures, sprays, moving
  // sprays, glass, lines, piles, brightness piles and oil painting. The
  // random ones reseed the generator with 0 and draw in pixel order, stored
  // rows upward. A radius (size) below 1, a maximum run length below 2 or a
  // thickness below 1 leave the picture as the base copy.
  void SandPicture(int radius);
  void SandPictureSingleColorWhiteBase(int radius, COLORREF color);
  void SandPictureSingleColorBlackBase(int radius, COLORREF color);
  void SprayHorizontal(int radius);
  void SprayVertical(int radius);
  void SprayRisingRight(int radius);
  void SprayRisingLeft(int radius);
  // angle in degrees, positive rising to the right on screen.
  void SprayAngle(int radius, int angle);
  void SprayMoveRightToLeft(int radius);
  void SprayMoveLeftToRight(int radius);
  void SprayMoveTopToBottom(int radius);
  void SprayMoveBottomToTop(int radius);
  void SprayMoveFromCenter(int radius);
  // (x, y): a column and a stored row, not limited to the picture.
  void SprayMoveFromPoint(int radius, int x, int y);
  void CutGlassHorizontal(int amount);
  void CutGlassVertical(int amount);
  void CutGlassGrid(int amount);
  void BlockGlass(int size);
  void LinesHorizontal(int maxLength, int thickness);
  void LinesVertical(int maxLength, int thickness);
  void PileTowardLeft(int maxLength, double step, int thickness, BOOL brighten);
  void PileTowardRight(int maxLength, double step, int thickness, BOOL brighten);
  void PileTowardTop(int maxLength, double step, int thickness, BOOL brighten);
  void PileTowardBottom(int maxLength, double step, int thickness, BOOL brighten);
  void BrightnessPileTowardLeft(int maxLength, double step, int thickness, BOOL brighten);
  void BrightnessPileTowardRight(int maxLength, double step, int thickness, BOOL brighten);
  void BrightnessPileTowardTop(int maxLength, double step, int thickness, BOOL brighten);
  void BrightnessPileTowardBottom(int maxLength, double step, int thickness, BOOL brighten);
  // radius >= 0, coarseness >= 1.
  void OilPainting(int radius, int coarseness);

  // -- Cells, facets and rank filters (effects/cells.cpp, rank_filter.cpp, glass.cpp).
  // Stored rows count from the bottom; a radius or side the routine cannot
  // use leaves the picture equal to the base copy.
  // Beads of `radius` (>= 1) from the mean of their disc, lit by `light` and
  // darkened by `shade` per pixel of distance; squareness grows the painted
  // disc towards a square. Double lays a grid of round beads underneath.
  void BeadsSingle(int radius, double light, double shade, int squareness);
  void BeadsDouble(int radius, double light, double shade, int squareness);
  // Flat squares, then flat discs over their corners, each in the mean colour
  // of its disc of radius + squareness.
  void CircleMosaic(int radius, int squareness);
  // Diamond facets, the second layer painted from the top down (Up) or from
  // the bottom up (Down).
  void CrystalUp(int radius, double light, double shade);
  void CrystalDown(int radius, double light, double shade);
  // Each channel takes the value of `rank` (0 the smallest) in the (2 radius +
  // 1)-square around the pixel; a rank of the window's size or more writes
  // nothing.
  void PaintingRankFilter(int radius, int rank);
  // Cells width x length whose two polygons take the sorted values of a
  // window, ascending and descending.
  void GlassTriangles(int width, int length);
  void GlassRhombuses(int width, int length);
  void GlassHexagons(int width, int length);
  // Blocks width x length cut into four triangles meeting at (apexX, apexY)
  // from the block's left column and lowest row, each filled with its own
  // values sorted from the block's edge to the apex.
  void SquarePyramid(int width, int length, int apexX, int apexY);

  // -- Colour filters: two colours, hue, gradations, printed matter, stripes --
  // Brightness onto a blend of two colours: bright parts take colour 1, dark
  // parts colour 2.
  void ColorFilterTwoColors(BYTE red1, BYTE green1, BYTE blue1, BYTE red2, BYTE green2, BYTE blue2);
  // One colour painted over a fixed pattern of pixels (stored row r, column
  // c): r odd; c odd; c or r odd; c and r odd; c and r of equal parity.
  void StripesHorizontal(COLORREF color);
  void StripesVertical(COLORREF color);
  void ColorFilterHighDensity(COLORREF color);
  void ColorFilterLowDensity(COLORREF color);
  void ColorFilterMediumDensity(COLORREF color);
  // Every pixel keeps its luma and colour strength and takes a new hue (in
  // degrees): one hue, or a hue that follows the stored row, the column,
  // their sum or difference, the distance from or the angle around the
  // centre, each scaled by interval × 0.1 and offset by baseHue.
  void ColorFilterSingleHue(short hue);
  void HueGradationHorizontal(int interval, int baseHue);
  void HueGradationVertical(int interval, int baseHue);
  void HueGradationLeftDiagonal(int interval, int baseHue);
  void HueGradationRightDiagonal(int interval, int baseHue);
  void HueGradationConcentric(int interval, int baseHue);
  void HueGradationRotation(int interval, int baseHue);
  // The rotation inside each cell of a honeycomb of hexagons of side `side`
  // (2 or more; below that the picture stays the base copy). Pixels no cell
  // covers are not written.
  void HueGradationHexagonRotation(int side, int interval, int baseHue);
  // The colour of the rotation around (centerX, centerY) at (x, y), packed as
  // a COLORREF.
  static COLORREF HueRotatedColor(int interval, int baseHue, BYTE red, BYTE green, BYTE blue, int centerX,
                                  int centerY, int x, int y);
  // Two-colour gradations over the picture's luma: color1 at the start (the
  // left column, the top row, or the origin (cx, cy), a column and a stored
  // row), color2 at the far end. Black base: black stays black; white base:
  // white stays white.
  void GradationLeftToRightBlackBase(COLORREF color2, COLORREF color1);
  void GradationLeftToRightWhiteBase(COLORREF color2, COLORREF color1);
  void GradationTopToBottomBlackBase(COLORREF color2, COLORREF color1);
  void GradationTopToBottomWhiteBase(COLORREF color2, COLORREF color1);
  void GradationCircleBlackBase(COLORREF color2, COLORREF color1, int cx, int cy);
  void GradationCircleWhiteBase(COLORREF color2, COLORREF color1, int cx, int cy);
  void GradationCenterToSidesBlackBase(COLORREF color2, COLORREF color1, int cx, int cy);
  void GradationCenterToSidesWhiteBase(COLORREF color2, COLORREF color1, int cx, int cy);
  void GradationCenterToTopBottomBlackBase(COLORREF color2, COLORREF color1, int cx, int cy);
  void GradationCenterToTopBottomWhiteBase(COLORREF color2, COLORREF color1, int cx, int cy);
  void GradationSquareBlackBase(COLORREF color2, COLORREF color1, int cx, int cy);
  void GradationSquareWhiteBase(COLORREF color2, COLORREF color1, int cx, int cy);
  // Printed matter: every pixel reduced to two or three inks by an ordered
  // threshold matrix (n x n, anchored at stored row 0, column 0) or by error
  // diffusion over the twelve earlier neighbours. Inks: black and white;
  // each channel on its own; a colour and white; a dark and a light colour.
  void PrintMonoOrdered(const int* matrix, int n);
  void PrintColorOrdered(const int* matrix, int n);
  void PrintMonoErrorDiffusion();
  void PrintColorErrorDiffusion();
  void PrintColorThreeLevel();
  void PrintMonoThreeLevel();
  void PrintSingleColorOrdered(const int* matrix, int n, COLORREF printColor);
  void PrintSingleColorErrorDiffusion(COLORREF printColor);
  void PrintSingleColorThreeLevel(COLORREF printColor);
  void PrintTwoColorOrdered(const int* matrix, int n, COLORREF darkColor, COLORREF lightColor);
  void PrintTwoColorErrorDiffusion(COLORREF darkColor, COLORREF lightColor);
  void PrintTwoColorThreeLevel(COLORREF darkColor, COLORREF lightColor);

  // Tiles (effects/tiles.cpp, random_polygons.cpp, reduced_images.cpp).
  // Polygon tiles on the triangular lattice of effects/lattice.h, each tile
  // painted with the integer mean of its pixels; side >= 2.
  void TileTriangles(int side);
  void TileRhombuses(int side);
  void TileHexagons(int side);
  // A disc of radius spacing x ratio in each hexagonal cell (effects/tiles.h);
  // lightPosition 0 (centre) to 6.
  void TileDiscs(int spacing, double ratio, BYTE red, BYTE green, BYTE blue);
  void TileSpheres(int spacing, int shade, int brightness, double ratio, BYTE red, BYTE green, BYTE blue,
                   int lightPosition);
  void TileRoundedBumps(int spacing, int shade, int brightness, double ratio);
  void TilePatternedSpheres(int spacing, int shade, int brightness, double ratio, BYTE red, BYTE green, BYTE blue,
                            int lightPosition);
  void TilePatternedDiscs(int spacing, double ratio, BYTE red, BYTE green, BYTE blue);
  // A jittered grid of columns x rows cells cut into triangles or
  // quadrilaterals, each painted with its mean; reseeds the generator.
  // Counts below 1 act as 1; counts above the picture's sides change nothing.
  void RandomTriangles(int columns, int rows);
  void RandomQuadrilaterals(int columns, int rows);
  // The picture reduced to 1/divisor and tiled over itself: plainly, in a
  // checker with the picture, or mirrored tile by tile. A divisor above
  // either side, or a picture under 2 x 2, changes nothing.
  void ReducedImageFill(int divisor);
  void ReducedImageTranslucent(int divisor);
  void ReducedImageKaleidoscope(int divisor);
  // Whether a plane of width x height can be allocated at all (the size
  // commands refuse sizes that cannot).
  static bool PlaneAllocatable(int width, int height);

  // -- Light, blinds, bevel, frame and relief textures --
  // Bright pixels (a channel >= threshold) raise `pixels` around them, over a
  // disc of `radius` or along lines at the given angles (radians, rising to
  // the right), never lowering a byte. radius >= 1.
  void LightDiffusionCloud(int radius, BYTE threshold);
  void LightDiffusionLine(int radius, double angle, BYTE threshold);
  void LightDiffusionCross(int radius, double angle1, double angle2, BYTE threshold);
  void LightDiffusionSnow(int radius, double angle1, double angle2, double angle3, BYTE threshold);
  // A light of colour (red, green, blue) at column x, stored row y: solid
  // within `size`, fading to the picture at `spread`; round, or along the
  // two diagonals through the point (cross laser). The point may lie anywhere.
  void AddLightSphere(int x, int y, int spread, int size, BYTE red, BYTE green, BYTE blue);
  void AddLightCrossLaser(int x, int y, int spread, int size, BYTE red, BYTE green, BYTE blue);
  // A sawtooth of brightness trunc(strength x (p mod width - width / 2))
  // along the rows from the top, the columns, or a diagonal; the two-way
  // forms clamp after the first pass. width >= 1.
  void BlindsHorizontal(int width, double strength);
  void BlindsVertical(int width, double strength);
  void BlindsLeftDiagonal(int width, double strength);
  void BlindsRightDiagonal(int width, double strength);
  void BlindsGrid(int width, double strength1, double strength2);
  void BlindsBothDiagonals(int width, double strength1, double strength2);
  // Rims `height` wide (left, bottom; height - 1 right, top): the left one
  // plus horizontalLight, the right one minus it, the top one plus
  // verticalLight, the bottom one minus it, split along the corner diagonals.
  void ButtonBevel(int height, int horizontalLight, int verticalLight);
  // A border of the colour, `width` wide at the left and bottom, width - 1 at
  // the right and top.
  void PictureFrame(int width, BYTE red, BYTE green, BYTE blue);
  // Blocks of their mean colour with a lit and a shaded rim, the block rows
  // (columns) staggered by width / feed. width, length, feed >= 1.
  void ChocolateBarHorizontal(int width, int length, int depth, short lightShift, short darkShift, int feed);
  void ChocolateBarVertical(int width, int length, int depth, short lightShift, short darkShift, int feed);
  // Blocks of their mean + light, darker by shade per pixel away from the
  // middle column (roundingHorizontal) or row. width, length, feed >= 1.
  void CylinderHorizontalFeed(int width, int length, double light, double shade, BOOL roundingHorizontal, int feed);
  void CylinderVerticalFeed(int width, int length, double light, double shade, BOOL roundingHorizontal, int feed);
  // Cells of radius r (>= 1) of their mean + light - shade x profile(dx, dy),
  // profile 1..12: squares on a straight lattice, diamonds on a diagonal one.
  void TwillVerticalHorizontal(int radius, double light, double shade, int profile);
  void TwillDiagonal(int radius, double light, double shade, int profile);

  // ---- Geometric transforms and resampling (zn_image_geometry.cpp) -------------------
  // All but CropToSquare, Resize and ResizeBilinear read `basePixels` (the
  // caller's copy of the picture) and write `pixels`. Stored rows count from the
  // bottom, columns from the left. A method that changes the size replaces
  // `pixels` with a zero-filled plane of the new size and drops the overlay and
  // mask of the old size; the base keeps the old size until the caller frees it.
  // A picture of width or height 0, a missing source plane, and sizes or ratios
  // of 0 or less are refused: nothing changes.
  void FlipVertical();
  void FlipHorizontal();
  void FlipBoth();
  // Clockwise: the old top-left corner becomes the new top-right corner.
  void RotateRight();
  // Counter-clockwise: the old top-left corner becomes the new bottom-left.
  void RotateLeft();
  // Checkerboards: where column + stored row is odd the pixel comes mirrored
  // left-right, upside down, or both.
  void FlipHalfHorizontal();
  void FlipHalfVertical();
  void FlipHalfBoth();
  void ScaleNearest(int width, int height);
  void ScaleBilinear(int width, int height);
  // Block means that leave out the pixels of exactly `ignoreColor`; a block
  // with nothing else (or an empty block) gives `ignoreColor`.
  void ReduceClean(int width, int height, COLORREF ignoreColor);
  // The picture wrapped round a cylinder of circumference equal to its width
  // (height), the front half shown: 2 × trunc(length ÷ 2π) wide (high), the
  // edges darkened by shade × radius, turned by `offset` pixels.
  void RollHorizontal(double shade, int offset);
  void RollVertical(double shade, int offset);
  // On `pixels`: a wide picture keeps its centred square of side `size` (from
  // its bottom rows), a tall one the square at its top; a square picture is
  // left alone. `size` must not exceed the shorter side.
  void CropToSquare(int size);
  // On `pixels`, in place: area averaging when neither side grows, bilinear
  // otherwise. The window system's queue is drained before each output row;
  // meanwhile the image already has the new size, rows filled from the bottom.
  void Resize(int width, int height);
  void ResizeBilinear(int width, int height);
  // The largest centred part whose height : width is ratioVertical :
  // ratioHorizontal.
  void TrimToAspect(int ratioVertical, int ratioHorizontal);
  // The rectangle at column x, picture row y (from the top), of the given size;
  // what lies outside the picture comes out white.
  void CutOut(int x, int y, int width, int height);

  // ---- Pixel access and tiles -------------------------------------------------
  int GetMeanRed() const;
  int GetMeanGreen() const;
  int GetMeanBlue() const;
  // Unchecked: the caller passes a column and stored row inside the picture.
  BYTE GetRed(int x, int row) const { return pixels[row * Stride() + x * 3 + 2]; }
  BYTE GetGreen(int x, int row) const { return pixels[row * Stride() + x * 3 + 1]; }
  BYTE GetBlue(int x, int row) const { return pixels[row * Stride() + x * 3]; }
  void AllocatePixels(int width, int height);
  // Paste a size × size tile from a snapshot file with its lower-left corner
  // at column x, stored row `row`; pixels outside the picture are skipped.
  void PasteTile(int x, int row, int size, const std::string& path);
  void PasteTileRotated90(int x, int row, int size, const std::string& path);
  void PasteTileRotated180(int x, int row, int size, const std::string& path);
  void PasteTileRotated270(int x, int row, int size, const std::string& path);

  // ---- Fields ---------------------------------------------------------------
  BYTE* pixels = nullptr;
  HGLOBAL dibHandle = nullptr;
  bool maskChanged = false;
  bool overChanged = false;
  bool baseChanged = false;
  BYTE* overPixels = nullptr;
  int drawOffsetX = 0;
  int drawOffsetY = 0;
  BYTE* maskPixels = nullptr;
  BYTE* basePixels = nullptr;
  int width = 0;
  int height = 0;
  short bytesPerPixel = 0;
  short bitsPerPixel = 0;
  std::string name;

 protected:
  void ResetFields();
  // A new plane of this image's geometry; zero-filled when asked. Raises
  // std::bad_alloc when the geometry is not allocatable.
  BYTE* NewPlane(bool zeroFill) const;
  static BYTE* NewPlaneOf(int width, int height, bool zeroFill);
  static void FreePlane(BYTE*& plane);
  // Frees every plane and the DIB, and sets the size to 0 × 0.
  void MakeEmpty();
  // Takes a new geometry: planes of another geometry are freed with their
  // change flags, since no plane may disagree with `width` and `height`.
  void ChangeGeometry(int newWidth, int newHeight);
  void ReleaseDib();
  // Copies `from` into `to`, allocating `to` when absent; nothing without `from`.
  void CopyPlane(const BYTE* from, BYTE*& to, bool reuseTarget);
  // The base block CopyPixelsToBase last made and its size in bytes. The
  // planes are public and other code replaces the base, so the block is
  // reused only while `basePixels` is still this very block and one plane
  // of the current geometry is this size.
  const BYTE* copiedBase_ = nullptr;
  std::size_t copiedBaseBytes_ = 0;
  void PasteTileWith(int x, int row, int size, const std::string& path, int turn);
  static std::unique_ptr<BYTE[]> ReadSnapshotPlane(const std::string& path, int& width, int& height);
  // Allocates `pixels` for a filter writing it; false when there is nothing
  // to filter (no pixel, or no base plane to read).
  bool PrepareFilterOutput();

  // Whether a base-to-pixels tone operation can run (a picture with area and
  // a base plane); if so, `pixels` exists afterwards.
  bool PrepareBaseToPixels();

  // Takes `plane` (newWidth × newHeight, allocated) as the picture after a
  // size change computed from the base: the old picture goes (unless `plane`
  // is its own block, rewritten), and so do the overlay and mask when the
  // size differs. The base stays for the caller.
  void TakeResizedPixels(BYTE* plane, int newWidth, int newHeight);
  // The quarter turn of the base that RotateRight (clockwise) and
  // RotateLeft share.
  void QuarterTurn(bool clockwise);
  // For the methods that rebuild `pixels` from itself: installs `fresh`
  // (newWidth × newHeight, zero-filled) and hands back the old plane, every
  // other plane of the old size dropped.
  BYTE* SwapInResizedPixels(BYTE* fresh, int newWidth, int newHeight);

  int MeanOfChannel(int channel) const;
  // Redraws start here: when a change flag is set and base, overlay and mask
  // all exist, the picture is recomposed and the flags cleared.
  void RecomposeIfChanged();
  void DrawPlane(const BYTE* plane, CDC* pDC, float scale);
  // A plane of 255 with 0 where the region holds the pixel.
  BYTE* RegionPlane(CRgn* region) const;
  // A new plane of this geometry with every pixel byte = value (padding 0).
  BYTE* NewFilledPlane(BYTE value) const;
  void ReplaceMask(BYTE* plane);
  void RadialInto(BYTE* plane, int cx, int cy, int x, int y, BYTE centreValue, BYTE edgeValue) const;
  // False (with the message naming `who`) when there is no overlay.
  bool RequireOver(const char* who) const;
  int LoadInto(const std::string& path, bool withProgress, PlaneStock* spares);
  // The picture plane the last load made and its size in bytes, tracked as
  // the base block of CopyPixelsToBase is.
  const BYTE* loadedPixels_ = nullptr;
  std::size_t loadedPixelsBytes_ = 0;
  BOOL SavePlane(const BYTE* plane, const std::string& path, UINT type, int quality,
                 bool maskSave);
};
