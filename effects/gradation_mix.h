// The two-colour gradations: where a pixel lies decides how much of each
// colour it takes, and the picture's luma is laid over that mix on a black
// base (black stays black) or a white base (white stays white). The effect
// routines and the two-colour dialog's previews share this arithmetic.
//
// Positions are a column x and a row y counted upward (a stored row); the
// previews, whose rows run downward, hand in their row mirrored, which
// leaves every distance as it was.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "effects/effect_contract.h"
#include "platform/base/types.h"

namespace lumareth::effects {

enum class GradationShape { LeftToRight, TopToBottom, Circle, CenterToSides, CenterToTopBottom, Square };

// The weight of the end colour (colour 2) at one position, and the divisor.
// The start colour (colour 1) takes divisor − weight, except in the two
// linear shapes, whose weights add up to one less than the divisor.
class GradationWeights {
 public:
  // w x h area, origin (cx, cy) for the shapes around a point.
  GradationWeights(GradationShape shape, int w, int h, int cx, int cy) : shape_(shape), w_(w), h_(h), cx_(cx), cy_(cy) {
    switch (shape) {
      case GradationShape::LeftToRight: divisor_ = w; break;
      case GradationShape::TopToBottom: divisor_ = h; break;
      case GradationShape::Circle: {
        double far = 0.0;
        for (const auto& [x, y] : Corners()) far = std::max(far, std::sqrt(Square(cx - x) + Square(cy - y)));
        divisor_ = std::trunc(far);
        break;
      }
      case GradationShape::CenterToSides: divisor_ = std::max(std::abs(cx), std::abs(cx - (w - 1))); break;
      case GradationShape::CenterToTopBottom: divisor_ = std::max(std::abs(cy), std::abs(cy - (h - 1))); break;
      case GradationShape::Square: {
        int far = 0;
        for (const auto& [x, y] : Corners()) far = std::max(far, std::max(std::abs(cx - x), std::abs(cy - y)));
        divisor_ = far;
        break;
      }
    }
  }

  double Divisor() const { return divisor_; }

  // Weights (end colour, start colour) of column x, upward row y.
  void At(int x, int y, double& endWeight, double& startWeight) const {
    switch (shape_) {
      case GradationShape::LeftToRight:
        endWeight = x;
        startWeight = w_ - 1 - x;
        return;
      case GradationShape::TopToBottom:
        endWeight = h_ - 1 - y;
        startWeight = y;
        return;
      case GradationShape::Circle: endWeight = std::sqrt(Square(cx_ - x) + Square(cy_ - y)); break;
      case GradationShape::CenterToSides: endWeight = std::abs(cx_ - x); break;
      case GradationShape::CenterToTopBottom: endWeight = std::abs(cy_ - y); break;
      case GradationShape::Square: endWeight = std::max(std::abs(cx_ - x), std::abs(cy_ - y)); break;
    }
    startWeight = divisor_ - endWeight;
  }

 private:
  struct Point {
    int x, y;
  };
  std::array<Point, 4> Corners() const { return {{{0, 0}, {w_ - 1, 0}, {0, h_ - 1}, {w_ - 1, h_ - 1}}}; }
  static double Square(int v) { return static_cast<double>(v) * v; }

  GradationShape shape_;
  int w_, h_, cx_, cy_;
  double divisor_ = 0.0;
};

// 1 / 255 as the effects multiply by it.
constexpr double kGradationOneIn255 = 0.00392156862745098;

// One channel: the mix (end × endWeight + start × startWeight) / divisor,
// then the luma laid over it. With a divisor of 0 (an area one pixel wide
// or high around its own origin) the only position is the start: the mix is
// the start colour. On a white base the colour bytes come in inverted.
inline BYTE GradationChannel(double luma, int endByte, int startByte, double endWeight, double startWeight,
                             double divisor, bool whiteBase) {
  if (whiteBase) {
    endByte = 255 - endByte;
    startByte = 255 - startByte;
  }
  const double mix = divisor == 0.0 ? startByte : (endByte * endWeight + startByte * startWeight) / divisor;
  if (whiteBase) return StoreChannel(255 - (255 - luma) * mix * kGradationOneIn255);
  return StoreChannel(luma * mix * kGradationOneIn255);
}

}  // namespace lumareth::effects
