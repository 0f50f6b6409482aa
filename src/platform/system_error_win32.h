// Failures of Windows calls as std::system_error: the text names the call, the code is kept and
// the description is the system's own message, in the user's language.
#pragma once

#include <string>
#include <system_error>

namespace completar {

const std::error_category& Win32Category();

// `call` names the call and what it was given, e.g. CreateFileW("C:\x.txt").
std::system_error Win32Error(unsigned long code, const std::string& call);

// The same with GetLastError().
std::system_error LastWin32Error(const std::string& call);

}  // namespace completar
