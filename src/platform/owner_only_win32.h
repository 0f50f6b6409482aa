// The permissions of files that hold passwords.
#pragma once

#include "platform/handles_win32.h"

namespace completar {

// A security descriptor whose protected DACL grants full access to the user this process runs
// as, Administrators and SYSTEM, and to nobody else.
UniqueLocalMemory<void> OwnerOnlySecurityDescriptor();

}  // namespace completar
