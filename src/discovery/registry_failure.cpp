#include "discovery/registry_failure.h"

#include "base/failure_text.h"

namespace completar {

namespace {

// What the registry's codes that a person can act on mean; the code alone says the rest.
std::string_view Meaning(long status) {
  switch (status) {
    case kErrorFileNotFound:
      return "la clave no existe";
    case kErrorAccessDenied:
      return "acceso denegado";
    case kErrorRegistryIoFailed:
      return "el registro no ha podido leer o escribir sus datos";
    default:
      return {};
  }
}

std::string Attempt(RegistryAttempt attempt, std::string_view value_name, const RegistryKey& key) {
  const bool read = attempt == RegistryAttempt::kRead;
  const char* const bits = key.view == RegistryView::k32Bit ? "32" : "64";
  return std::string(read ? "leer" : "escribir") + " el valor «" + std::string(value_name) +
         (read ? "» de" : "» en") + " la clave «HKEY_LOCAL_MACHINE\\" + key.path + "» (vista de " +
         bits + " bits) del registro de Windows";
}

}  // namespace

std::string RegistryFailureText(RegistryAttempt attempt, std::string_view value_name,
                                const RegistryKey& key, long status) {
  return FailureText(Attempt(attempt, value_name, key), {}, FailureReason::kOther, Meaning(status),
                     status);
}

std::string UnusableRegistryValueText(std::string_view value_name, const RegistryKey& key,
                                      std::string_view why) {
  return FailureText(Attempt(RegistryAttempt::kRead, value_name, key), {}, FailureReason::kOther,
                     why, 0);
}

}  // namespace completar
