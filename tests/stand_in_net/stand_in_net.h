// The part of the stand-in NET that each platform does its own way.
#pragma once

#include <string>

namespace stand_in {

// Appends the text to the file (created when missing) in one write, so that two processes that
// append at once never interleave. False when that fails.
bool AppendWhole(const char* path, const std::string& text);

}  // namespace stand_in
