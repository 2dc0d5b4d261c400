// The program's resources as data: menus, accelerators, toolbars with their
// images, dialog templates and the document-template string. The
// application registers them once at start-up (tests that build windows
// without the application call it themselves).
#pragma once

namespace lumareth::res {

// Registers every resource with the window layer and installs the string
// table as the layer's text lookup. Calling it again changes nothing.
void RegisterResources();

}  // namespace lumareth::res
