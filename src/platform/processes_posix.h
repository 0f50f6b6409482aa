#pragma once

#include "platform/platform.h"

namespace completar {

// Runs a command line in a child process through the program's own batch interpreter: the lines
// of a .BAT file, or the command line itself as one line. No shell is involved.
class PosixProcesses final : public Processes {
 public:
  std::unique_ptr<Process> Start(const std::string& command_line) override;
};

}  // namespace completar
