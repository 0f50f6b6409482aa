#include "platform/system_win32.h"

#include <windows.h>

#include <cstring>

#include "platform/code_pages.h"
#include "platform/messages_win32.h"
#include "platform/platform.h"
#include "platform/system_error_win32.h"
#include "platform/utf16_win32.h"

namespace completar {

const char kPathSeparator = '\\';
const char kTemporaryFolderVariable[] = "TEMP";

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string ArgumentTextOf(std::string_view command_line) {
  std::size_t pos = 0;
  if (!command_line.empty() && command_line.front() == '"') {
    const std::size_t closing = command_line.find('"', 1);
    pos = closing == std::string_view::npos ? command_line.size() : closing + 1;
  } else {
    while (pos < command_line.size() && !IsBlank(command_line[pos])) ++pos;
  }
  while (pos < command_line.size() && IsBlank(command_line[pos])) ++pos;
  return std::string(command_line.substr(pos));
}

std::string FolderOf(std::string_view program_path) {
  const std::size_t last = program_path.rfind('\\');
  if (last == std::string_view::npos) return {};
  std::string folder(program_path.substr(0, last));
  if (folder.size() == 2 && folder[1] == ':') folder += '\\';
  return folder;
}

std::string Win32System::ArgumentText() { return ArgumentTextOf(Utf16ToUtf8(GetCommandLineW())); }

std::string Win32System::ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) throw LastWin32Error("averiguar la carpeta del programa");
    if (length < path.size()) {
      path.resize(length);
      return FolderOf(Utf16ToUtf8(path));
    }
    path.resize(path.size() * 2);  // the name was cut short
  }
}

std::string Win32System::ComputerName() {
  char buffer[255] = {};
  DWORD length = sizeof buffer;
  GetComputerNameA(buffer, &length);  // a failure leaves the buffer empty, and the name with it
  return AnsiToUtf8(std::string_view(buffer, strnlen(buffer, sizeof buffer)));
}

std::optional<std::string> Win32System::EnvironmentVariable(const std::string& name) {
  const std::wstring wide_name = Utf8ToUtf16(name);
  std::wstring value(256, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD length =
        GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    if (length < value.size()) {
      value.resize(length);
      return Utf16ToUtf8(value);
    }
    value.resize(length);  // the size that the value needs, its NUL included
  }
}

// The pause lets window messages through, so the status window stays painted and answering.
void Win32System::Sleep(std::chrono::milliseconds duration) {
  WaitDispatchingMessages(nullptr, duration);
}

// Only the interactive window station (WinSta0) is visible; a service's, and every one of session
// 0, is not, and a message box there waits for an answer that never comes.
bool Win32System::WindowsCanBeSeen() {
  const HWINSTA station = GetProcessWindowStation();
  USEROBJECTFLAGS flags{};
  DWORD needed = 0;
  if (station == nullptr ||
      !GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, &needed)) {
    return false;
  }
  return (flags.dwFlags & WSF_VISIBLE) != 0;
}

std::string Win32System::TemporaryFolder() {
  wchar_t temporary[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
  if (length == 0 || length > MAX_PATH) throw LastWin32Error("averiguar la carpeta temporal");
  std::wstring folder(temporary, length);
  if (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();  // "C:\" keeps its own
  return Utf16ToUtf8(folder);
}

std::optional<std::string> Win32System::ShortPathName(const std::string& path) {
  const std::wstring long_path = Utf8ToUtf16(path);
  std::wstring short_path(long_path.size() + 1, L'\0');
  for (;;) {
    const DWORD length = GetShortPathNameW(long_path.c_str(), short_path.data(),
                                           static_cast<DWORD>(short_path.size()));
    if (length == 0) return std::nullopt;
    if (length < short_path.size()) {
      short_path.resize(length);
      return Utf16ToUtf8(short_path);
    }
    short_path.resize(length);  // the size that the short form needs, its NUL included
  }
}

}  // namespace completar
