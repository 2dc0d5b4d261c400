// The program's resources as data: menus, accelerators, toolbars with their
// images, dialog templates and the document-template string. The
// application registers them once at start-up (tests that build windows
// without the application call it themselves).
#pragma once

#include <vector>

#include "platform/ui/dialog.h"

namespace lumareth::res {

// Registers every resource with the window layer and installs the string
// table as the layer's text lookup. Calling it again changes nothing.
void RegisterResources();

// Every dialog template of the program (dialogs, dialog bars, the effect
// dialogs), for checks that walk them all.
std::vector<const lumareth::ui::DialogTemplate*> AllDialogTemplates();

}  // namespace lumareth::res
