// What the server and Windows accept as names: values that pass here cannot be cut short or
// taken for something else once they reach the server or a file name.
#pragma once

#include <cstddef>
#include <string_view>

namespace completar {

// The server's names hold at most 128 characters; the database's log file is named
// "<name>_LOG", so the database name itself holds at most 124.
inline constexpr std::size_t kMaxDatabaseNameLength = 124;
inline constexpr std::size_t kMaxLoginLength = 128;
inline constexpr std::size_t kMaxPasswordLength = 128;

// True for a name that Windows reads as a device (CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9, with
// the superscript digits ¹ ² ³ too, CONIN$, CONOUT$), in any letter case, with or without an
// extension or blanks before it: "con.txt" and "Nul .mdf" are devices.
bool IsWindowsDeviceName(std::string_view name);

// Each throws std::invalid_argument with a Spanish message that names the value; a password is
// never shown.
void CheckDatabaseNameLimits(std::string_view name);
void CheckLoginLimits(std::string_view login, std::string_view what);
void CheckPasswordLimits(std::string_view password, std::string_view what);

}  // namespace completar
