// Numbers of the program's resources, shared by the resource script and the code that loads them.
#pragma once

#define IDI_PROGRAM 1  // the lowest icon number: also the icon of the .exe file
#define IDB_TOOLS 101
