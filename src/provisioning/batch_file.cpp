#include "provisioning/batch_file.h"

#include <filesystem>
#include <stdexcept>

#include "base/text.h"
#include "base/utf8_path.h"
#include "common/paths.h"
#include "outcome/run_report.h"
#include "platform/code_pages.h"
#include "platform/files.h"
#include "provisioning/run_ending.h"

namespace completar {

namespace {

// Whether files can be created in the folder, tried under the batch file's own name: an older
// RegSQL.BAT left there (it held passwords) goes as well.
bool FolderTakesFiles(const std::string& folder) {
  if (Trim(folder).empty()) return false;  // a blank tools folder is unknown, not the current one
  const std::string probe = folder + kBatchFileName;
  try {
    OpenFile(probe, "wb", FileAccess::kOwnerOnly);
  } catch (const std::exception&) {
    return false;
  }
  std::error_code ignored;
  std::filesystem::remove(PathFromUtf8(probe), ignored);
  return true;
}

}  // namespace

void BatchFile::Create(const std::string& tools_folder, const std::string& working_folder_prefix,
                       const FolderInBatch& private_parent) {
  // The registry may hold the tools folder in quotes, which no folder name can contain.
  output_folder_ = FolderPrefix(ReplaceIgnoreCase(tools_folder, "\"", ""));
  if (!FolderTakesFiles(output_folder_)) {
    output_folder_ = working_folder_prefix;
    if (!FolderTakesFiles(output_folder_)) {
      throw std::runtime_error("No se pueden crear archivos en " + output_folder_ + ".");
    }
  }
  private_folder_.emplace(private_parent.path);
  // Its own name is the program's, which every code page holds.
  secrets_folder_ = FolderPrefix(FolderPrefix(private_parent.in_batch) +
                                 std::string(FileNameOf(private_folder_->path())));
  AddSecretFile(private_folder_->path());
  AddSecretFile(path());
  file_.emplace(path(), WriteMode::kTruncate, FileAccess::kOwnerOnly);
  created_ = true;
}

const std::string& BatchFile::secrets_folder() const {
  if (!private_folder_) throw std::runtime_error("No se ha creado la carpeta privada.");
  return secrets_folder_;
}

AnsiTextWriter& BatchFile::File() {
  if (!file_ || finished_) throw std::runtime_error("No se ha podido crear «" + path() + "».");
  return *file_;
}

// In the OEM code page, which cmd.exe reads a batch file with; converted whole before a byte
// is written, so that a refused record leaves no part of itself.
void BatchFile::WriteRecord(const std::string& record) {
  File().WriteBytes(Utf8ToOem(record + "\r\n"));
  command_lines_.push_back(Trim(ReplaceIgnoreCase(record, "\r\n", "")));
}

void BatchFile::AddServiceLine(std::string_view instance) { WriteRecord(ServiceRecord(instance)); }

void BatchFile::AddScriptLine(const QueryToolLogin& login, std::string_view input_path,
                              std::string_view log_path) {
  WriteRecord(ScriptRecord(login, input_path, log_path));
}

void BatchFile::AddStatementLine(const QueryToolLogin& login, std::string_view statement) {
  WriteRecord(StatementRecord(login, statement));
}

void BatchFile::Finish() {
  // The writer writes without a buffer: every record is in the file already. Finished once:
  // later records and a second finish find no file.
  File();
  finished_ = true;
}

void BatchFile::RemoveSecrets() {
  file_.reset();
  private_folder_.reset();
  RemoveSecretFiles();  // what the folder held is gone: the list is done with
}

}  // namespace completar
