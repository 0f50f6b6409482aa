#include "provisioning/service_stage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fakes/fake_processes.h"
#include "fakes/fake_registry.h"

namespace completar {
namespace {

using testing::FakeProcesses;
using testing::FakeRegistry;

const std::string kVersionKey =
    "SOFTWARE\\Microsoft\\Microsoft SQL Server\\DIDEVUR\\MSSQLServer\\CurrentVersion";
const std::string kStop = "NET STOP \"SQL Server (DIDEVUR)\"";
const std::string kStart = "NET START \"SQL Server (DIDEVUR)\"";

std::string Text(const std::string& text) { return text + '\0'; }

struct StartedCommand {
  std::string command_line;
  std::vector<std::chrono::milliseconds> waits;
  bool operator==(const StartedCommand&) const = default;
};

std::vector<StartedCommand> Started(const FakeProcesses& processes) {
  std::vector<StartedCommand> started;
  for (const auto& run : processes.runs) started.push_back({run.command_line, run.waits});
  return started;
}

// The instance registered in one view, with its login-mode key and the value stored there.
struct Instance {
  RegistryView view = RegistryView::k32Bit;
  std::optional<std::pair<std::uint32_t, std::string>> login_mode;  // type and bytes
};

// A machine with a fake registry and recording processes.
struct Machine {
  void Register(const Instance& instance) {
    registry.AddValue(kVersionKey, "CurrentVersion", kRegSz, Text("10.50.1600.1"), instance.view);
    registry.AddKey(kLoginModeKey, instance.view);
    if (instance.login_mode) {
      registry.AddValue(kLoginModeKey, "LoginMode", instance.login_mode->first,
                        instance.login_mode->second, instance.view);
    }
  }

  std::optional<std::string> LoginMode(RegistryView view) {
    return reg.GetRegSetting("LoginMode",
                             {.Key = kHkeyLocalMachine, .SubKey = kLoginModeKey, .View = view});
  }

  void RunStage() { RunServiceStage(reg, processes, report); }

  FakeRegistry registry;
  RegAccess reg{registry};
  FakeProcesses processes;
  RunRecord nowhere;
  RunReport report{nowhere};
};

TEST(ServiceStage, StopsAndAwaitsTheServiceUnlessItIsAlreadyInMixedMode) {
  const StartedCommand stop{kStop, {std::chrono::seconds(60)}};
  const StartedCommand start{kStart, {}};
  struct Case {
    const char* what;
    std::optional<std::pair<std::uint32_t, std::string>> login_mode;
    std::vector<StartedCommand> started;
  };
  const std::vector<Case> cases = {
      {"Windows-only mode", std::pair(kRegSz, Text("1")), {stop, start}},
      {"mixed mode", std::pair(kRegSz, Text("2")), {start}},
      {"mixed mode with blanks", std::pair(kRegSz, Text(" 2 ")), {start}},
      {"no login mode", std::nullopt, {stop, start}},
      {"mixed mode as the server's setup writes it",
       std::pair(kRegDword, std::string("\2\0\0\0", 4)),
       {start}},
      {"Windows-only mode as a number",
       std::pair(kRegDword, std::string("\1\0\0\0", 4)),
       {stop, start}},
      {"a value that cannot be read", std::pair(kRegBinary, std::string()), {stop, start}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine machine;
    machine.Register({.login_mode = c.login_mode});
    machine.RunStage();
    EXPECT_EQ(Started(machine.processes), c.started);
    EXPECT_EQ(machine.LoginMode(RegistryView::k32Bit), "2");
  }
}

TEST(ServiceStage, WritesTheLoginModeInTheViewWhereTheInstanceWasFound) {
  for (const RegistryView view : {RegistryView::k32Bit, RegistryView::k64Bit}) {
    const RegistryView other =
        view == RegistryView::k32Bit ? RegistryView::k64Bit : RegistryView::k32Bit;
    SCOPED_TRACE(view == RegistryView::k32Bit ? "32-bit view" : "64-bit view");
    Machine machine;
    machine.Register({.view = view, .login_mode = std::pair(kRegSz, Text("1"))});
    // The other view holds another server's key in mixed mode, stored as a number: reading it
    // would skip the stop, writing it would turn it into text.
    const std::string mixed_number("\2\0\0\0", 4);
    machine.registry.AddValue(kLoginModeKey, "LoginMode", kRegDword, mixed_number, other);
    machine.RunStage();
    EXPECT_EQ(machine.LoginMode(view), "2");
    EXPECT_EQ(machine.LoginMode(other), mixed_number.substr(0, 3));
    EXPECT_EQ(Started(machine.processes).size(), 2u);
  }
}

TEST(ServiceStage, WithoutTheInstanceNothingIsReadWrittenOrStarted) {
  Machine machine;
  machine.registry.AddValue(kLoginModeKey, "LoginMode", kRegSz, Text("1"));
  machine.RunStage();
  EXPECT_TRUE(machine.processes.runs.empty());
  EXPECT_EQ(machine.LoginMode(RegistryView::k32Bit), "1");
}

}  // namespace
}  // namespace completar
