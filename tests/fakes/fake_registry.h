// An in-memory HKEY_LOCAL_MACHINE that answers as the Windows registry does (statuses 2, 5, 6,
// 234, handle 0 for a failed open) and records every call. Its two views hold separate keys
// (Windows shares some keys outside SOFTWARE between them; the tests use SOFTWARE only).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace completar::testing {

class FakeRegistry : public Registry {
 public:
  long OpenKey(RegHandle key, const std::string& sub_key, std::uint32_t access, RegistryView view,
               RegHandle* result) override;
  long QueryValue(RegHandle key, const std::string& name, std::uint32_t* type, unsigned char* data,
                  std::uint32_t* size) override;
  long SetValue(RegHandle key, const std::string& name, std::uint32_t type,
                const std::string& data) override;
  long CloseKey(RegHandle key) override;

  // Creates the key and its parents in that view; paths are relative to HKEY_LOCAL_MACHINE.
  void AddKey(const std::string& path, RegistryView view = RegistryView::k32Bit);
  void AddValue(const std::string& key, const std::string& name, std::uint32_t type,
                const std::string& bytes, RegistryView view = RegistryView::k32Bit);

  // Every call in order, e.g. "OpenKey(80000002, SOFTWARE\X, 20019, 32) -> 104 = 0",
  // "QueryValue(104, Name, 256) = 2", "SetValue(104, Name, 1, 3 bytes) = 0", "CloseKey(104) = 0".
  std::vector<std::string> calls;
  // Handles opened and not closed yet.
  std::size_t OpenHandleCount() const { return handles_.size(); }

 private:
  struct Value {
    std::uint32_t type;
    std::string bytes;
  };
  struct Key {
    RegistryView view;
    std::string path;  // as first created
    std::vector<std::pair<std::string, Value>> values;
  };
  struct OpenedKey {
    RegistryView view;
    std::string path;
    std::uint32_t access;
  };

  Key* FindKey(RegistryView view, const std::string& path);
  Value* FindValue(Key& key, const std::string& name);
  // The path of an open handle or root; nullptr for anything else.
  const OpenedKey* Resolve(RegHandle key) const;
  long Record(std::string call, long status);

  std::vector<Key> keys_ = {Key{RegistryView::k32Bit, "", {}}, Key{RegistryView::k64Bit, "", {}}};
  std::map<RegHandle, OpenedKey> handles_;
  RegHandle next_handle_ = 0x100;
  // Values of the root itself are not used by the tests; they live in the 32-bit view.
  OpenedKey root_ = {RegistryView::k32Bit, "", 0xF003F};  // KEY_ALL_ACCESS
};

}  // namespace completar::testing
