// Templates of the spray family's dialogs: the spray dialog (two sliders and
// a colour group), the pile and tile dialog (three sliders and the gloss
// option), the moving-spray dialog (direction list and radius; it lays
// itself out over the desktop) and the add-noise dialog (colour, type, size
// and roughness). The preview and overview frames keep their given sizes.
#pragma once

#include "platform/ui/dialog.h"
#include "res/effect_resource.h"
#include "res/effect_resource_sprays.h"

const lumareth::ui::DialogTemplate& SprayTemplate();
const lumareth::ui::DialogTemplate& PileTileTemplate();
const lumareth::ui::DialogTemplate& MovingSprayTemplate();
const lumareth::ui::DialogTemplate& AddNoiseTemplate();
