#include "platform/registry_win32.h"
#include "probe/machine_registry.h"

namespace completar {

std::unique_ptr<Registry> MachineRegistry() { return std::make_unique<Win32Registry>(); }

}  // namespace completar
