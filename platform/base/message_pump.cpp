#include "platform/base/message_pump.h"

namespace {
MessageQueueDrainer g_drainer = nullptr;
}

void DrainMessageQueue() {
  if (g_drainer) g_drainer();
}

void SetMessageQueueDrainer(MessageQueueDrainer drainer) { g_drainer = drainer; }
