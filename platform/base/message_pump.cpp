/*
 * Keeps the one installed drain function and calls it on request; draining with none installed
 * does nothing.
 */
#include "platform/base/message_pump.h"

namespace {
MessageQueueDrainer g_drainer = nullptr;
}

void DrainMessageQueue() {
  if (g_drainer) g_drainer();
}

MessageQueueDrainer SetMessageQueueDrainer(MessageQueueDrainer drainer) {
  MessageQueueDrainer previous = g_drainer;
  g_drainer = drainer;
  return previous;
}
