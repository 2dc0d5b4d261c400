// Templates of the cell, facet and rank dialogs. Each has the preview frame
// and the overview frame of the effect dialog frame at the sizes given for
// it (they fix the preview region); the rest is laid out here.
#pragma once

#include "platform/ui/dialog.h"
#include "res/effect_resource.h"
#include "res/effect_resource_cells.h"

const lumareth::ui::DialogTemplate& BeadsTemplate();
const lumareth::ui::DialogTemplate& CircleMosaicTemplate();
const lumareth::ui::DialogTemplate& CrystalTemplate();
const lumareth::ui::DialogTemplate& PaintingTemplate();
const lumareth::ui::DialogTemplate& GlassTemplate();
const lumareth::ui::DialogTemplate& SquarePyramidTemplate();
const lumareth::ui::DialogTemplate& JapanesePaperTemplate();
