#include "discovery/reg_access.h"

#include <gtest/gtest.h>

#include <set>

#include "base/unrepresentable_text_error.h"
#include "contracts/registry_contract.h"
#include "fakes/fake_registry.h"

namespace completar::testing {
namespace {

struct FakeBackend {
  static constexpr bool kTwoViews = true;
  void AddKey(const std::string& key, RegistryView view = kRegAccessDefaultView) {
    fake.AddKey(key, view);
  }
  void AddValue(const std::string& key, const std::string& name, std::uint32_t type,
                const std::string& bytes, RegistryView view = kRegAccessDefaultView) {
    fake.AddValue(key, name, type, bytes, view);
  }
  Registry& registry() { return fake; }

  FakeRegistry fake;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, RegistryContract, FakeBackend);

constexpr char kKey[] = "SOFTWARE\\X";

class RegAccessOverAFake : public ::testing::Test {
 protected:
  std::optional<RegistryValue> Stored(const std::string& name,
                                      RegistryView view = RegistryView::k32Bit) const {
    return fake.Value(kKey, name, view);
  }

  FakeRegistry fake;
  RegAccess reg{fake};
  const RegArgs where{.Key = kHkeyLocalMachine, .SubKey = kKey};
};

TEST_F(RegAccessOverAFake, WritesTheTextWithItsNulInTheAnsiCodePageAndThe32BitView) {
  fake.AddKey(kKey, RegistryView::k32Bit);
  fake.AddKey(kKey, RegistryView::k64Bit);
  EXPECT_EQ(reg.SetRegSetting("LoginMode", "A\xC3\xB1o", where), kErrorSuccess);
  EXPECT_EQ(Stored("LoginMode"), (RegistryValue{kRegSz, std::string("A\xF1o\0", 4)}));
  EXPECT_EQ(reg.SetRegSetting("Empty", "", where), kErrorSuccess);
  EXPECT_EQ(Stored("Empty"), (RegistryValue{kRegSz, std::string(1, '\0')}));
  EXPECT_FALSE(Stored("LoginMode", RegistryView::k64Bit).has_value());
}

TEST_F(RegAccessOverAFake, TextThatTheAnsiCodePageLacksIsRefusedAndNothingIsWritten) {
  fake.AddValue(kKey, "Name", kRegSz, Text("old"));
  EXPECT_THROW(reg.SetRegSetting("Name", "\xE6\x97\xA5", where), UnrepresentableTextError);
  EXPECT_EQ(Stored("Name"), (RegistryValue{kRegSz, Text("old")}));
}

TEST_F(RegAccessOverAFake, MissingKeyWithoutHandleIsATypeMismatchAndWritesNothing) {
  fake.AddValue(kKey, "Name", kRegSz, Text("old"));
  EXPECT_THROW(reg.GetRegSetting("Name", {.SubKey = kKey}), TypeMismatchError);
  EXPECT_THROW(reg.SetRegSetting("Name", "v", {.SubKey = kKey}), TypeMismatchError);
  EXPECT_EQ(Stored("Name"), (RegistryValue{kRegSz, Text("old")}));
}

// An account that may read a key but not write it: the key does not open for writing, so the
// write goes to handle 0, and the value stays as it was.
TEST_F(RegAccessOverAFake, AKeyThatDoesNotOpenForWritingKeepsItsValue) {
  fake.AddValue(kKey, "LoginMode", kRegSz, Text("1"));
  fake.DenyWriting(kKey);
  EXPECT_EQ(reg.SetRegSetting("LoginMode", "2", where), kErrorInvalidHandle);
  EXPECT_EQ(reg.GetRegSetting("LoginMode", where), "1");
  EXPECT_EQ(reg.OpenRegKey(kHkeyLocalMachine, std::string(kKey), kKeyWrite), 0u);
  RegHandle reader = reg.OpenRegKey(kHkeyLocalMachine, std::string(kKey));
  EXPECT_NE(reader, 0u);
  EXPECT_EQ(reg.SetRegSetting("LoginMode", "2", {.KeyHandle = reader}), kErrorAccessDenied);
  EXPECT_EQ(Stored("LoginMode"), (RegistryValue{kRegSz, Text("1")}));
  reg.CloseRegKey(reader);
}

TEST_F(RegAccessOverAFake, OpenDefaultsToTheKeyItselfForReadingInThe32BitView) {
  fake.AddValue("", "AtTheRoot", kRegSz, Text("root"));
  fake.AddKey("SOFTWARE\\Only64", RegistryView::k64Bit);
  RegHandle root = reg.OpenRegKey(kHkeyLocalMachine);
  ASSERT_NE(root, 0u);
  EXPECT_EQ(reg.GetRegSetting("AtTheRoot", {.KeyHandle = root}), "root");
  EXPECT_EQ(reg.SetRegSetting("AtTheRoot", "x", {.KeyHandle = root}), kErrorAccessDenied);
  EXPECT_EQ(reg.OpenRegKey(kHkeyLocalMachine, std::string("SOFTWARE\\Only64")), 0u);
  EXPECT_NE(reg.OpenRegKey(kHkeyLocalMachine, std::string("SOFTWARE\\Only64"), {}, {},
                           RegistryView::k64Bit),
            0u);
  // Only HKEY_LOCAL_MACHINE and opened keys are keys to open under.
  for (const RegHandle parent : {RegHandle{0}, RegHandle{0x80000001}, RegHandle{0x1000}}) {
    EXPECT_EQ(reg.OpenRegKey(parent, std::string("SOFTWARE")), 0u) << parent;
  }
}

TEST_F(RegAccessOverAFake, HandlesAreSmallDistinctAndLiveUntilClosed) {
  fake.AddValue("A", "V", kRegSz, Text("a"));
  fake.AddValue("B", "V", kRegSz, Text("b"));
  std::set<RegHandle> handles;
  for (int i = 0; i < 3; ++i) {
    for (const char* key : {"A", "B"}) handles.insert(reg.OpenRegKey(kHkeyLocalMachine, key));
  }
  EXPECT_EQ(handles.size(), 6u);
  for (const RegHandle handle : handles) {
    EXPECT_NE(handle, 0u);
    EXPECT_LT(handle, 0x80000000u);
  }
  RegHandle a = reg.OpenRegKey(kHkeyLocalMachine, std::string("A"));
  RegHandle b = reg.OpenRegKey(kHkeyLocalMachine, std::string("B"));
  reg.CloseRegKey(a);
  EXPECT_FALSE(reg.GetRegSetting("V", {.KeyHandle = a}).has_value());
  EXPECT_EQ(reg.GetRegSetting("V", {.KeyHandle = b}), "b");
  // A closed handle is not given out again while the object lives.
  EXPECT_NE(reg.OpenRegKey(kHkeyLocalMachine, std::string("A")), a);
}

}  // namespace
}  // namespace completar::testing
