/* Prints the code pages that Wine gives this process: ANSI (files, registry) and OEM (what
   cmd.exe reads a batch file with). */
#include <stdio.h>
#include <windows.h>

int main(void) {
  printf("ANSI %u, OEM %u\n", GetACP(), GetOEMCP());
  return 0;
}
