// The permissions of files that hold passwords.
#pragma once

#include "platform/handles_win32.h"

namespace completar {

// A security descriptor whose protected DACL grants full access to the user this process runs
// as, Administrators and SYSTEM, and to nobody else.
UniqueLocalMemory<void> OwnerOnlySecurityDescriptor();

// True when the file or folder open at `handle` belongs to the account that new objects of this
// process belong to (an elevated administrator's belong to Administrators); false also when its
// owner cannot be read.
bool OwnedByThisAccount(void* handle);

}  // namespace completar
