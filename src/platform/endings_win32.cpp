#include "platform/endings_win32.h"

#include <windows.h>

#include <utility>

namespace completar {

namespace {

std::function<void(const std::string&)>& EndRun() {
  static std::function<void(const std::string&)> end_run;
  return end_run;
}

[[noreturn]] void EndInterrupted(const std::string& cause) {
  if (EndRun()) EndRun()(cause);
  ExitProcess(kExitInterrupted);
}

// Runs on a thread that the system starts for the event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  EndInterrupted("evento de consola " + std::to_string(event));
}

}  // namespace

void InstallEndingHandlers(std::function<void(const std::string& cause)> end_run) {
  EndRun() = std::move(end_run);
  SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
}

void EndRunAtSessionEnd() { EndInterrupted("fin de la sesión de Windows"); }

}  // namespace completar
