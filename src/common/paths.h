#pragma once

#include <string>
#include <string_view>

namespace completar {

// The folder followed by the path separator, unless it already ends with one.
std::string WithFinalSeparator(std::string_view folder);

}  // namespace completar
