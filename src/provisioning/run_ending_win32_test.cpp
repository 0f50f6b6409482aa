#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "fakes/temp_folder.h"
#include "platform/endings_win32.h"
#include "platform/ui_win32.h"
#include "provisioning/run_ending.h"
#include "status_window/frm_message.h"

namespace completar {
namespace {

using testing::WriteFileBytes;

// The end of the session reaches the status window as WM_QUERYENDSESSION and WM_ENDSESSION; the
// process ends right after, so the test runs it in a child process.
// The child runs the test again from its start (Windows has no fork), so the file's name is fixed.
TEST(EndingsWin32DeathTest, TheEndOfTheSessionRemovesTheSecretFiles) {
  const std::string secret =
      (std::filesystem::temp_directory_path() / "completar-endings-test-RegSQL.BAT").string();
  WriteFileBytes(secret, "SQLcmd.EXE  -S srv -U sa  -P secret");
  EXPECT_EXIT(
      {
        InstallEndingHandlers([](const std::string& cause) { EndInterruptedRun(cause, [] {}); });
        AddSecretFile(secret);
        Win32Ui ui;
        frmMessage form(ui);
        form.Show();
        ui.ProcessPendingMessages();
        const auto window = static_cast<HWND>(ui.StatusWindowHandle());
        if (SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) != TRUE) std::_Exit(3);
        SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        std::_Exit(4);  // not reached: the process ends with the session
      },
      ::testing::ExitedWithCode(static_cast<int>(kExitInterrupted)), "");
  EXPECT_FALSE(std::filesystem::exists(secret));
  std::filesystem::remove(secret);
}

// A session that does not end after all (WM_ENDSESSION with FALSE) changes nothing.
TEST(EndingsWin32, ASessionEndThatIsCancelledChangesNothing) {
  Win32Ui ui;
  frmMessage form(ui);
  form.Show();
  ui.ProcessPendingMessages();
  EXPECT_EQ(SendMessageW(static_cast<HWND>(ui.StatusWindowHandle()), WM_ENDSESSION, FALSE, 0), 0);
}

}  // namespace
}  // namespace completar
