#include <signal.h>
#include <unistd.h>

#include "stand_in_sqlcmd/end_caller.h"

void EndCaller() { ::kill(::getppid(), SIGKILL); }
