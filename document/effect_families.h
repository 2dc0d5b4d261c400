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

// Light diffusion, light sources and the picture frame, blinds, the button
// bevel, the chocolate bar, the cylinder and the twills.
std::span<const EffectCommand> LightCommands();

inline std::array<std::span<const EffectCommand>, 2> EffectFamilies() {
  return {ColourToneCommands(), LightCommands()};
}

}  // namespace lumareth::effects
