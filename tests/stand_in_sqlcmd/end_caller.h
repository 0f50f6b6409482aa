// Ends the process that started this one (the batch that runs the stand-in) from outside: on
// Windows as a closed console ends it, with 0xC000013A; on POSIX with SIGKILL.
#pragma once

void EndCaller();
