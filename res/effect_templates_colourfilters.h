// Templates of the colour-filter dialogs: two colours (two swatches with
// their colour buttons and the base radios beside the whole-picture
// preview), single hue (the preview above one slider), hue gradation,
// liquid and metallize (preview and overview frames above their sliders).
// The templates give the controls' sizes only; the layout is ours, and the
// preview and overview frames keep their sizes.
#pragma once

#include "platform/ui/dialog.h"
#include "res/effect_resource.h"
#include "res/effect_resource_colourfilters.h"

const lumareth::ui::DialogTemplate& TwoColorTemplate();
const lumareth::ui::DialogTemplate& SingleHueFilterTemplate();
const lumareth::ui::DialogTemplate& HueGradationTemplate();
const lumareth::ui::DialogTemplate& LiquidTemplate();
const lumareth::ui::DialogTemplate& MetallizeTemplate();
