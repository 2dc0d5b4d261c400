// The program's own message texts, addressed by number.
#pragma once

#include <string>

#include "platform/base/types.h"

enum : UINT {
  IDS_APP_TITLE = 57344,
  IDS_SIZE_DIFFERS = 61449,        // the file's size is not the edited picture's
  IDS_UNSUPPORTED_FORMAT = 61450,  // not a file kind we can read
};

// The text of an entry; "" for an unknown number.
std::string LoadStringResource(UINT id);
