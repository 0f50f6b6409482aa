#include "provisioning/batch_run.h"

#include <memory>
#include <stdexcept>

#include "provisioning/provisioning_step.h"

namespace completar {

namespace {

void WaitForBatchRun(Process* process, Ui& ui, frmMessage& window) {
  // The exit code keeps its last value when it cannot be read; without a process it stays 0.
  std::uint32_t exit_code = 0;
  std::string mark;
  for (;;) {
    if (process != nullptr) TryStep([&] { exit_code = process->ExitCode(); });
    TryStep([&] { ui.ProcessPendingMessages(); });
    TryStep([&] { window.lblMsg.SetText(kPreparingText + mark, StatusTextKind::kActivity); });
    mark = mark == "-" ? "¦" : "-";
    if (exit_code != kStillActive) return;
    TryStep([&] { process->Wait(kBatchPollInterval); });
  }
}

}  // namespace

void RunBatchFile(BatchFile& batch, Processes& processes, Ui& ui, frmMessage& window) {
  TryStep([&] { batch.Close(); });
  std::unique_ptr<Process> process;
  TryStep([&] {
    if (!batch.created()) throw std::runtime_error("No se ha creado «" + batch.path() + "».");
    process = processes.Start("\"" + batch.path() + "\"");
  });
  WaitForBatchRun(process.get(), ui, window);
}

}  // namespace completar
