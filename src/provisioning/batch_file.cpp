#include "provisioning/batch_file.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "common/bas_common.h"
#include "common/paths.h"
#include "common/text.h"
#include "platform/ansi_codec.h"

namespace completar {

namespace {

[[noreturn]] void ThrowFileError(int error, const char* call, const std::string& path) {
  throw std::system_error(error, std::generic_category(), std::string(call) + "(\"" + path + "\")");
}

}  // namespace

std::string FolderPrefix(std::string_view folder) {
  const std::string unquoted = ReplaceIgnoreCase(folder, "\"", "");
  if (Trim(unquoted).empty()) return unquoted;
  return WithFinalSeparator(unquoted);
}

bool BatchFile::TryCreate() {
  try {
    file_ = OpenFile(path(), "wb", FileAccess::kOwnerOnly);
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
    file_ = OpenFile(path(), "wb", FileAccess::kOwnerOnly);
  }
  created_ = true;
}

void BatchFile::WriteRecord(std::string_view record) {
  if (!file_) throw std::runtime_error("No se ha podido crear " + path() + ".");
  const std::string bytes = Utf8ToAnsi(record) + "\r\n";
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) {
    ThrowFileError(errno, "fwrite", path());
  }
}

void BatchFile::AddServiceLine(std::string_view instance) { WriteRecord(ServiceRecord(instance)); }

void BatchFile::AddScriptLine(const QueryToolLogin& login, std::string_view input_path,
                              std::string_view log_path) {
  WriteRecord(ScriptRecord(login, input_path, log_path));
}

void BatchFile::AddStatementLine(const QueryToolLogin& login, std::string_view statement) {
  WriteRecord(StatementRecord(login, statement));
}

void BatchFile::Close() {
  if (!file_) throw std::runtime_error("No se ha podido crear " + path() + ".");
  std::FILE* file = file_.release();
  const bool flushed = std::fflush(file) == 0;
  const int flush_error = errno;
  if (std::fclose(file) != 0 && flushed) ThrowFileError(errno, "fclose", path());
  if (!flushed) ThrowFileError(flush_error, "fflush", path());
}

}  // namespace completar
