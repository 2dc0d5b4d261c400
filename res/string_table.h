// The program's own message texts, addressed by number.
#pragma once

#include <string>

#include "platform/base/types.h"

enum : UINT {
  IDS_DOC_TEMPLATE = 128,          // the document template's seven fields
  IDS_APP_TITLE = 57344,
  IDS_SIZE_DIFFERS = 61449,        // the file's size is not the edited picture's
  IDS_UNSUPPORTED_FORMAT = 61450,  // not a file kind we can read
  IDS_TEMP_FILE_STEM = 61451,      // "zrq_temp_": working-file names
  IDS_REGISTRY_KEY = 61460,        // "Ostrevan"
  IDS_HELP_PAGE = 61464,           // the help page below the start folder
  IDS_VIDEO_ADDRESS = 61471,       // the default address of the video guide
};

// The text of an entry; "" for an unknown number. Commands have entries of
// the form "status prompt\ntooltip".
std::string LoadStringResource(UINT id);
