// Command lines as the Windows command interpreter and C runtime read them. Both builds use these
// rules, so that one batch file means the same thing everywhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace completar {

// Splits a command line into arguments: blanks and tabs separate, double quotes group and are
// dropped, backslashes are literal except in front of a double quote (2n backslashes and a quote
// give n backslashes and a grouping quote; 2n+1 give n backslashes and a literal quote).
std::vector<std::string> SplitCommandLine(std::string_view line);

// True when the program named by a command is a batch file (.BAT or .CMD, any letter case).
bool IsBatchFileName(std::string_view program);

}  // namespace completar
