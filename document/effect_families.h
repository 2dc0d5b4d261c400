// The families of effect commands: each family's rows live beside its
// bodies, and the command table is these families one after the other.
// A new family adds its function here and in EffectFamilies.
#pragma once

#include <array>
#include <span>

#include "document/effect_command.h"

namespace lumareth::effects {

// Colour and tone: hue, balance, CMY, fill, mean colour, levels, gamma,
// negative, grey, contrast, brightness, posterize, two-tone.
std::span<const EffectCommand> ColourToneCommands();

// Tiles: polygon, disc and sphere tiles, random polygons, rolls, reduced
// images, enlarge-reduce and smooth reduce.
std::span<const EffectCommand> TileCommands();

inline std::array<std::span<const EffectCommand>, 2> EffectFamilies() {
  return {ColourToneCommands(), TileCommands()};
}

}  // namespace lumareth::effects
