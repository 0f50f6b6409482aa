#include "platform/processes_win32.h"

#include <windows.h>

#include <stdexcept>

#include "base/command_line.h"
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
    if (!GetExitCodeProcess(process_.get(), &code))
      throw LastWin32Error("leer el estado del proceso");
    return code;
  }

  bool EndedAbnormally() override {
    // Error status codes (severity bits 11) are what the system ends a process with.
    const std::uint32_t code = ExitCode();
    return code != STILL_ACTIVE && code >= 0xC0000000u;
  }

  void Wait(std::chrono::milliseconds timeout) override {
    WaitDispatchingMessages(process_.get(), timeout);
  }

 private:
  UniqueHandle process_;
};

std::wstring CommandInterpreter() {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) throw LastWin32Error("encontrar el intérprete de órdenes");
  return std::wstring(folder, length) + L"\\cmd.exe";
}

}  // namespace

std::unique_ptr<Process> Win32Processes::Start(const std::string& command_line) {
  const std::vector<std::string> arguments = SplitCommandLine(command_line);
  if (arguments.empty()) throw std::invalid_argument("No hay ninguna orden que ejecutar.");
  const std::string& program = arguments[0];

  std::wstring application;
  std::wstring line = Utf8ToUtf16(command_line);
  std::wstring current_folder;  // empty: this process's own
  if (IsBatchFileName(program)) {
    // The interpreter is named outright and /s keeps the quotes of the command line as they are,
    // so that characters such as & in a folder name stay part of the path. On its command line
    // the interpreter would still expand %NAME%, which no quoting prevents: a batch file in a
    // folder with a % is started from that folder by a name without one.
    if (command_line.find('%') != std::string::npos) {
      const std::size_t name_start = program.find_last_of("\\/") + 1;
      const std::string name = program.substr(name_start);
      if (arguments.size() > 1 || name.find('%') != std::string::npos) {
        throw std::invalid_argument(FailureText(
            "ejecutar", program, FailureReason::kOther,
            "el intérprete de órdenes tomaría el «%» de su nombre por una variable", 0));
      }
      current_folder = Utf8ToUtf16(program.substr(0, name_start));
      line = Utf8ToUtf16("\".\\" + name + "\"");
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
                      nullptr, FALSE, 0, nullptr,
                      current_folder.empty() ? nullptr : current_folder.c_str(), &startup,
                      &created)) {
    throw LastWin32Error("ejecutar", program);
  }
  CloseHandle(created.hThread);
  return std::make_unique<Win32Process>(created.hProcess);
}

}  // namespace completar
