// Templates of the colour and tone effect dialogs: colour adjustment (three
// rows of label, slider and echo), tone adjustment (one slider) and
// histogram correction (channel radios, two level sliders around the graph).
// Each has the preview frame and the overview frame of the effect dialog
// frame; their sizes fix the preview region and are kept as given.
#pragma once

#include "platform/ui/dialog.h"
#include "res/effect_resource.h"

const lumareth::ui::DialogTemplate& ColorAdjustTemplate();
const lumareth::ui::DialogTemplate& ToneAdjustTemplate();
const lumareth::ui::DialogTemplate& HistogramCorrectionTemplate();
