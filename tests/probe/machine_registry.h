// The registry that the program itself would use on this platform.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace completar {

std::unique_ptr<Registry> MachineRegistry();

}  // namespace completar
