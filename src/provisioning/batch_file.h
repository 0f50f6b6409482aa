// RegSQL.BAT: created in the tools folder (or, where it cannot be created there, in the working
// folder), written record by record in the OEM code page, closed, then started and awaited.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/ansi_text_file.h"
#include "provisioning/batch_lines.h"

namespace completar {

inline constexpr char kBatchFileName[] = "RegSQL.BAT";

// A folder as file names are appended to it: double quotes removed, a final separator added
// unless it has one or the folder is blank (then names stay relative to the current folder).
std::string FolderPrefix(std::string_view folder);

class BatchFile {
 public:
  // Creates the file, readable by its owner only (it holds passwords), in the tools folder;
  // when that is blank, or the file cannot be created or read back there, in the working folder.
  // Either way this settles the output folder, which logs and login scripts share. Throws when
  // neither place works.
  void Create(const std::string& PathTools, const std::string& RutaApp);

  // The folder to which the batch file's, the logs' and the login scripts' names are appended.
  const std::string& output_folder() const { return output_folder_; }
  std::string path() const { return output_folder_ + kBatchFileName; }
  // True once this run has created the file: an older RegSQL.BAT is never started instead.
  bool created() const { return created_; }

  // Each record followed by CR LF. Throw when the file was not created or a write fails.
  void AddServiceLine(std::string_view instance);
  void AddScriptLine(const QueryToolLogin& login, std::string_view input_path,
                     std::string_view log_path);
  void AddStatementLine(const QueryToolLogin& login, std::string_view statement);

  // Flushes and closes, reporting a failed write (a full disk).
  void Close();

 private:
  bool TryCreate();
  void WriteRecord(const std::string& record);
  AnsiTextWriter& File();

  std::string output_folder_;
  std::optional<AnsiTextWriter> file_;
  bool created_ = false;
};

}  // namespace completar
