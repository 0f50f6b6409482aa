// Owners of Windows handles and of memory that the system allocates. Declared without windows.h:
// a HANDLE is a void*.
#pragma once

#include <memory>

namespace completar {

struct HandleCloser {
  void operator()(void* handle) const noexcept;  // CloseHandle
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

struct LocalMemoryDeleter {
  void operator()(void* memory) const noexcept;  // LocalFree
};
template <typename T>
using UniqueLocalMemory = std::unique_ptr<T, LocalMemoryDeleter>;

}  // namespace completar
