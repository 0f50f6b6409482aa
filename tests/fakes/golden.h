// Golden files: the exact bytes that a generated file must have, kept under tests/golden.
#pragma once

#include <string>
#include <vector>

#include "fakes/temp_folder.h"

namespace completar::testing {

inline std::string GoldenBytes(const std::string& relative_path) {
  return ReadFileBytes(std::string(COMPLETAR_SOURCE_DIR) + "/tests/golden/" + relative_path);
}

// The lines of a file written with CR LF, without their line ends.
inline std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  return lines;
}

}  // namespace completar::testing
