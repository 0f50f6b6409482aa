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

FailureReason ReasonOfWin32(int code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
      return FailureReason::kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return FailureReason::kPathNotFound;
    case ERROR_ACCESS_DENIED:
      return FailureReason::kAccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return FailureReason::kInUse;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return FailureReason::kDiskFull;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return FailureReason::kInvalidName;
    case ERROR_FILENAME_EXCED_RANGE:
      return FailureReason::kNameTooLong;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return FailureReason::kAlreadyExists;
    case ERROR_WRITE_PROTECT:
      return FailureReason::kWriteProtected;
    default:
      return FailureReason::kOther;
  }
}

}  // namespace

const std::error_category& Win32Category() {
  static const Win32ErrorCategory category;
  return category;
}

ReadableSystemError OsError(std::string_view attempt, std::string_view path, std::error_code code) {
  const FailureReason reason = code.category() == Win32Category()
                                   ? ReasonOfWin32(code.value())
                                   : ReasonOfErrno(code.value(), path);
  return ReadableSystemError(code,
                             FailureText(attempt, path, reason, code.message(), code.value()));
}

ReadableSystemError Win32Error(unsigned long code, std::string_view attempt,
                               std::string_view path) {
  return OsError(attempt, path, std::error_code(static_cast<int>(code), Win32Category()));
}

ReadableSystemError LastWin32Error(std::string_view attempt, std::string_view path) {
  return Win32Error(GetLastError(), attempt, path);
}

}  // namespace completar
