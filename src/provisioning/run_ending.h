// What must happen however a run ends, also when a signal, a console event or the end of the
// session cuts it short: the files of this run that hold passwords go, and the run record says
// why the run ended. Kept in one place of the process, because whatever interrupts the run
// reaches it from outside the provisioning sequence (a signal thread, a window message).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace completar {

// Lists a file, or a folder of this run's own, that holds passwords of this run. Called before
// it is created, so that no moment exists when it is on disk and not listed.
void AddSecretFile(const std::string& path);

// Removes every listed file and folder (a folder with whatever it holds: the query tool's logs
// too), the latest first, and forgets them: a file that does not exist, or cannot be removed,
// does not stop the others. Safe from any thread.
void RemoveSecretFiles() noexcept;

// Where an interrupted run writes its last line (the run record); nothing by default.
void SetInterruptionRecorder(std::function<void(const std::string& line)> recorder);

// For an interrupted run, from any thread, right before the process ends: stops what the run
// still has going (`stop_work`: its processes, a registry file half written), removes the secret
// files and records the cause. From then on the run can list no further secret file
// (AddSecretFile waits for the end of the process).
void EndInterruptedRun(std::string_view cause, const std::function<void()>& stop_work) noexcept;

}  // namespace completar
