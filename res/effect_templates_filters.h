// Templates of the filter dialogs: blur and sharpen, unsharp mask and flow,
// the custom 11 x 11 filter, motion blur, camera shake, maximum and minimum
// brightness, draw outline and the drawing styles. The preview and overview
// frames keep the sizes given for them (they fix the preview region); the
// other controls are laid out around them.
#pragma once

#include "platform/ui/dialog.h"
#include "res/effect_resource_filters.h"

const lumareth::ui::DialogTemplate& BlurSharpenTemplate();
const lumareth::ui::DialogTemplate& UnsharpMaskTemplate();
const lumareth::ui::DialogTemplate& CustomFilterTemplate();
const lumareth::ui::DialogTemplate& MotionBlurTemplate();
const lumareth::ui::DialogTemplate& CameraShakeTemplate();
const lumareth::ui::DialogTemplate& MaxMinBrightnessTemplate();
const lumareth::ui::DialogTemplate& DrawOutlineTemplate();
const lumareth::ui::DialogTemplate& DrawingStyleTemplate();
