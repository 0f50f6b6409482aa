#include "platform/processes_win32.h"

#include <windows.h>

#include <stdexcept>

#include "common/command_line.h"
#include "platform/handles_win32.h"
#include "platform/messages_win32.h"
#include "platform/system_error_win32.h"
#include "platform/utf16_win32.h"

namespace completar {

namespace {

// The handle comes from CreateProcessW itself, so the process can always be observed.
class Win32Process final : public Process {
 public:
  explicit Win32Process(HANDLE process) : process_(process) {}

  std::uint32_t ExitCode() override {
    DWORD code = 0;
    if (!GetExitCodeProcess(process_.get(), &code)) throw LastWin32Error("GetExitCodeProcess");
    return code;
  }

  bool EndedAbnormally() override {
    // Error status codes (severity bits 11) are what the system ends a process with.
    const std::uint32_t code = ExitCode();
    return code != STILL_ACTIVE && code >= 0xC0000000u;
  }

  void Wait(std::chrono::milliseconds timeout) override {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      const DWORD wait_ms = left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
      const HANDLE handle = process_.get();
      const DWORD result = MsgWaitForMultipleObjects(1, &handle, FALSE, wait_ms, QS_ALLINPUT);
      if (result == WAIT_OBJECT_0 || result == WAIT_TIMEOUT) return;
      if (result != WAIT_OBJECT_0 + 1) throw LastWin32Error("MsgWaitForMultipleObjects");
      DispatchPendingMessages();
      if (wait_ms == 0) return;
    }
  }

 private:
  UniqueHandle process_;
};

std::wstring CommandInterpreter() {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) throw LastWin32Error("GetSystemDirectoryW");
  return std::wstring(folder, length) + L"\\cmd.exe";
}

}  // namespace

std::unique_ptr<Process> Win32Processes::Start(const std::string& command_line) {
  const std::vector<std::string> arguments = SplitCommandLine(command_line);
  if (arguments.empty()) throw std::invalid_argument("No hay ninguna orden que ejecutar.");

  std::wstring application;
  std::wstring line = Utf8ToUtf16(command_line);
  if (IsBatchFileName(arguments[0])) {
    // The interpreter is named outright and /s keeps the quotes of the command line as they are,
    // so that characters such as & in a folder name stay part of the path. On its command line
    // the interpreter would still expand %NAME%, which no quoting prevents.
    if (command_line.find('%') != std::string::npos) {
      throw std::invalid_argument(
          "CreateProcessW: la ruta del archivo de órdenes contiene \"%\", que el intérprete de "
          "órdenes expandiría.");
    }
    application = CommandInterpreter();
    line = L"\"" + application + L"\" /s /c \"" + line + L"\"";
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWMINIMIZED;
  PROCESS_INFORMATION created{};
  if (!CreateProcessW(application.empty() ? nullptr : application.c_str(), line.data(), nullptr,
                      nullptr, FALSE, 0, nullptr, nullptr, &startup, &created)) {
    throw LastWin32Error("CreateProcessW(" + command_line + ")");
  }
  CloseHandle(created.hThread);
  return std::make_unique<Win32Process>(created.hProcess);
}

}  // namespace completar
