// Registry failures as a person reads them: which value of which key, in which view, that it is
// the Windows registry (not the run record, not a tool's log), why, and the registry's code at the
// end.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace completar {

enum class RegistryAttempt { kRead, kWrite };

// The attempt refused with the registry's `status`.
std::string RegistryFailureText(RegistryAttempt attempt, std::string_view value_name,
                                const RegistryKey& key, long status);

// A value that was read but cannot be used; `why` says what is wrong with it.
std::string UnusableRegistryValueText(std::string_view value_name, const RegistryKey& key,
                                      std::string_view why);

}  // namespace completar
