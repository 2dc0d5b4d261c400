// The families of effect commands: each family's rows live beside its
// bodies, and the command table is these families one after the other.
// A new family adds its function here and one line in EffectFamilies.
#pragma once

#include <array>
#include <span>

#include "document/effect_command.h"

namespace lumareth::effects {

// Colour and tone: hue, balance, CMY, fill, mean colour, levels, gamma,
// negative, grey, contrast, brightness, posterize, two-tone.
std::span<const EffectCommand> ColourToneCommands();
// Cells, facets and rank filters: beads, circle mosaic, crystal, painting,
// glass, square pyramid, washi paper.
std::span<const EffectCommand> CellCommands();
// Colour filters: two colours, single hue, hue and two-colour gradations,
// printed matter, stripes and colour densities, metals.
std::span<const EffectCommand> ColourFilterCommands();
// Sprays: the spray dialog's 22 modes and the two edges, piles, random tiles
// and brightness piles, the moving spray, and the noise commands.
std::span<const EffectCommand> SprayCommands();
// Tiles: polygon, disc and sphere tiles, random polygons, rolls, reduced
// images, enlarge-reduce and smooth reduce.
std::span<const EffectCommand> TileCommands();
// Light diffusion, light sources and the picture frame, blinds, the button
// bevel, the chocolate bar, the cylinder and the twills.
std::span<const EffectCommand> LightCommands();

// Filters: convolution kernels, noise, shake and rank filters, flips and
// rotations, the drawing styles and the outline.
std::span<const EffectCommand> FilterCommands();

// One family a line, so that a new family is one line here.
inline auto EffectFamilies() {
  return std::to_array<std::span<const EffectCommand>>({
      ColourToneCommands(),
      FilterCommands(),
      CellCommands(),
      ColourFilterCommands(),
      SprayCommands(),
      TileCommands(),
      LightCommands(),
  });
}

}  // namespace lumareth::effects
