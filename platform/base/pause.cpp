/*
 * Sends each pause to the installed handler when one is set; otherwise the calling thread really
 * sleeps.
 */
#include "platform/base/pause.h"

#include <chrono>
#include <thread>

namespace {
PauseHandler g_handler = nullptr;
}

void Sleep(DWORD milliseconds) {
  if (g_handler) {
    g_handler(milliseconds);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetPauseHandler(PauseHandler handler) { g_handler = handler; }
