#include "common/ansi_text_file.h"

#include <filesystem>

#include "platform/ansi_codec.h"
#include "platform/os_error.h"

namespace completar {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kReading = "leer el archivo";
constexpr std::string_view kWriting = "escribir en el archivo";

// True when the file exists, is not empty and its last byte ends no line.
bool LastLineIsOpen(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(PathFromUtf8(path), error);
  if (error || size == 0) return false;
  FileHandle file = OpenFile(path, "rb");
  if (std::fseek(file.get(), -1, SEEK_END) != 0) throw OsError(kReading, path, LastRuntimeError());
  const int last = std::fgetc(file.get());
  if (last == EOF) throw OsError(kReading, path, LastRuntimeError());
  return last != '\r' && last != '\n';
}

// The size that an append starts from: 0 for a file yet to be created, none for a file that
// cannot be cut back (a device).
std::optional<std::uintmax_t> AppendStart(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(PathFromUtf8(path), error);
  if (status.type() == std::filesystem::file_type::not_found) return 0;
  if (!std::filesystem::is_regular_file(status)) return std::nullopt;
  const auto size = std::filesystem::file_size(PathFromUtf8(path), error);
  if (error) return std::nullopt;
  return size;
}

std::string ExistingRegularFile(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(PathFromUtf8(path), error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    throw ReadableSystemError(std::make_error_code(std::errc::invalid_argument),
                              FailureText(kReading, path, FailureReason::kNotRegularFile, {}, 0));
  }
  return path;
}

}  // namespace

AnsiTextWriter::AnsiTextWriter(const std::string& path, WriteMode mode, FileAccess access)
    : path_(path) {
  if (mode == WriteMode::kAppend) append_start_ = AppendStart(path);
  const bool open_line = mode == WriteMode::kAppend && LastLineIsOpen(path);
  file_ = OpenFile(path, mode == WriteMode::kAppend ? "ab" : "wb", access);
  if (open_line) WriteBytes(kCrLf);
}

AnsiTextWriter::~AnsiTextWriter() {
  if (!file_) return;
  file_.reset();
  UndoAppend();
}

void AnsiTextWriter::UndoAppend() noexcept {
  if (!append_start_) return;
  std::error_code ignored;
  std::filesystem::resize_file(PathFromUtf8(path_), *append_start_, ignored);
}

void AnsiTextWriter::Write(std::string_view utf8_text) { WriteBytes(Utf8ToAnsi(utf8_text)); }

void AnsiTextWriter::WriteLine(std::string_view utf8_text) {
  Write(utf8_text);
  WriteBytes(kCrLf);
}

void AnsiTextWriter::WriteBytes(std::string_view ansi_bytes) {
  if (ansi_bytes.empty()) return;
  if (std::fwrite(ansi_bytes.data(), 1, ansi_bytes.size(), file_.get()) != ansi_bytes.size()) {
    throw OsError(kWriting, path_, LastRuntimeError());
  }
}

void AnsiTextWriter::Close() {
  if (!file_) return;
  std::FILE* file = file_.release();
  const bool flushed = std::fflush(file) == 0;
  const std::error_code flush_error = LastRuntimeError();
  const bool closed = std::fclose(file) == 0;
  const std::error_code close_error = LastRuntimeError();
  if (flushed && closed) return;
  UndoAppend();
  throw OsError(kWriting, path_, flushed ? close_error : flush_error);
}

ByteReader::ByteReader(const std::string& path)
    : path_(path), file_(OpenFile(ExistingRegularFile(path), "rb")) {}

std::size_t ByteReader::Read(std::span<char> buffer) {
  const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file_.get());
  if (count < buffer.size() && std::ferror(file_.get()))
    throw OsError(kReading, path_, LastRuntimeError());
  return count;
}

AnsiLineReader::AnsiLineReader(const std::string& path) : file_(path) {}

int AnsiLineReader::PeekByte() {
  if (position_ == filled_) {
    filled_ = file_.Read(buffer_);
    position_ = 0;
    if (filled_ == 0) return -1;
  }
  return static_cast<unsigned char>(buffer_[position_]);
}

int AnsiLineReader::NextByte() {
  const int byte = PeekByte();
  if (byte >= 0) ++position_;
  return byte;
}

bool AnsiLineReader::ReadLine(std::string& utf8_line) {
  std::string ansi;
  int byte = NextByte();
  if (byte < 0) return false;
  for (; byte >= 0 && byte != '\r' && byte != '\n'; byte = NextByte()) {
    ansi += static_cast<char>(byte);
  }
  if (byte == '\r' && PeekByte() == '\n') NextByte();
  utf8_line = AnsiToUtf8(ansi);
  return true;
}

}  // namespace completar
