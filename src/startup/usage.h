#pragma once

#include <string>

namespace completar {

// A short description of the three command-line forms.
std::string UsageText();

}  // namespace completar
