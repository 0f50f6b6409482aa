#include "wine/test_support_win32.h"

#include <windows.h>

#include "platform/system_error_win32.h"
#include "platform/system_win32.h"
#include "platform/utf16_win32.h"

namespace completar::testing {

bool RunningUnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

ChildProcess::ChildProcess(const std::string& program, const std::string& arguments) {
  const std::string path = Win32System().ProgramFolder() + "\\" + program;
  std::wstring command_line = Utf8ToUtf16("\"" + path + "\" " + arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info)) {
    throw LastWin32Error("ejecutar", path);
  }
  CloseHandle(info.hThread);
  process_ = info.hProcess;
}

ChildProcess::~ChildProcess() {
  if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) TerminateProcess(process_, 1);
  CloseHandle(process_);
}

std::optional<unsigned long> ChildProcess::Wait(std::chrono::milliseconds timeout) {
  if (WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD status = 0;
  GetExitCodeProcess(process_, &status);
  return status;
}

}  // namespace completar::testing
