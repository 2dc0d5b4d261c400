// The ten drawing styles as sequences of plane operations on a picture: the
// recipes the drawing-style commands run in place of a single routine.
#pragma once

class CZnImage;

namespace lumareth::effects {

struct DrawingStyleSettings {
  int mode = 0;  // 0 colour ink .. 9 conté, as the dialog numbers them
  int direction = 0;
  int sensitivity = 3;
  int strength = 2;
  int vagueness = 0;   // blur passes (0..2), pressure (4..6) or roughness (7..9)
  int brightness = 0;  // tone brightness (0..2) or density (4..9)
  int sharpness = 0;   // contrast (0, 1) or threshold (2)
};

// The inverted directional edge picture of the base plane into the picture
// (dark lines on white); the picture is left as it was when the settings
// form no kernel.
void BuildEdgeKernel(CZnImage& image, const DrawingStyleSettings& s);
// `vagueness` (1..5; none otherwise) in-place passes of the 11 x 11 cone
// over the over plane.
void ApplyConeBlur(CZnImage& image, const DrawingStyleSettings& s);

// The whole recipe of a style, from the picture to the picture. It makes
// its own base copies and leaves the base plane, and the over plane, freed;
// after the trace and the styles built on it (modes 3..9) the mask plane is
// freed as well. A mode outside 0..9 changes nothing.
//   ink (0..2):   blur passes over a copy, the metallic tone (grey in 1 and
//                 2), the edge picture, then a contrast stretch (0, 1) or a
//                 threshold (2)
//   trace (3..9): the picture's colours along the edges over white paper
//   pencil and pen (4..6): the pressure's sharpening after the trace
//   grain (7..9):  the roughness's scatter after the trace
//   4..9 end with the density: a black point (4, 5, 7, 8; grey in 5 and 8)
//   or a threshold (6, 9)
void ApplyDrawingStyle(CZnImage& image, const DrawingStyleSettings& s);

}  // namespace lumareth::effects
