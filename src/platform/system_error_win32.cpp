#include "platform/system_error_win32.h"

#include <windows.h>

#include "platform/utf16_win32.h"

namespace completar {

namespace {

class Win32ErrorCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "win32"; }

  std::string message(int code) const override {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0) return "Error " + std::to_string(static_cast<unsigned long>(code));
    std::wstring message(text, length);
    LocalFree(text);
    // The system's messages end with a line break.
    while (!message.empty() &&
           (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ')) {
      message.pop_back();
    }
    return Utf16ToUtf8(message);
  }
};

}  // namespace

const std::error_category& Win32Category() {
  static const Win32ErrorCategory category;
  return category;
}

std::system_error Win32Error(unsigned long code, const std::string& call) {
  return std::system_error(static_cast<int>(code), Win32Category(), call);
}

std::system_error LastWin32Error(const std::string& call) {
  return Win32Error(GetLastError(), call);
}

}  // namespace completar
