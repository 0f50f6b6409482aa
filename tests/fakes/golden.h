// Golden files: the exact bytes that a generated file must have, kept under tests/golden, and the
// end-to-end tests' expected files, kept under tests/e2e/expected.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "fakes/temp_folder.h"

namespace completar::testing {

inline std::string GoldenBytes(const std::string& relative_path) {
  return ReadFileBytes(std::string(COMPLETAR_SOURCE_DIR) + "/tests/golden/" + relative_path);
}

// An expected file of the end-to-end tests (described in the README beside those files) with
// each @NAME@ replaced by its value as it stands, as their scripts' fill_in does: one name after
// the other, every occurrence, left to right, the inserted text not scanned again.
inline std::string FilledInExpected(const std::string& file_name,
                                    const std::map<std::string, std::string>& values) {
  const std::string path = std::string(COMPLETAR_SOURCE_DIR) + "/tests/e2e/expected/" + file_name;
  // An empty text would only show up as a puzzling difference.
  if (!std::filesystem::is_regular_file(path)) throw std::runtime_error("no such file: " + path);
  std::string text = ReadFileBytes(path);
  for (const auto& [name, value] : values) {
    const std::string placeholder = "@" + name + "@";
    for (std::size_t at = 0; (at = text.find(placeholder, at)) != std::string::npos;
         at += value.size()) {
      text.replace(at, placeholder.size(), value);
    }
  }
  return text;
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
