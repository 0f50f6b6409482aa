#include "scripts/add_line_to_file.h"

#include <algorithm>
#include <chrono>
#include <cstring>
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

// The bytes that the given characters have in the ANSI code page; none for a character that it
// cannot hold.
std::vector<char> AnsiBytesOf(std::initializer_list<std::string_view> characters) {
  std::vector<char> bytes;
  for (std::string_view character : characters) {
    try {
      const std::string ansi = Utf8ToAnsi(character);
      if (ansi.size() == 1) bytes.push_back(ansi[0]);
    } catch (const UnrepresentableTextError&) {
    }
  }
  return bytes;
}

bool Contains(const std::vector<char>& bytes, char byte) {
  return std::find(bytes.begin(), bytes.end(), byte) != bytes.end();
}

// Turns the source's bytes into the copy's, chunk by chunk, holding only the state that a line
// end or a pair split between two chunks needs. Most of a script is lines that end with CR LF
// and hold no pair: those bytes are copied in long runs, found with memchr.
class LineCopier {
 public:
  LineCopier() : pair_first_(AnsiBytesOf({"ÿ", "Ÿ"})), pair_second_(AnsiBytesOf({"þ", "Þ"})) {}

  void Copy(std::string_view in, std::string& out) {
    next_pair_first_ = FindPairFirst(in, 0);
    std::size_t i = 0;
    while (i < in.size()) {
      if (!after_cr_ && !holding_first_) {
        const std::size_t end = EndOfPlainRun(in, i);
        if (end > i) {
          out.append(in.substr(i, end - i));
          line_open_ = !(end - i >= 2 && in[end - 2] == '\r' && in[end - 1] == '\n');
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
  // The end of the bytes from `from` on that are copied unchanged: up to the next byte that may
  // start the pair, or the next CR that is not followed by its LF within this chunk.
  std::size_t EndOfPlainRun(std::string_view in, std::size_t from) {
    if (next_pair_first_ < from) next_pair_first_ = FindPairFirst(in, from);
    const std::size_t limit = next_pair_first_;
    for (std::size_t pos = from; pos < limit;) {
      const void* cr = std::memchr(in.data() + pos, '\r', limit - pos);
      if (cr == nullptr) break;
      const auto at = static_cast<std::size_t>(static_cast<const char*>(cr) - in.data());
      if (at + 1 >= in.size() || in[at + 1] != '\n') return at;
      pos = at + 2;
    }
    return limit;
  }

  std::size_t FindPairFirst(std::string_view in, std::size_t from) const {
    std::size_t found = in.size();
    for (char byte : pair_first_) {
      const void* at = std::memchr(in.data() + from, byte, found - from);
      if (at != nullptr) found = static_cast<const char*>(at) - in.data();
    }
    return found;
  }

  void CopyByte(char byte, std::string& out) {
    if (after_cr_) {
      after_cr_ = false;
      if (byte == '\n') return;  // the LF of a CR LF
    }
    if (holding_first_) {
      holding_first_ = false;
      if (Contains(pair_second_, byte)) return;  // the pair is dropped
      out += held_;
    }
    if (byte == '\r') {
      out += "\r\n";
      after_cr_ = true;
      line_open_ = false;
      return;
    }
    line_open_ = true;
    if (Contains(pair_first_, byte)) {
      holding_first_ = true;
      held_ = byte;
      return;
    }
    out += byte;
  }

  const std::vector<char> pair_first_;
  const std::vector<char> pair_second_;
  std::size_t next_pair_first_ = 0;  // where the pair may start next in the current chunk
  bool after_cr_ = false;            // the last byte was a CR: an LF right after it belongs to it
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
