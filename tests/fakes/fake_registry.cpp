#include "fakes/fake_registry.h"

#include <cstdio>
#include <cstring>

#include "base/text.h"

namespace completar::testing {

namespace {

constexpr std::uint32_t kKeyQueryValue = 0x1;
constexpr std::uint32_t kKeySetValue = 0x2;

std::string Hex(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(value));
  return text;
}

std::string Join(const std::string& parent, const std::string& sub_key) {
  if (parent.empty()) return sub_key;
  if (sub_key.empty()) return parent;
  return parent + "\\" + sub_key;
}

}  // namespace

long FakeRegistry::Record(std::string call, long status) {
  calls.push_back(std::move(call) + " = " + std::to_string(status));
  return status;
}

FakeRegistry::Key* FakeRegistry::FindKey(RegistryView view, const std::string& path) {
  for (Key& key : keys_) {
    if (key.view == view && EqualsIgnoreCase(key.path, path)) return &key;
  }
  return nullptr;
}

FakeRegistry::Value* FakeRegistry::FindValue(Key& key, const std::string& name) {
  for (auto& [value_name, value] : key.values) {
    if (EqualsIgnoreCase(value_name, name)) return &value;
  }
  return nullptr;
}

const FakeRegistry::OpenedKey* FakeRegistry::Resolve(RegHandle key) const {
  if (key == kHkeyLocalMachine) return &root_;
  const auto found = handles_.find(key);
  return found == handles_.end() ? nullptr : &found->second;
}

void FakeRegistry::AddKey(const std::string& path, RegistryView view) {
  std::string prefix;
  for (const std::string& part : SplitIgnoreCase(path, "\\")) {
    prefix = Join(prefix, part);
    if (FindKey(view, prefix) == nullptr) keys_.push_back(Key{view, prefix, {}});
  }
}

void FakeRegistry::AddValue(const std::string& key, const std::string& name, std::uint32_t type,
                            const std::string& bytes, RegistryView view) {
  AddKey(key, view);
  Key& target = *FindKey(view, key);
  if (Value* value = FindValue(target, name)) {
    *value = Value{type, bytes};
  } else {
    target.values.emplace_back(name, Value{type, bytes});
  }
}

long FakeRegistry::OpenKey(RegHandle key, const std::string& sub_key, std::uint32_t access,
                           RegistryView view, RegHandle* result) {
  *result = 0;
  const std::string call = "OpenKey(" + Hex(key) + ", " + sub_key + ", " + Hex(access) + ", " +
                           (view == RegistryView::k32Bit ? "32" : "64") + ")";
  const OpenedKey* parent = Resolve(key);
  if (parent == nullptr) return Record(call, kErrorInvalidHandle);
  // Below an opened key the view is that key's.
  const RegistryView in_view = key == kHkeyLocalMachine ? view : parent->view;
  const std::string path = Join(parent->path, sub_key);
  if (FindKey(in_view, path) == nullptr) return Record(call, kErrorFileNotFound);
  *result = next_handle_;
  next_handle_ += 4;
  handles_[*result] = OpenedKey{in_view, path, access};
  return Record(call + " -> " + Hex(*result), kErrorSuccess);
}

long FakeRegistry::QueryValue(RegHandle key, const std::string& name, std::uint32_t* type,
                              unsigned char* data, std::uint32_t* size) {
  const std::string call =
      "QueryValue(" + Hex(key) + ", " + name + ", " + std::to_string(*size) + ")";
  const OpenedKey* opened = Resolve(key);
  if (opened == nullptr) return Record(call, kErrorInvalidHandle);
  if ((opened->access & kKeyQueryValue) == 0) return Record(call, kErrorAccessDenied);
  Key* found_key = FindKey(opened->view, opened->path);
  Value* value = found_key == nullptr ? nullptr : FindValue(*found_key, name);
  if (value == nullptr) return Record(call, kErrorFileNotFound);
  const std::uint32_t capacity = *size;
  *type = value->type;
  *size = static_cast<std::uint32_t>(value->bytes.size());
  if (value->bytes.size() > capacity) return Record(call, kErrorMoreData);
  std::memcpy(data, value->bytes.data(), value->bytes.size());
  return Record(call, kErrorSuccess);
}

long FakeRegistry::SetValue(RegHandle key, const std::string& name, std::uint32_t type,
                            const std::string& data) {
  const std::string call = "SetValue(" + Hex(key) + ", " + name + ", " + std::to_string(type) +
                           ", " + std::to_string(data.size()) + " bytes)";
  const OpenedKey* opened = Resolve(key);
  if (opened == nullptr) return Record(call, kErrorInvalidHandle);
  if ((opened->access & kKeySetValue) == 0) return Record(call, kErrorAccessDenied);
  AddValue(opened->path, name, type, data, opened->view);
  return Record(call, kErrorSuccess);
}

long FakeRegistry::CloseKey(RegHandle key) {
  const std::string call = "CloseKey(" + Hex(key) + ")";
  if (key == kHkeyLocalMachine) return Record(call, kErrorSuccess);
  return Record(call, handles_.erase(key) == 1 ? kErrorSuccess : kErrorInvalidHandle);
}

}  // namespace completar::testing
