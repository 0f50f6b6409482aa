#include "platform/messages_win32.h"

#include <windows.h>

#include "platform/system_error_win32.h"

namespace completar {

void DispatchPendingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void WaitDispatchingMessages(void* object, std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + timeout;
  const DWORD count = object != nullptr ? 1 : 0;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    const DWORD wait_ms = left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
    const DWORD result = MsgWaitForMultipleObjects(count, &object, FALSE, wait_ms, QS_ALLINPUT);
    if (result == WAIT_TIMEOUT || (count == 1 && result == WAIT_OBJECT_0)) return;
    if (result != WAIT_OBJECT_0 + count) throw LastWin32Error("esperar");
    DispatchPendingMessages();
    if (wait_ms == 0) return;
  }
}

}  // namespace completar
