#include "scripts/add_line_to_file.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <vector>

#include "base/utf8_path.h"
#include "common/ansi_text_file.h"
#include "common/paths.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "scripts/line_copier.h"

namespace completar {

namespace {

constexpr std::size_t kChunkSize = 256 * 1024;
constexpr auto kMessageInterval = std::chrono::milliseconds(30);

void CopyWithFirstLine(Ui& ui, const std::string& source_path, const std::string& first_line,
                       const std::string& output_path) {
  ByteReader source(source_path);
  AnsiTextWriter output(output_path, WriteMode::kTruncate);
  output.WriteLine(first_line);

  using Clock = std::chrono::steady_clock;
  auto last_messages = Clock::now() - kMessageInterval;
  LineCopier copier;
  std::vector<char> in(kChunkSize);
  std::string out;
  out.reserve(2 * kChunkSize);
  for (std::size_t count; (count = source.Read(in)) > 0;) {
    out.clear();
    copier.Copy(std::string_view(in.data(), count), out);
    output.WriteBytes(out);
    // Often enough that the window stays painted, seldom enough not to slow a long copy down.
    if (const auto now = Clock::now(); now - last_messages >= kMessageInterval) {
      ui.ProcessPendingMessages();
      last_messages = now;
    }
  }
  out.clear();
  copier.Finish(out);
  output.WriteBytes(out);
  output.Close();
}

// A folder of that name is not the copy and stays.
void RemoveOutput(const std::string& output_path) noexcept {
  std::error_code error;
  const auto path = PathFromUtf8(output_path);
  if (!std::filesystem::is_directory(path, error)) std::filesystem::remove(path, error);
}

}  // namespace

std::optional<std::string> AddLineToFile(Ui& ui, const std::string& program_folder,
                                         const std::string& source_path,
                                         const std::string& first_line,
                                         const std::string& output_name) {
  const std::string output_path = InProgramFolder(program_folder, output_name);
  try {
    CopyWithFirstLine(ui, source_path, first_line, output_path);
    return std::nullopt;
  } catch (const std::exception& e) {
    const std::string failure = ReadableFailure(e);
    ui.ShowMessageBox("Ocurrió un error: " + failure,
                      MessageBoxStyle::kOk | MessageBoxStyle::kIconStop, "Error");
    RemoveOutput(output_path);
    return failure;
  }
}

}  // namespace completar
