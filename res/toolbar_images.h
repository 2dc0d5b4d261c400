// The toolbar button images as character art (see toolbar_images.cpp).
#pragma once

#include "platform/ui/bars.h"

namespace lumareth::res {

using ToolArt = const char* const[15];
extern const char* const kImageOpenSourceFolder[15];
extern const char* const kImageShowRightList[15];
extern const char* const kImageHideRightList[15];
extern const char* const kImageRightListCsv[15];
extern const char* const kImageRightPaneFit[15];
extern const char* const kImageRightPaneActual[15];
extern const char* const kImageMarkAll[15];
extern const char* const kImageUnmarkAll[15];
extern const char* const kImageShowLeftList[15];
extern const char* const kImageHideLeftList[15];
extern const char* const kImageLeftListCsv[15];
extern const char* const kImageLeftPaneFit[15];
extern const char* const kImageLeftPaneActual[15];

// The pixels of an image ('.' the bar's face, K black, W white, Y yellow,
// B blue, G green, R red).
ui::ToolImage ToolImageFromArt(const char* const art[15]);

}  // namespace lumareth::res
