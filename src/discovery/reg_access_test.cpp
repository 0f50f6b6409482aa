#include "discovery/reg_access.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "contracts/registry_contract.h"
#include "fakes/fake_registry.h"

namespace completar::testing {
namespace {

using ::testing::ElementsAre;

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

class RegAccessCalls : public ::testing::Test {
 protected:
  FakeRegistry fake;
  RegAccess reg{fake};
};

TEST_F(RegAccessCalls, ReadOpensForReadingQueriesIn256BytesAndAlwaysCloses) {
  fake.AddValue("SOFTWARE\\X", "Name", kRegSz, Text("v"));
  reg.GetRegSetting("Name", {.Key = kHkeyLocalMachine, .SubKey = "SOFTWARE\\X"});
  reg.GetRegSetting("Absent", {.Key = kHkeyLocalMachine, .SubKey = "SOFTWARE\\X"});
  reg.GetRegSetting("Name", {.Key = kHkeyLocalMachine, .SubKey = "SOFTWARE\\Missing"});
  EXPECT_THAT(fake.calls, ElementsAre("OpenKey(80000002, SOFTWARE\\X, 20019, 32) -> 100 = 0",
                                      "QueryValue(100, Name, 256) = 0", "CloseKey(100) = 0",
                                      "OpenKey(80000002, SOFTWARE\\X, 20019, 32) -> 104 = 0",
                                      "QueryValue(104, Absent, 256) = 2", "CloseKey(104) = 0",
                                      "OpenKey(80000002, SOFTWARE\\Missing, 20019, 32) = 2",
                                      "QueryValue(0, Name, 256) = 6", "CloseKey(0) = 6"));
}

TEST_F(RegAccessCalls, WriteOpensForWritingAndSendsTheTextWithItsNul) {
  fake.AddKey("SOFTWARE\\X");
  reg.SetRegSetting("LoginMode", "abc", {.Key = kHkeyLocalMachine, .SubKey = "SOFTWARE\\X"});
  RegHandle handle = reg.OpenRegKey(kHkeyLocalMachine, std::string("SOFTWARE\\X"), kKeyWrite);
  // A given handle is written to as it is, and stays open.
  reg.SetRegSetting("LoginMode", "", {.KeyHandle = handle, .Key = 0x80000001});
  EXPECT_THAT(fake.calls,
              ElementsAre("OpenKey(80000002, SOFTWARE\\X, 20006, 32) -> 100 = 0",
                          "SetValue(100, LoginMode, 1, 4 bytes) = 0", "CloseKey(100) = 0",
                          "OpenKey(80000002, SOFTWARE\\X, 20006, 32) -> 104 = 0",
                          "SetValue(104, LoginMode, 1, 1 bytes) = 0"));
  EXPECT_EQ(fake.OpenHandleCount(), 1u);
}

TEST_F(RegAccessCalls, MissingKeyWithoutHandleIsATypeMismatchBeforeAnyCall) {
  EXPECT_THROW(reg.GetRegSetting("Name", {.SubKey = "SOFTWARE\\X"}), TypeMismatchError);
  EXPECT_THROW(reg.SetRegSetting("Name", "v", {}), TypeMismatchError);
  EXPECT_TRUE(fake.calls.empty());
}

TEST_F(RegAccessCalls, ValueWithoutBytesStillClosesTheKey) {
  fake.AddValue("SOFTWARE\\X", "Nothing", kRegBinary, "");
  EXPECT_THROW(reg.GetRegSetting("Nothing", {.Key = kHkeyLocalMachine, .SubKey = "SOFTWARE\\X"}),
               std::invalid_argument);
  EXPECT_EQ(fake.OpenHandleCount(), 0u);
}

TEST_F(RegAccessCalls, OpenDefaultsToTheKeyItselfForReadingInThe32BitView) {
  fake.AddKey("SOFTWARE");
  EXPECT_NE(reg.OpenRegKey(kHkeyLocalMachine), 0u);
  EXPECT_NE(reg.OpenRegKey(kHkeyLocalMachine, std::string("SOFTWARE"), 0x20019u | 0x2u), 0u);
  EXPECT_EQ(
      reg.OpenRegKey(kHkeyLocalMachine, std::string("SOFTWARE"), {}, {}, RegistryView::k64Bit), 0u);
  EXPECT_THAT(fake.calls, ElementsAre("OpenKey(80000002, , 20019, 32) -> 100 = 0",
                                      "OpenKey(80000002, SOFTWARE, 2001b, 32) -> 104 = 0",
                                      "OpenKey(80000002, SOFTWARE, 20019, 64) = 2"));
}

}  // namespace
}  // namespace completar::testing
