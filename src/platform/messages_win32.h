#pragma once

namespace completar {

// Dispatches every window message waiting for this thread, so that windows repaint.
void DispatchPendingMessages();

}  // namespace completar
