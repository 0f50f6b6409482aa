// How the Windows build ends when it is told to: a console control event (when the program has a
// console) or the end of the Windows session removes the secret files and records the cause
// before the process ends.
#pragma once

#include <functional>
#include <string>

namespace completar {

// The exit code of an interrupted run, as Windows gives a program ended by Ctrl+C.
inline constexpr unsigned long kExitInterrupted = 0xC000013A;

// Called first in WinMain. `end_run` gets the cause; then the process ends with
// kExitInterrupted.
void InstallEndingHandlers(std::function<void(const std::string& cause)> end_run);

// For the status window's WM_ENDSESSION: the session ends, and the process with it.
[[noreturn]] void EndRunAtSessionEnd();

}  // namespace completar
