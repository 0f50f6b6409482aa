#include "platform/endings_posix.h"

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

namespace completar {

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
// SIGPIPE: a closed standard error never cuts a run short. SIGXFSZ: a write past the file size
// limit fails as a full disk does, so that the write is undone instead of the program dying
// half-way through it.
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};

sigset_t initial_mask;
struct sigaction initial_ignored_actions[std::size(kIgnoredSignals)]{};

std::string SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return std::to_string(signal);
  }
}

// The signals arrive here, on a thread of their own, so that the clean-up is ordinary code that
// may take locks, whatever the main thread is doing.
[[noreturn]] void AwaitEndingSignal(sigset_t signals,
                                    const std::function<void(const std::string&)>& end_run) {
  int signal = 0;
  while (::sigwait(&signals, &signal) != 0) {
  }
  const std::string cause = "señal " + SignalName(signal);
  end_run(cause);
  // Not through stdio: the main thread may hold its lock.
  const std::string text = "completar-instalacion: ejecución interrumpida por la " + cause +
                           "; se han borrado RegSQL.BAT y los guiones de usuarios.\n";
  [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
  ::_exit(128 + signal);
}

}  // namespace

void InstallEndingHandlers(std::function<void(const std::string& cause)> end_run) {
  ::sigprocmask(SIG_SETMASK, nullptr, &initial_mask);
  for (std::size_t i = 0; i < std::size(kIgnoredSignals); ++i) {
    ::sigaction(kIgnoredSignals[i], nullptr, &initial_ignored_actions[i]);
    ::signal(kIgnoredSignals[i], SIG_IGN);
  }

  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : kEndingSignals) {
    struct sigaction action {};
    ::sigaction(signal, nullptr, &action);
    if (action.sa_handler != SIG_IGN) sigaddset(&signals, signal);
  }
  // Blocked in every thread, so that only sigwait takes them.
  ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread(AwaitEndingSignal, signals, std::move(end_run)).detach();
}

void RestoreSignalsForChild() noexcept {
  ::sigprocmask(SIG_SETMASK, &initial_mask, nullptr);
  for (std::size_t i = 0; i < std::size(kIgnoredSignals); ++i) {
    ::sigaction(kIgnoredSignals[i], &initial_ignored_actions[i], nullptr);
  }
}

void EndWithParent(pid_t parent) noexcept {
  // The parent may have died between the fork and here: then the child has a new parent, and
  // the signal would never come.
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(128 + SIGKILL);
}

}  // namespace completar
