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

// Sprays: the spray dialog's 22 modes and the two edges, piles, random tiles
// and brightness piles, the moving spray, and the noise commands.
std::span<const EffectCommand> SprayCommands();

inline std::array<std::span<const EffectCommand>, 2> EffectFamilies() {
  return {ColourToneCommands(), SprayCommands()};
}

}  // namespace lumareth::effects
