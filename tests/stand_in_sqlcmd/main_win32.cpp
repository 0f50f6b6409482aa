// Arguments and environment are read in UTF-16, so that a path that reaches the tool intact is
// recorded intact, whatever the code pages.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdlib>

#include "platform/utf16_win32.h"
#include "stand_in_sqlcmd.h"

namespace stand_in {

std::string EnvironmentValue(const char* name) {
  const wchar_t* value = _wgetenv(completar::Utf8ToUtf16(name).c_str());
  return value ? completar::Utf16ToUtf8(value) : "";
}

unsigned long ProcessId() { return GetCurrentProcessId(); }

}  // namespace stand_in

int main() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide && i < count; ++i) arguments.push_back(completar::Utf16ToUtf8(wide[i]));
  LocalFree(wide);
  return stand_in::Run(arguments);
}
