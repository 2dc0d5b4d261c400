// Long loops on the user-interface thread keep the window responsive by
// draining the window system's queue through this hook. The window layer
// installs its drain; without one (image code run alone) the call does nothing.
#pragma once

using MessageQueueDrainer = void (*)();

// Removes every waiting message and delivers each synchronously.
void DrainMessageQueue();
// Installs the drain (null: nothing to drain) and returns the one it replaces.
MessageQueueDrainer SetMessageQueueDrainer(MessageQueueDrainer drainer);
