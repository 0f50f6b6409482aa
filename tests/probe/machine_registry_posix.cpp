#include "platform/registry_posix.h"
#include "platform/system_posix.h"
#include "probe/machine_registry.h"

namespace completar {

std::unique_ptr<Registry> MachineRegistry() {
  PosixSystem system(0, nullptr);
  return std::make_unique<PosixRegistry>(RegistryFilePath(system));
}

}  // namespace completar
