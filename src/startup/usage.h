#pragma once

#include <string>
#include <string_view>

namespace completar {

// True when the whole argument text asks for help: --help, -h or /?.
bool IsHelpRequest(std::string_view argument_text);

// A short description of the three command-line forms.
std::string UsageText();

}  // namespace completar
