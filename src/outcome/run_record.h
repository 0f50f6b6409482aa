// The run record: completar-instalacion.log in the program's folder. Each run appends what it
// did, so that whoever supports the installation afterwards can tell a good run from a failed
// one. UTF-8, one entry per line, lines ended with CR LF. Callers never pass a password.
#pragma once

#include <string>
#include <string_view>

namespace completar {

inline constexpr char kRunRecordFileName[] = "completar-instalacion.log";

class RunRecord {
 public:
  // A record without a path keeps nothing (the program's folder was not known).
  explicit RunRecord(std::string path = {}) : path_(std::move(path)) {}

  // Appends one line; line breaks inside the text become blanks, so an entry stays one line.
  // A record that cannot be written never stops the job: the failure is dropped.
  void Append(std::string_view line) noexcept;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Local date and time as "YYYY-MM-DD HH:MM:SS".
std::string CurrentTimeText();

// The program's version, as the build names it.
std::string ProgramVersion();

}  // namespace completar
