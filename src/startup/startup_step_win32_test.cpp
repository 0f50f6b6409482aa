#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>

#include "platform/ui_win32.h"
#include "platform/utf16_win32.h"
#include "startup/startup_step.h"
#include "status_window/frm_message.h"
#include "wine/test_support_win32.h"

namespace completar {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;

// The start-up error box, answered by another program as a user would: Retry runs the failed
// step again, Ignore gives it up.
TEST(Win32StartupStepTest, StartupErrorBoxAnsweredRetryRetryIgnore) {
  Win32Ui ui;
  frmMessage form{ui};
  form.Show();
  ui.ProcessPendingMessages();
  const auto window = static_cast<HWND>(ui.StatusWindowHandle());
  ASSERT_NE(window, nullptr);
  wchar_t window_class[64] = {};
  GetClassNameW(window, window_class, 64);
  ChildProcess presser("dialog_presser.exe",
                       "--text \"Fallo de prueba\" --text \"Error inesperado de instalaci\" "
                       "--owner " +
                           Utf16ToUtf8(window_class) + " --process " +
                           std::to_string(GetCurrentProcessId()) + " retry retry ignore");
  int runs = 0;
  RunRecord nowhere;
  RunReport report(nowhere);
  const bool succeeded = RunStartupStep(ui, report, [&] {
    ++runs;
    throw std::runtime_error("Fallo de prueba");
  });
  EXPECT_FALSE(succeeded);
  EXPECT_TRUE(report.failed());
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(presser.Wait(30s), 0ul);
}

}  // namespace
}  // namespace completar
