// Failures of the operating system as exceptions whose text a person can read (see
// common/failure_text.h). Every failed system or C runtime call is reported through OsError.
#pragma once

#include <cerrno>
#include <string_view>
#include <system_error>

#include "common/failure_text.h"

namespace completar {

// `code` is the failed call's own: errno from the C runtime (generic category) on both
// platforms, or a Windows system error code (see system_error_win32.h) on Windows.
ReadableSystemError OsError(std::string_view attempt, std::string_view path, std::error_code code);

// The code of the C runtime call that has just failed.
inline std::error_code LastRuntimeError() { return {errno, std::generic_category()}; }

}  // namespace completar
