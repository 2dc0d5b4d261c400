// The program's pauses (the 100 ms waits of runs and of the image view).
// Tests replace the pause so that they never wait.
#pragma once

#include "platform/base/types.h"

using PauseHandler = void (*)(DWORD milliseconds);

// Waits the given time, or calls the installed handler instead.
void Sleep(DWORD milliseconds);
// Installs a handler (null: real waiting again).
void SetPauseHandler(PauseHandler handler);
