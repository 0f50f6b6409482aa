// Failures of Windows calls as exceptions a person can read: what was attempted, on which file or
// folder and why, with the system's code kept (see OsError in platform/files.h).
#pragma once

#include <string_view>
#include <system_error>

#include "base/failure_text.h"

namespace completar {

// Windows system error codes; message() is only the code, never the system's text.
const std::error_category& Win32Category();

ReadableSystemError Win32Error(unsigned long code, std::string_view attempt,
                               std::string_view path = {});

// The same with GetLastError().
ReadableSystemError LastWin32Error(std::string_view attempt, std::string_view path = {});

}  // namespace completar
