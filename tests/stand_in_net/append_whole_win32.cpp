#include <windows.h>

#include "stand_in_net/stand_in_net.h"

namespace stand_in {

// FILE_APPEND_DATA alone: every write goes to the end of the file as it is at that moment.
bool AppendWhole(const char* path, const std::string& text) {
  HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == text.size();
}

}  // namespace stand_in
