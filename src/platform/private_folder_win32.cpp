#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/owner_only_win32.h"
#include "platform/platform.h"
#include "platform/system_error_win32.h"
#include "platform/utf16_win32.h"

namespace completar {

PrivateFolder::PrivateFolder() {
  wchar_t temporary[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
  if (length == 0 || length > MAX_PATH) throw LastWin32Error("averiguar la carpeta temporal");
  const auto descriptor = OwnerOnlySecurityDescriptor();
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor.get(), FALSE};
  // A name that exists already (a folder, a file or a link planted there) is never used.
  for (unsigned attempt = 0;; ++attempt) {
    const std::wstring folder = std::wstring(temporary, length) + L"completar-instalacion." +
                                std::to_wstring(GetCurrentProcessId()) + L"." +
                                std::to_wstring(GetTickCount64() + attempt);
    if (CreateDirectoryW(folder.c_str(), &attributes)) {
      path_ = Utf16ToUtf8(folder);
      return;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS || attempt == 100) {
      throw LastWin32Error("crear la carpeta", Utf16ToUtf8(folder));
    }
  }
}

PrivateFolder::~PrivateFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(PathFromUtf8(path_), ignored);
}

}  // namespace completar
