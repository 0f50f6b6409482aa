#include "provisioning/batch_run.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "provisioning/provisioning_step.h"
#include "provisioning/run_ending.h"

namespace completar {

namespace {

constexpr char kRunBatchStep[] = "Ejecutar RegSQL.BAT";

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

std::string Hex(std::uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
  return text;
}

// Throws when the batch run did not end by itself after its last line.
void CheckBatchEnd(Process& process) {
  const std::uint32_t exit_code = process.ExitCode();
  if (exit_code == kStillActive) {
    throw std::runtime_error("no se ha podido esperar a que termine; sigue en marcha.");
  }
  if (process.EndedAbnormally()) {
    throw std::runtime_error("terminó antes de tiempo, interrumpido desde fuera (código " +
                             Hex(exit_code) + ").");
  }
}

}  // namespace

std::string TranscriptPath(const BatchFile& batch) {
  return batch.secrets_folder() + kTranscriptName;
}

bool RunBatchFile(BatchFile& batch, Processes& processes, Ui& ui, frmMessage& window,
                  RunReport& report) {
  std::unique_ptr<Process> process;
  if (batch.created()) {
    TryStep(report, "Cerrar RegSQL.BAT", [&] { batch.Finish(); });
    TryStep(report, kRunBatchStep, [&] {
      const std::string transcript = TranscriptPath(batch);
      AddSecretFile(transcript);  // listed before it exists: an interrupted run removes it too
      process = processes.StartWithTranscript("\"" + batch.path() + "\"", transcript);
    });
  }
  WaitForBatchRun(process.get(), ui, window);
  if (process) TryStep(report, kRunBatchStep, [&] { CheckBatchEnd(*process); });
  return process != nullptr;
}

}  // namespace completar
