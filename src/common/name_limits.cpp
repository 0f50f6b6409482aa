#include "common/name_limits.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "base/text.h"

namespace completar {

namespace {

constexpr std::array<std::string_view, 6> kDevices = {"CON", "PRN",    "AUX",
                                                      "NUL", "CONIN$", "CONOUT$"};
constexpr std::array<std::string_view, 2> kNumberedDevices = {"COM", "LPT"};
constexpr std::array<std::string_view, 13> kDeviceDigits = {"0", "1", "2", "3", "4", "5", "6",
                                                            "7", "8", "9", "¹", "²", "³"};

std::string TooLong(std::string_view what, std::size_t limit) {
  return std::string(what) + " tiene más de " + std::to_string(limit) +
         " caracteres, el máximo que admite el servidor.";
}

}  // namespace

bool IsWindowsDeviceName(std::string_view name) {
  // Windows looks at the part before the first dot, without the blanks at its end.
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  const auto is = [&](std::string_view device) { return EqualsIgnoreCase(base, device); };
  if (std::any_of(kDevices.begin(), kDevices.end(), is)) return true;
  return std::any_of(kNumberedDevices.begin(), kNumberedDevices.end(), [&](std::string_view stem) {
    return std::any_of(kDeviceDigits.begin(), kDeviceDigits.end(), [&](std::string_view digit) {
      return is(std::string(stem) + std::string(digit));
    });
  });
}

void CheckDatabaseNameLimits(std::string_view name) {
  if (name.empty()) throw std::invalid_argument("El nombre de la base de datos está vacío.");
  if (CharacterCount(name) > kMaxDatabaseNameLength) {
    throw std::invalid_argument(
        "El nombre de la base de datos tiene más de " + std::to_string(kMaxDatabaseNameLength) +
        " caracteres: con \"_LOG\" detrás, el nombre de su registro pasaría de los 128 que admite "
        "el servidor.");
  }
  if (IsWindowsDeviceName(name)) {
    throw std::invalid_argument("El nombre de la base de datos \"" + std::string(name) +
                                "\" es el de un dispositivo de Windows (CON, PRN, AUX, NUL, "
                                "COM1 a COM9, LPT1 a LPT9): sus archivos no se podrían crear.");
  }
}

void CheckLoginLimits(std::string_view login, std::string_view what) {
  if (login.empty()) throw std::invalid_argument(std::string(what) + " está vacío.");
  if (CharacterCount(login) > kMaxLoginLength) {
    throw std::invalid_argument(TooLong(what, kMaxLoginLength));
  }
}

void CheckPasswordLimits(std::string_view password, std::string_view what) {
  if (CharacterCount(password) > kMaxPasswordLength) {
    throw std::invalid_argument(TooLong(what, kMaxPasswordLength));
  }
}

}  // namespace completar
