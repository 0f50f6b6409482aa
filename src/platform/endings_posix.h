// How the POSIX build ends when it is told to: SIGINT, SIGTERM and SIGHUP stop the batch run's
// processes, remove the secret files, record the cause and end the program with 128 + the
// signal's number. SIGPIPE is ignored, so that a closed standard error never cuts a run short, and
// so is SIGXFSZ, so that a write past the file size limit fails and is undone (Bases.TXT never
// keeps half an entry).
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace completar {

// Called first in main, before any other thread or child process exists. On one of the three
// signals, `end_run` gets the cause ("señal SIGTERM") on a thread of its own and then the
// program ends. A signal that was ignored when the program started (nohup) stays ignored.
void InstallEndingHandlers(std::function<void(const std::string& cause)> end_run);

// In a child process right after fork, before it runs anything: the signal mask and the
// SIGPIPE and SIGXFSZ actions that the program started with. Async-signal-safe.
void RestoreSignalsForChild() noexcept;

// In a child process right after fork: SIGKILL reaches it when the thread that forked it in
// `parent` ends, however it ends (SIGKILL too), so that nothing of a killed run goes on; a child
// whose parent has ended already ends at once. Async-signal-safe.
void EndWithParent(pid_t parent) noexcept;

}  // namespace completar
