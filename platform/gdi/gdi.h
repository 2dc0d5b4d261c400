// The raster drawing layer: surfaces, drawing objects, regions and device
// contexts.
#pragma once

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
