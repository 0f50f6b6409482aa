// Reading a registry file with one long hex value continued over many lines (a backslash at the
// end of each). Goal: linear time, so each doubling of the lines about doubles the time; 40,000
// lines once took 102 s. CPU time of the process, so that other work on the machine does not
// blur the figures.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/registry_file_posix.h"

namespace {

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// 25 bytes to a line, as regedit exports them, CR LF line ends.
std::string RegistryWithContinuedValue(long lines) {
  std::string text =
      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Bench]\r\n"
      "\"Blob\"=hex:";
  for (long line = 0; line < lines; ++line) {
    for (int i = 0; i < 25; ++i) text += "4f,";
    text += line + 1 < lines ? "\\\r\n  " : "00\r\n";
  }
  return text;
}

double SecondsToRead(const std::string& bytes, long lines) {
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    const double start = CpuSeconds();
    const completar::RegistryFile file(bytes);
    const auto value = file.FindValue({"SOFTWARE", "Bench"}, "Blob");
    best = std::min(best, CpuSeconds() - start);
    if (!value || value->bytes.size() != static_cast<std::size_t>(lines) * 25 + 1) {
      std::fprintf(stderr, "the value was misread\n");
      std::exit(1);
    }
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  // The largest size, halved down to 2,500 lines; an argument replaces the default 40,000.
  const long largest = argc > 1 ? std::atol(argv[1]) : 40000;
  double previous = 0;
  for (long lines = std::max(largest >> 4, 1L); lines <= largest; lines *= 2) {
    const std::string bytes = RegistryWithContinuedValue(lines);
    const double seconds = SecondsToRead(bytes, lines);
    std::printf("%6ld continued lines, %.1f MB: %.4f s CPU", lines, bytes.size() / 1e6, seconds);
    if (previous > 0) std::printf(" (x%.1f for twice the lines)", seconds / previous);
    std::printf("\n");
    previous = seconds;
  }
  return 0;
}
