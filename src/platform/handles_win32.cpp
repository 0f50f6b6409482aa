#include "platform/handles_win32.h"

#include <windows.h>

namespace completar {

void HandleCloser::operator()(void* handle) const noexcept { CloseHandle(handle); }

void LocalMemoryDeleter::operator()(void* memory) const noexcept { LocalFree(memory); }

}  // namespace completar
