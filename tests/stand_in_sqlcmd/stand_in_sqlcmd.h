// The stand-in query tool's work, shared by both builds; each platform's main gives it the
// arguments and the environment as UTF-8.
#pragma once

#include <string>
#include <vector>

namespace stand_in {

// The value of an environment variable as UTF-8; empty when it is not set.
std::string EnvironmentValue(const char* name);

// This process's id.
unsigned long ProcessId();

// Does what the query tool would do with these arguments (without SQL); returns the exit status.
int Run(const std::vector<std::string>& arguments);

}  // namespace stand_in
