// A stand-in for NET.EXE in the Windows end-to-end tests: it starts and stops no service. Each
// call appends "== net" and one "[argument]" line per argument to the file that
// STAND_IN_NET_RECORD names (the record format of the POSIX tests' `net`). The record goes in one
// appending write, since the service stage's start and the batch file's may run at the same time.
// A stop takes a moment, so that a start that did not wait for it would be recorded first.
#include <windows.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "STOP") Sleep(300);
  const char* record_file = std::getenv("STAND_IN_NET_RECORD");
  if (record_file == nullptr) return 0;
  std::string record = "== net\n";
  for (int i = 1; i < argc; ++i) record += std::string("[") + argv[i] + "]\n";
  HANDLE file = CreateFileA(record_file, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  DWORD written = 0;
  const BOOL ok =
      WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == record.size() ? 0 : 2;
}
