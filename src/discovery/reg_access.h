// RegAccess: the program's registry wrapper. It reads a value as text, writes a text value, and
// opens and closes keys, on top of the platform's four registry operations. It keeps no state,
// so one object serves every caller.
#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/platform.h"

namespace completar {

// The view that RegAccess opens keys in unless told otherwise: the one a 32-bit program sees.
inline constexpr RegistryView kRegAccessDefaultView = RegistryView::k32Bit;

// Where a value lives: an open key given by the caller (`KeyHandle`), or else `SubKey` under
// `Key`, opened for the call in `View` and closed again. Missing is different from 0 and the
// empty text.
struct RegArgs {
  std::optional<RegHandle> KeyHandle = {};
  std::optional<RegHandle> Key = {};
  std::optional<std::string> SubKey = {};
  RegistryView View = kRegAccessDefaultView;
  std::any Reserved = {};  // accepted and never used
};

// A call whose arguments cannot be used as given (the key to open is missing).
class TypeMismatchError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class RegAccess {
 public:
  explicit RegAccess(Registry& registry) : registry_(registry) {}

  // The text of the value with blanks trimmed (a value of 256 characters or more does not fit
  // and counts as absent); when it cannot be read, a copy of DefaultValue, which is an empty
  // std::any when not given. Throws std::invalid_argument for a value that holds no bytes.
  std::any GetRegSetting(const std::string& Name, const RegArgs& where = {},
                         const std::any& DefaultValue = {});

  // Writes Data as a REG_SZ value into an existing key; returns the status of the write.
  long SetRegSetting(const std::string& Name, const std::string& Data, const RegArgs& where = {});

  // The handle of the opened key, or 0. Access defaults to KEY_READ. Never throws.
  RegHandle OpenRegKey(RegHandle Key, const std::optional<std::string>& SubKey = {},
                       const std::optional<std::uint32_t>& Access = {},
                       const std::any& Reserved = {}, RegistryView View = kRegAccessDefaultView);

  // Closes the key, ignoring any failure; Key keeps its value. Always returns 0.
  long CloseRegKey(RegHandle& Key);

 private:
  // Runs `use` on the key that `where` names, opening and closing it when no handle was given.
  template <typename Use>
  auto WithKey(const RegArgs& where, std::uint32_t access, Use use);

  Registry& registry_;
};

}  // namespace completar
