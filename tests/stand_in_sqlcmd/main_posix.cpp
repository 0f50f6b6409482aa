#include <unistd.h>

#include <cstdlib>

#include "stand_in_sqlcmd.h"

namespace stand_in {

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

unsigned long ProcessId() { return static_cast<unsigned long>(::getpid()); }

}  // namespace stand_in

int main(int argc, char** argv) { return stand_in::Run({argv + 1, argv + argc}); }
