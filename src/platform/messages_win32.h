#pragma once

#include <chrono>

namespace completar {

// Dispatches every window message waiting for this thread, so that windows repaint.
void DispatchPendingMessages();

// Waits until `object` (a HANDLE; null for none) is signalled or the timeout has passed,
// dispatching window messages as they arrive: the thread's windows keep painting and answering,
// so the system never counts them as hung.
void WaitDispatchingMessages(void* object, std::chrono::milliseconds timeout);

}  // namespace completar
