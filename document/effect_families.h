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

// Filters: convolution kernels, noise, shake and rank filters, flips and
// rotations, the drawing styles and the outline.
std::span<const EffectCommand> FilterCommands();

inline std::array<std::span<const EffectCommand>, 2> EffectFamilies() { return {ColourToneCommands(), FilterCommands()}; }

}  // namespace lumareth::effects
