// Templates of the tile, random-polygon, roll, reduced-image and resize
// dialogs. The preview and overview frames keep the sizes they were given,
// since they fix the preview region; templates given without positions get
// a layout of our own.
#pragma once

#include "platform/ui/dialog.h"
#include "res/effect_resource.h"
#include "res/effect_resource_tiles.h"

const lumareth::ui::DialogTemplate& SphereTileTemplate();
const lumareth::ui::DialogTemplate& PolygonTileTemplate();
const lumareth::ui::DialogTemplate& RandomPolygonTemplate();
const lumareth::ui::DialogTemplate& RollTemplate();
const lumareth::ui::DialogTemplate& ReducedImageTemplate();
const lumareth::ui::DialogTemplate& EnlargeReduceTemplate();
const lumareth::ui::DialogTemplate& SmoothReduceTemplate();
