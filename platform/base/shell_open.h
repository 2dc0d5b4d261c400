// Opening a folder, a file or a web address with the user's default
// application on a freedesktop desktop: `xdg-open <target>`.
#pragma once

#include <string>

#include "platform/base/services.h"

class XdgShellService : public ShellService {
 public:
  // Starts `xdg-open` (found through PATH) with the target as its one
  // argument: no shell ever sees the target, so spaces, quotes, ";" or "$(...)"
  // in it are just characters of a path. Returns false when the program could
  // not be started, or for a target that is empty or starts with "-" (which
  // xdg-open would take for an option). Whether the application it picks
  // manages to open the target is not known here, as with the platform's own
  // "open".
  bool Open(const std::string& target) override;
};
