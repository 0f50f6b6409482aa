// Shows the status window with the text given as argument for a few seconds and prints where
// the window is on the screen (left top right bottom, in pixels): for pictures of the Windows
// build, made by scripts/screenshot-status-window.sh.
#include <windows.h>

#include <cstdio>

#include "platform/code_pages.h"
#include "platform/ui_win32.h"
#include "status_window/frm_message.h"

int main(int argc, char** argv) {
  using namespace completar;
  Win32Ui ui;
  frmMessage form(ui);
  form.Show();
  if (argc > 1) form.lblMsg.SetText(AnsiToUtf8(argv[1]));
  ui.ProcessPendingMessages();

  RECT place{};
  GetWindowRect(static_cast<HWND>(ui.StatusWindowHandle()), &place);
  std::printf("%ld %ld %ld %ld\n", place.left, place.top, place.right, place.bottom);
  std::fflush(stdout);
  for (int i = 0; i < 100; ++i) {
    ui.ProcessPendingMessages();
    Sleep(50);
  }
  return 0;
}
