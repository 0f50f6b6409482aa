#include "outcome/query_tool_log.h"

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/text.h"
#include "base/whole_number.h"
#include "common/ansi_text_file.h"
#include "platform/platform.h"

namespace completar {

namespace {

constexpr int kLowestErrorSeverity = 11;

// The words before the three numbers of a header, in English and Spanish.
constexpr std::array<std::string_view, 5> kMessageLabels = {"Msg", "Mens.", "Mensaje", "Msj",
                                                            "HResult"};
constexpr std::array<std::string_view, 2> kLevelLabels = {"Level", "Nivel"};
constexpr std::array<std::string_view, 2> kStateLabels = {"State", "Estado"};

std::string_view WithoutLeadingBlanks(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

template <std::size_t N>
bool IsOneOf(std::string_view word, const std::array<std::string_view, N>& labels) {
  for (const std::string_view label : labels) {
    if (EqualsIgnoreCase(word, label)) return true;
  }
  return false;
}

// Reads "<label> <number>" up to the next comma or the end; the number may be hexadecimal
// ("0x..."). Advances `rest` past the comma.
template <std::size_t N>
std::optional<long long> LabelledNumber(std::string_view& rest,
                                        const std::array<std::string_view, N>& labels) {
  const std::size_t blank = rest.find(' ');
  if (blank == std::string_view::npos || !IsOneOf(rest.substr(0, blank), labels)) return {};
  std::string_view number = rest.substr(blank + 1);
  const std::size_t comma = number.find(',');
  rest = comma == std::string_view::npos ? std::string_view()
                                         : WithoutLeadingBlanks(number.substr(comma + 1));
  number = number.substr(0, comma);
  int base = 10;
  if (number.size() > 2 && number[0] == '0' && (number[1] == 'x' || number[1] == 'X')) {
    number.remove_prefix(2);
    base = 16;
  }
  return ParseWholeNumber<long long>(number, base);
}

bool IsClientError(std::string_view line) {
  constexpr std::string_view kTool = "Sqlcmd: ";
  if (line.size() < kTool.size() || !EqualsIgnoreCase(line.substr(0, kTool.size()), kTool)) {
    return false;
  }
  const std::string_view rest = line.substr(kTool.size());
  return rest.starts_with('\'') || EqualsIgnoreCase(rest.substr(0, 6), "Error:");
}

// UTF-16 LE text (after its byte-order mark) as UTF-8 lines.
std::vector<std::string> Utf16Lines(std::string_view bytes) {
  std::string text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t unit = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1])
                                                               << 8;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low =
          static_cast<unsigned char>(bytes[i + 2]) | static_cast<unsigned char>(bytes[i + 3]) << 8;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) unit = 0xFFFD;
    AppendUtf8(text, unit);
  }
  return SplitLines(text);
}

// Goes through the log line by line until the first error.
class ErrorFinder {
 public:
  // False once the error is complete and no more lines are needed.
  bool Take(const std::string& line) {
    if (header_) {
      if (Trim(line).empty()) return true;
      error_ = *header_ + ": " + line;
      return false;
    }
    if (ServerMessageSeverity(line) >= kLowestErrorSeverity) {
      header_ = line;
      return true;
    }
    if (IsClientError(line)) {
      error_ = line;
      return false;
    }
    return true;
  }

  std::optional<std::string> Error() const {
    if (error_) return error_;
    return header_;  // a header whose text never came
  }

 private:
  std::optional<std::string> header_;
  std::optional<std::string> error_;
};

std::optional<std::string> FirstError(const std::string& path) {
  ErrorFinder finder;
  std::array<char, 2> start{};
  ByteReader file(path);
  if (file.Read(start) == 2 && start[0] == '\xFF' && start[1] == '\xFE') {
    for (const std::string& line : Utf16Lines(file.ReadRest())) {
      if (!finder.Take(line)) break;
    }
    return finder.Error();
  }
  AnsiLineReader reader(path);
  for (std::string line; reader.ReadLine(line);) {
    if (!finder.Take(line)) break;
  }
  return finder.Error();
}

}  // namespace

LogVerdict JudgeQueryToolOutput(std::string_view utf8_text) {
  ErrorFinder finder;
  for (const std::string& line : SplitLines(utf8_text)) {
    if (!finder.Take(line)) break;
  }
  if (std::optional<std::string> error = finder.Error()) {
    return {LogVerdict::Kind::kError, std::move(*error)};
  }
  return {LogVerdict::Kind::kGood, {}};
}

int ServerMessageSeverity(std::string_view line) {
  std::string_view rest = WithoutLeadingBlanks(line);
  if (!LabelledNumber(rest, kMessageLabels)) return -1;
  const std::optional<long long> level = LabelledNumber(rest, kLevelLabels);
  if (!level || !LabelledNumber(rest, kStateLabels)) return -1;
  return static_cast<int>(*level);
}

LogVerdict JudgeQueryToolLog(const std::string& path) {
  std::error_code missing;
  if (!std::filesystem::exists(PathFromUtf8(path), missing)) {
    return {LogVerdict::Kind::kMissing, {}};
  }
  try {
    if (std::optional<std::string> error = FirstError(path)) {
      return {LogVerdict::Kind::kError, std::move(*error)};
    }
    return {LogVerdict::Kind::kGood, {}};
  } catch (const std::exception& e) {
    return {LogVerdict::Kind::kUnreadable, e.what()};
  }
}

}  // namespace completar
