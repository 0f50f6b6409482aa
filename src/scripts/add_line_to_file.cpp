#include "scripts/add_line_to_file.h"

#include <array>
#include <chrono>
#include <exception>
#include <filesystem>
#include <vector>

#include "common/ansi_text_file.h"
#include "platform/ansi_codec.h"
#include "platform/files.h"

namespace completar {

namespace {

constexpr std::size_t kChunkSize = 256 * 1024;
constexpr auto kMessageInterval = std::chrono::milliseconds(30);

using ByteSet = std::array<bool, 256>;

// The bytes that ÿ/Ÿ and þ/Þ have in the ANSI code page; none where it cannot hold them.
ByteSet AnsiBytesOf(std::initializer_list<std::string_view> characters) {
  ByteSet set{};
  for (std::string_view character : characters) {
    try {
      const std::string ansi = Utf8ToAnsi(character);
      if (ansi.size() == 1) set[static_cast<unsigned char>(ansi[0])] = true;
    } catch (const UnrepresentableTextError&) {
    }
  }
  return set;
}

// Turns the source's bytes into the copy's, chunk by chunk, holding only the state that a line
// end or a pair split between two chunks needs.
class LineCopier {
 public:
  LineCopier() : pair_first_(AnsiBytesOf({"ÿ", "Ÿ"})), pair_second_(AnsiBytesOf({"þ", "Þ"})) {
    special_ = pair_first_;
    special_['\r'] = true;
  }

  void Copy(std::string_view in, std::string& out) {
    std::size_t i = 0;
    while (i < in.size()) {
      if (!after_cr_ && !holding_first_) {
        // The common case: a run of bytes that are copied as they are.
        std::size_t end = i;
        while (end < in.size() && !special_[static_cast<unsigned char>(in[end])]) ++end;
        if (end > i) {
          out.append(in.substr(i, end - i));
          line_open_ = true;
          i = end;
          continue;
        }
      }
      CopyByte(in[i++], out);
    }
  }

  // Ends the last line when the source left it without an end.
  void Finish(std::string& out) {
    if (holding_first_) out += held_;
    holding_first_ = false;
    if (line_open_) out += "\r\n";
    line_open_ = false;
  }

 private:
  void CopyByte(char byte, std::string& out) {
    const auto b = static_cast<unsigned char>(byte);
    if (after_cr_) {
      after_cr_ = false;
      if (byte == '\n') return;  // the LF of a CR LF
    }
    if (holding_first_) {
      holding_first_ = false;
      if (pair_second_[b]) return;  // the pair is dropped
      out += held_;
    }
    if (byte == '\r') {
      out += "\r\n";
      after_cr_ = true;
      line_open_ = false;
      return;
    }
    line_open_ = true;
    if (pair_first_[b]) {
      holding_first_ = true;
      held_ = byte;
      return;
    }
    out += byte;
  }

  const ByteSet pair_first_;
  const ByteSet pair_second_;
  ByteSet special_;
  bool after_cr_ = false;       // the last byte was a CR: an LF right after it belongs to it
  bool holding_first_ = false;  // the last byte may start the pair; written once the next is known
  char held_ = 0;
  bool line_open_ = false;  // a line has begun and its end has not been read yet
};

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

void AddLineToFile(Ui& ui, const std::string& program_folder, const std::string& filePath,
                   const std::string& newLine, const std::string& ArchSalida) {
  const std::string output_path = program_folder + kPathSeparator + ArchSalida;
  try {
    CopyWithFirstLine(ui, filePath, newLine, output_path);
  } catch (const std::exception& e) {
    ui.ShowMessageBox(std::string("Ocurrió un error: ") + e.what(), kMbOk | kMbIconStop, "Error");
    RemoveOutput(output_path);
  }
}

}  // namespace completar
