#include <windows.h>
// tlhelp32.h needs windows.h first.
#include <tlhelp32.h>

#include "stand_in_sqlcmd/end_caller.h"

namespace {

constexpr UINT kControlCExit = 0xC000013A;  // STATUS_CONTROL_C_EXIT: the console was closed

DWORD ParentProcessId() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD parent = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && parent == 0;
       more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID == GetCurrentProcessId()) parent = entry.th32ParentProcessID;
  }
  CloseHandle(snapshot);
  return parent;
}

}  // namespace

void EndCaller() {
  const HANDLE parent = OpenProcess(PROCESS_TERMINATE, FALSE, ParentProcessId());
  if (parent == nullptr) return;
  TerminateProcess(parent, kControlCExit);
  CloseHandle(parent);
}
