#include "provisioning/run_ending.h"

#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "base/utf8_path.h"

namespace completar {

namespace {

struct RunEnding {
  std::mutex mutex;
  std::vector<std::string> secret_files;
  std::function<void(const std::string&)> recorder;
};

RunEnding& Ending() {
  static RunEnding ending;
  return ending;
}

void RemoveListed(RunEnding& ending) noexcept {
  for (auto it = ending.secret_files.rbegin(); it != ending.secret_files.rend(); ++it) {
    std::error_code ignored;
    std::filesystem::remove_all(PathFromUtf8(*it), ignored);
  }
  ending.secret_files.clear();
}

}  // namespace

void AddSecretFile(const std::string& path) {
  RunEnding& ending = Ending();
  const std::lock_guard lock(ending.mutex);
  ending.secret_files.push_back(path);
}

void RemoveSecretFiles() noexcept {
  RunEnding& ending = Ending();
  const std::lock_guard lock(ending.mutex);
  RemoveListed(ending);
}

void SetInterruptionRecorder(std::function<void(const std::string& line)> recorder) {
  RunEnding& ending = Ending();
  const std::lock_guard lock(ending.mutex);
  ending.recorder = std::move(recorder);
}

void EndInterruptedRun(std::string_view cause, const std::function<void()>& stop_work) noexcept {
  RunEnding& ending = Ending();
  // Held until the process ends: the run can list, and so create, no further secret file. A file
  // already listed has the time that the processes take to stop to reach the disk before it
  // is removed.
  ending.mutex.lock();
  try {
    stop_work();
  } catch (...) {
    // The files go all the same.
  }
  RemoveListed(ending);
  if (!ending.recorder) return;
  try {
    ending.recorder("Ejecución interrumpida: " + std::string(cause) +
                    ". Se han borrado RegSQL.BAT y los guiones de usuarios.");
  } catch (...) {
    // The record is a courtesy; the process ends all the same.
  }
}

}  // namespace completar
