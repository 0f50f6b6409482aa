// A run's registry work on a large registry file: 100,000 and 1,000,000 keys (an argument gives
// other counts), with the instance's keys at the end. The run opens and reads what discovery and
// the service stage need (13 operations) and writes the login mode once. Each size runs in a
// fresh process, so that its peak memory is its own. Goals: the file parsed once per run, time
// linear in its size, peak memory at most twice its size.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/registry_posix.h"

namespace {

using completar::PosixRegistry;
using completar::RegistryKey;

constexpr char kInstance[] = "SOFTWARE\\Microsoft\\Microsoft SQL Server\\MSSQL10_50.DIDEVUR";

void WriteRegistryFile(const std::string& path, long keys) {
  std::ofstream out(path, std::ios::binary);
  out << "Windows Registry Editor Version 5.00\r\n\r\n";
  char section[160];
  for (long key = 0; key < keys; ++key) {
    std::snprintf(section, sizeof section,
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Bench\\Key%07ld]\r\n\"Value\"=\"texto %07ld\"\r\n"
                  "\r\n",
                  key, key);
    out << section;
  }
  out << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Microsoft SQL Server\\Instance Names\\SQL]\r\n"
         "\"DIDEVUR\"=\"MSSQL10_50.DIDEVUR\"\r\n\r\n"
         "[HKEY_LOCAL_MACHINE\\"
      << kInstance
      << "\\Setup]\r\n\"SQLPath\"=\"C:\\\\SQL\\\\MSSQL\"\r\n\"Version\"=\"10.50.1600.1\"\r\n\r\n"
         "[HKEY_LOCAL_MACHINE\\"
      << kInstance << "\\MSSQLServer]\r\n\"LoginMode\"=dword:00000001\r\n";
  if (!out.flush()) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

// The run's operations; exits non-zero when a value is misread.
int RunOperations(const std::string& path) {
  PosixRegistry registry(path);
  const std::string instance = kInstance;
  const RegistryKey names{"SOFTWARE\\Microsoft\\Microsoft SQL Server\\Instance Names\\SQL"};
  const RegistryKey setup{instance + "\\Setup"};
  const RegistryKey server{instance + "\\MSSQLServer"};
  bool good = true;
  for (int round = 0; round < 3; ++round) {
    good = good && registry.OpenStatus(names, completar::kKeyRead) == completar::kErrorSuccess;
    good = good && registry.ReadValue(names, "DIDEVUR").status == completar::kErrorSuccess;
    good = good && registry.OpenStatus(setup, completar::kKeyRead) == completar::kErrorSuccess;
    good = good &&
           registry.ReadValue(setup, "SQLPath").value.bytes == std::string("C:\\SQL\\MSSQL\0", 13);
  }
  good = good && registry.ReadValue(server, "LoginMode").status == completar::kErrorSuccess;
  good = good &&
         registry.WriteText(server, "LoginMode", std::string("2\0", 2)) == completar::kErrorSuccess;
  if (!good) std::fprintf(stderr, "a registry operation failed\n");
  return good ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--run") == 0) return RunOperations(argv[2]);

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("registry_keys_bench." + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = folder / "registry.reg";
  int status = 0;
  const std::vector<long> sizes =
      argc > 1 ? std::vector<long>{std::atol(argv[1])} : std::vector<long>{100000, 1000000};
  for (const long keys : sizes) {
    WriteRegistryFile(path, keys);
    const double megabytes = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    const pid_t child = fork();
    if (child == 0) {
      execl("/proc/self/exe", argv[0], "--run", path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int child_status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &child_status, 0, &usage) != child) {
      std::perror("fork");
      return 1;
    }
    const double seconds =
        static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("%8ld keys, %6.1f MB file: %6.2f s CPU, peak %6.1f MB (%.1f x the file)\n", keys,
                megabytes, seconds, static_cast<double>(usage.ru_maxrss) / 1e3,
                static_cast<double>(usage.ru_maxrss) / 1e3 / megabytes);
    if (!WIFEXITED(child_status) || WEXITSTATUS(child_status) != 0) status = 1;
  }
  std::filesystem::remove_all(folder);
  return status;
}
