#include "provisioning/batch_file.h"

#include <stdexcept>

#include "common/bas_common.h"
#include "common/paths.h"
#include "common/text.h"

namespace completar {

std::string FolderPrefix(std::string_view folder) {
  const std::string unquoted = ReplaceIgnoreCase(folder, "\"", "");
  if (Trim(unquoted).empty()) return unquoted;
  return WithFinalSeparator(unquoted);
}

bool BatchFile::TryCreate() {
  try {
    file_.emplace(path(), WriteMode::kTruncate, FileAccess::kOwnerOnly);
  } catch (const std::exception&) {
    return false;
  }
  if (FileIsPresent(path())) return true;
  file_.reset();
  return false;
}

void BatchFile::Create(const std::string& PathTools, const std::string& RutaApp) {
  output_folder_ = FolderPrefix(PathTools);
  // A blank tools folder is unknown, not the current folder.
  if (Trim(output_folder_).empty() || !TryCreate()) {
    output_folder_ = FolderPrefix(RutaApp);
    file_.emplace(path(), WriteMode::kTruncate, FileAccess::kOwnerOnly);
  }
  created_ = true;
}

AnsiTextWriter& BatchFile::File() {
  if (!file_) throw std::runtime_error("No se ha podido crear «" + path() + "».");
  return *file_;
}

void BatchFile::AddServiceLine(std::string_view instance) {
  File().WriteLine(ServiceRecord(instance));
}

void BatchFile::AddScriptLine(const QueryToolLogin& login, std::string_view input_path,
                              std::string_view log_path) {
  File().WriteLine(ScriptRecord(login, input_path, log_path));
}

void BatchFile::AddStatementLine(const QueryToolLogin& login, std::string_view statement) {
  File().WriteLine(StatementRecord(login, statement));
}

void BatchFile::Close() {
  // Closed once: later records and a second close find no file.
  AnsiTextWriter& file = File();
  try {
    file.Close();
  } catch (...) {
    file_.reset();
    throw;
  }
  file_.reset();
}

}  // namespace completar
