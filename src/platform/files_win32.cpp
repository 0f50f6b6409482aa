#include <aclapi.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/owner_only_win32.h"
#include "platform/system_error_win32.h"
#include "platform/utf16_win32.h"

namespace completar {

namespace {

FileHandle OpenOwnerOnly(const std::string& path, const std::wstring& wide_path, const char* mode) {
  const bool append = std::strchr(mode, 'a') != nullptr;
  const auto descriptor = OwnerOnlySecurityDescriptor();
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor.get(), FALSE};
  const HANDLE created =
      CreateFileW(wide_path.c_str(), GENERIC_WRITE | WRITE_DAC, FILE_SHARE_READ, &attributes,
                  append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (created == INVALID_HANDLE_VALUE) throw LastWin32Error(OpenAttempt(mode), path);
  UniqueHandle handle(created);
  // A file that existed keeps its old permissions through CreateFileW: set them before anything
  // is written.
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL dacl = nullptr;
  GetSecurityDescriptorDacl(descriptor.get(), &present, &dacl, &defaulted);
  const DWORD result = SetSecurityInfo(
      handle.get(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
      nullptr, nullptr, dacl, nullptr);
  if (result != ERROR_SUCCESS) throw Win32Error(result, "restringir el acceso al archivo", path);

  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), append ? _O_APPEND : 0);
  if (fd == -1) {
    throw OsError(OpenAttempt(mode), path, LastRuntimeError());
  }
  handle.release();  // the descriptor owns it now
  FileHandle file(_fdopen(fd, mode));
  if (!file) {
    const std::error_code error = LastRuntimeError();
    _close(fd);
    throw OsError(OpenAttempt(mode), path, error);
  }
  return file;
}

}  // namespace

FileHandle OpenFile(const std::string& path, const char* mode, FileAccess access) {
  const std::wstring wide_path = Utf8ToUtf16(path);
  if (access == FileAccess::kOwnerOnly) return OpenOwnerOnly(path, wide_path, mode);

  _doserrno = 0;
  FileHandle file(_wfopen(wide_path.c_str(), Utf8ToUtf16(mode).c_str()));
  if (!file) {
    // The system's own reason where the runtime has one, in the user's language.
    const unsigned long system_error = _doserrno;
    if (system_error != 0) throw Win32Error(system_error, OpenAttempt(mode), path);
    throw OsError(OpenAttempt(mode), path, LastRuntimeError());
  }
  return file;
}

}  // namespace completar
