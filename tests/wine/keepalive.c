/* Holds the Wine desktop open while the tests run; ended by the test script. */
#include <windows.h>

int main(void) {
  GetDesktopWindow();
  Sleep(INFINITE);
  return 0;
}
