#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "base/utf8_path.h"
#include "fakes/temp_folder.h"
#include "platform/utf16_win32.h"
#include "provisioning/batch_file.h"

namespace completar {
namespace {

// While it runs, the batch file can be read (cmd.exe reads it line by line) but not written,
// renamed or removed by anyone else.
TEST(Win32BatchFileTest, TheBatchFileCannotBeReplacedWhileItRuns) {
  const testing::TempFolder folder;
  BatchFile batch;
  batch.Create(folder.path(), folder.path(), {folder.path(), folder.path()});
  batch.AddServiceLine("DIDEVUR");
  batch.Finish();
  const std::wstring path = Utf8ToUtf16(batch.path());
  const std::wstring moved = Utf8ToUtf16(batch.secrets_folder() + "moved.bat");

  const HANDLE reader = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
  const HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  EXPECT_FALSE(MoveFileExW(path.c_str(), moved.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(DeleteFileW(path.c_str()));

  const std::filesystem::path secrets = PathFromUtf8(batch.secrets_folder());
  EXPECT_TRUE(std::filesystem::exists(secrets));
  batch.RemoveSecrets();
  EXPECT_FALSE(std::filesystem::exists(secrets));
}

}  // namespace
}  // namespace completar
