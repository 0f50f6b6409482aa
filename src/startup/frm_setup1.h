// frmSetup1: the program's main form, never displayed. It holds the start-up values and runs
// start-up from the command line to the end of the program.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/settings.h"
#include "discovery/reg_access.h"
#include "outcome/run_record.h"
#include "outcome/run_report.h"
#include "platform/platform.h"
#include "startup/startup_values.h"
#include "status_window/frm_message.h"

namespace completar {

// Exit status of the process.
inline constexpr int kExitNormal = 0;   // everything checked went well
inline constexpr int kExitAborted = 1;  // Abort at a start-up error
inline constexpr int kExitFailed = 2;   // the job ran to its end, but something failed

class frmSetup1 {
 public:
  // The provisioning sequence that start-up hands over to.
  using Provisioning = std::function<void(frmSetup1&)>;

  frmSetup1(Platform& platform, Provisioning completar_instalacion);
  frmSetup1(const frmSetup1&) = delete;
  frmSetup1& operator=(const frmSetup1&) = delete;

  // Runs start-up; returns the exit status of the process. The run record gets a header, what
  // failed and the exit status; when something failed, one message lists it at the end (none in
  // unattended mode).
  int Form_Load();

  Platform& platform() { return platform_; }
  frmMessage& status_window() { return status_window_; }
  // The one registry wrapper of the run, shared by server discovery and the service stage.
  RegAccess& reg_access();
  // The passwords of the fixed logins, loaded by start-up from the file beside the program.
  const Settings& settings() const { return settings_; }
  // What failed in this run; it writes to the run record as it goes.
  RunReport& report() { return report_; }
  // completar-instalacion.log in the program's folder, for anything else worth a line in it.
  RunRecord& run_record() { return run_record_; }

  StartupValues values;

 private:
  void OpenRunRecord();
  void ReadCommandLine();
  void ShowOutcome();
  // Runs one start-up step through the error handler; false when it failed and was ignored.
  bool Step(const std::function<void()>& step);

  Platform& platform_;
  Provisioning completar_instalacion_;
  frmMessage status_window_;
  std::unique_ptr<RegAccess> reg_access_;  // created on first use
  Settings settings_;
  RunRecord run_record_;
  RunReport report_{run_record_};
  bool quiet_ = false;
};

}  // namespace completar
