#include "platform/registry_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

#include "contracts/registry_contract.h"
#include "platform/platform.h"

namespace completar::testing {
namespace {

// Puts everything that a test opens from HKEY_LOCAL_MACHINE below a key of its own, so the
// tests use the real registry without touching anything else in it.
class SubtreeRegistry : public Registry {
 public:
  SubtreeRegistry(Registry& real, std::string root) : real_(real), root_(std::move(root)) {}

  long OpenKey(RegHandle key, const std::string& sub_key, std::uint32_t access, RegistryView view,
               RegHandle* result) override {
    if (key != kHkeyLocalMachine) return real_.OpenKey(key, sub_key, access, view, result);
    return real_.OpenKey(key, sub_key.empty() ? root_ : root_ + "\\" + sub_key, access, view,
                         result);
  }
  long QueryValue(RegHandle key, const std::string& name, std::uint32_t* type, unsigned char* data,
                  std::uint32_t* size) override {
    return real_.QueryValue(key, name, type, data, size);
  }
  long SetValue(RegHandle key, const std::string& name, std::uint32_t type,
                const std::string& data) override {
    return real_.SetValue(key, name, type, data);
  }
  long CloseKey(RegHandle key) override { return real_.CloseKey(key); }

 private:
  Registry& real_;
  std::string root_;
};

constexpr char kTestsKey[] = "SOFTWARE\\completar-instalacion-tests";

std::string NewTestLeaf() {
  static std::atomic<int> counter;
  return std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(counter++);
}

constexpr RegistryView kViews[] = {RegistryView::k32Bit, RegistryView::k64Bit};

REGSAM ViewFlag(RegistryView view) {
  return view == RegistryView::k32Bit ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
}

// Creates a key (ANSI path below HKEY_LOCAL_MACHINE) in a view and returns it open.
HKEY CreateKey(const std::string& path, RegistryView view) {
  HKEY key = nullptr;
  const LONG status = ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                                        KEY_ALL_ACCESS | ViewFlag(view), nullptr, &key, nullptr);
  EXPECT_EQ(status, ERROR_SUCCESS) << path;
  return key;
}

// The prefix's real registry with both its views, below a test-only key in each that goes away
// with the backend.
class Win32Backend {
 public:
  static constexpr bool kTwoViews = true;
  Win32Backend() {
    for (const RegistryView view : kViews) ::RegCloseKey(CreateKey(root_, view));
  }
  ~Win32Backend() {
    for (const RegistryView view : kViews) {
      HKEY tests = nullptr;
      if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kTestsKey, 0, KEY_ALL_ACCESS | ViewFlag(view),
                          &tests) != ERROR_SUCCESS) {
        continue;
      }
      ::RegDeleteTreeA(tests, leaf_.c_str());
      ::RegDeleteKeyExA(tests, leaf_.c_str(), ViewFlag(view), 0);
      ::RegCloseKey(tests);
      // Fails while other tests' keys remain.
      ::RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kTestsKey, ViewFlag(view), 0);
    }
  }

  void AddKey(const std::string& key, RegistryView view = kRegAccessDefaultView) {
    ::RegCloseKey(CreateKey(Path(key), view));
  }
  void AddValue(const std::string& key, const std::string& name, std::uint32_t type,
                const std::string& bytes, RegistryView view = kRegAccessDefaultView) {
    HKEY opened = CreateKey(Path(key), view);
    EXPECT_EQ(::RegSetValueExA(opened, Utf8ToAnsi(name).c_str(), 0, type,
                               reinterpret_cast<const BYTE*>(bytes.data()),
                               static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    ::RegCloseKey(opened);
  }
  Registry& registry() { return subtree_; }

 private:
  std::string Path(const std::string& key) const { return root_ + "\\" + Utf8ToAnsi(key); }

  std::string leaf_ = NewTestLeaf();
  std::string root_ = std::string(kTestsKey) + "\\" + leaf_;
  Win32Registry real_;
  SubtreeRegistry subtree_{real_, root_};
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, RegistryContract, Win32Backend);

class Win32RegistryTest : public ::testing::Test {
 protected:
  Win32Backend backend;
  RegAccess reg{backend.registry()};
};

TEST_F(Win32RegistryTest, OpenedKeysGetSmallDistinctHandles) {
  backend.AddValue("A", "V", kRegSz, Text("a"));
  backend.AddValue("B", "V", kRegSz, Text("b"));
  RegHandle a = reg.OpenRegKey(kHkeyLocalMachine, std::string("A"));
  RegHandle b = reg.OpenRegKey(kHkeyLocalMachine, std::string("B"));
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_LT(a, 0x80000000u);
  EXPECT_LT(b, 0x80000000u);
  reg.CloseRegKey(a);
  EXPECT_EQ(std::any_cast<std::string>(reg.GetRegSetting("V", {.KeyHandle = b})), "b");
  reg.CloseRegKey(b);
}

TEST_F(Win32RegistryTest, NamesReachTheAnsiCallsInTheAnsiCodePage) {
  backend.AddValue("A\xC3\xB1o", "Ni\xC3\xB1o", kRegSz, Text("x"));
  const RegArgs where{.Key = kHkeyLocalMachine, .SubKey = "A\xC3\xB1o"};
  EXPECT_EQ(std::any_cast<std::string>(reg.GetRegSetting("Ni\xC3\xB1o", where)), "x");
  // A name that the code page cannot hold opens nothing, and a value name of that kind is an
  // error for the caller.
  EXPECT_EQ(reg.OpenRegKey(kHkeyLocalMachine, std::string("\xE6\x97\xA5")), 0u);
  EXPECT_THROW(reg.GetRegSetting("\xE6\x97\xA5", where), UnrepresentableTextError);
}

TEST(Win32Registry, HandleZeroIsInvalid) {
  Win32Registry registry;
  std::uint32_t type = 0;
  unsigned char data[4];
  std::uint32_t size = sizeof data;
  EXPECT_EQ(registry.QueryValue(0, "V", &type, data, &size), kErrorInvalidHandle);
  EXPECT_EQ(registry.SetValue(0, "V", kRegSz, Text("x")), kErrorInvalidHandle);
  EXPECT_EQ(registry.CloseKey(0), kErrorInvalidHandle);
}

}  // namespace
}  // namespace completar::testing
