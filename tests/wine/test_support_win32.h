// Helpers of the Windows tests.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace completar::testing {

// True when the tests run under Wine rather than on Windows itself.
bool RunningUnderWine();

// A program that a test starts beside itself and waits for.
class ChildProcess {
 public:
  // Starts `program` (an .exe in the test program's folder) with the argument text.
  ChildProcess(const std::string& program, const std::string& arguments);
  // Ends a child that is still running.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The exit status, or nothing when the child has not ended in time.
  std::optional<unsigned long> Wait(std::chrono::milliseconds timeout);

 private:
  void* process_ = nullptr;
};

}  // namespace completar::testing
