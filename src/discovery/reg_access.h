// RegAccess: the program's registry wrapper. It reads a value as text, writes a text value, and
// opens and closes keys, on top of the platform's registry. The keys it opens are known to it by
// 32-bit handles; one object serves every caller, and a handle is good until it is closed.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/platform.h"

namespace completar {

// A key handle as the registry uses it: the predefined roots are fixed values, 0 is "no key".
using RegHandle = std::uint32_t;
inline constexpr RegHandle kHkeyLocalMachine = 0x80000002;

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
  // and counts as absent), or nothing when it cannot be read. Throws std::invalid_argument for a
  // value that holds no bytes.
  std::optional<std::string> GetRegSetting(const std::string& name, const RegArgs& where = {});
  // The same, with a copy of `default_value`, of whatever type, in place of nothing.
  std::any GetRegSetting(const std::string& name, const RegArgs& where,
                         const std::any& default_value);

  // Writes `data` as a REG_SZ value into an existing key; returns the status of the write.
  long SetRegSetting(const std::string& name, const std::string& data, const RegArgs& where = {});

  // The handle of the opened key, or 0. `access` defaults to KEY_READ. Never throws.
  RegHandle OpenRegKey(RegHandle key, const std::optional<std::string>& sub_key = {},
                       const std::optional<std::uint32_t>& access = {},
                       const std::any& reserved = {}, RegistryView view = kRegAccessDefaultView);

  // Closes the key, ignoring any failure; `key` keeps its value. Always returns 0.
  long CloseRegKey(RegHandle& key);

  // The registry underneath, for a caller that must keep a value's type (the calls above see
  // every value as text) or learn why a key does not open.
  Registry& registry() { return registry_; }

 private:
  struct OpenedKey {
    RegistryKey key;
    std::uint32_t access;
  };

  // Runs `operation` on the key that `where` names, opening it with `access` and closing it
  // again when no handle was given. `right` is what the operation needs of the handle
  // (KEY_QUERY_VALUE or KEY_SET_VALUE); a handle without it, or not open, gives the status that
  // says so instead.
  template <typename Operation>
  auto WithKey(const RegArgs& where, std::uint32_t access, std::uint32_t right,
               Operation operation);
  // Runs `operation` on the key behind the handle, if the handle has `right`.
  template <typename Operation>
  auto Through(RegHandle handle, RegistryView root_view, std::uint32_t right,
               Operation operation) const;
  // The key behind a handle: HKEY_LOCAL_MACHINE's handle is the root in `root_view`, with every
  // access; nothing for 0 and for a handle that is not open.
  std::optional<OpenedKey> Find(RegHandle handle, RegistryView root_view) const;

  Registry& registry_;
  std::map<RegHandle, OpenedKey> open_keys_;
  RegHandle next_handle_ = 0x100;  // small numbers, apart from 0 and the predefined roots
};

}  // namespace completar
