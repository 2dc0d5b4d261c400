// Templates of the light, blinds, bevel and relief dialogs. Each keeps the
// sizes of its preview and overview frames (they fix the preview region);
// the dialogs whose controls came with sizes only have a layout of their own.
#pragma once

#include "platform/ui/dialog.h"
#include "res/effect_resource_light.h"

// The light-diffusion dialogs: the cloud (no angle), the line (one angle),
// the cross (two) and the snow (three).
const lumareth::ui::DialogTemplate& LightDiffusionCloudTemplate();
const lumareth::ui::DialogTemplate& LightDiffusionLineTemplate();
const lumareth::ui::DialogTemplate& LightDiffusionCrossTemplate();
const lumareth::ui::DialogTemplate& LightDiffusionSnowTemplate();
const lumareth::ui::DialogTemplate& LightSourceTemplate();
const lumareth::ui::DialogTemplate& BlindsTemplate();
const lumareth::ui::DialogTemplate& ButtonBevelTemplate();
const lumareth::ui::DialogTemplate& ChocolateBarTemplate();
const lumareth::ui::DialogTemplate& CylinderTemplate();
const lumareth::ui::DialogTemplate& TwillTemplate();
