#include "outcome/query_tool_log_judge.h"

#include <limits>

#include "base/text.h"
#include "base/whole_number.h"

namespace completar {

namespace {

constexpr long long kLowestErrorSeverity = 11;

// Enough for any header and the start of its text; the rest of a longer line is dropped.
constexpr std::size_t kKeptLineBytes = 4096;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::size_t SkipBlanks(std::string_view line, std::size_t pos) {
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  return pos;
}

// The commas of the languages the tool speaks: ',' and the full-width and ideographic ones of
// Chinese and Japanese clients. Returns the comma's length in bytes, 0 when there is none.
std::size_t CommaAt(std::string_view line, std::size_t pos) {
  for (const std::string_view comma :
       {std::string_view(","), std::string_view("\uFF0C"), std::string_view("\u3001")}) {
    if (line.substr(pos).starts_with(comma)) return comma.size();
  }
  return 0;
}

// A word of a header or a client error: letters of any script and a dot ("Mens."). Digits,
// blanks, commas and other ASCII signs end it.
std::size_t WordEnd(std::string_view line, std::size_t pos) {
  while (pos < line.size()) {
    const auto byte = static_cast<unsigned char>(line[pos]);
    const bool ascii_letter = (byte | 0x20) >= 'a' && (byte | 0x20) <= 'z';
    if (byte < 0x80 && !ascii_letter && byte != '.') break;
    if (byte >= 0x80 && CommaAt(line, pos) > 0) break;
    ++pos;
  }
  return pos;
}

bool IsDigit(char c, int base) {
  const bool decimal = c >= '0' && c <= '9';
  return base == 10 ? decimal : decimal || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

// How far a line goes as a server message header: "word number, word number, word number" at
// its start, then its end or a comma ("Msg 18456, Level 14, State 1, Server PC\DIDEVUR, Line 1";
// "HResult 0x2, Level 16, State 1"). The second number is the severity.
struct HeaderReading {
  enum class Shape {
    kNone,   // not a header
    kCut,    // the line stops where a header goes on: at least its first word and a blank came
    kWhole,  // a header
  };
  Shape shape = Shape::kNone;
  long long severity = 0;
};

HeaderReading ReadHeader(std::string_view line) {
  using Shape = HeaderReading::Shape;
  const HeaderReading none{Shape::kNone};
  const HeaderReading cut{Shape::kCut};
  std::size_t pos = SkipBlanks(line, 0);
  HeaderReading reading;
  for (int field = 0; field < 3; ++field) {
    if (field > 0) {
      pos = SkipBlanks(line, pos);
      if (pos == line.size()) return cut;
      const std::size_t comma = CommaAt(line, pos);
      if (comma == 0) return none;
      pos = SkipBlanks(line, pos + comma);
      if (pos == line.size()) return cut;
    }
    const std::size_t word_end = WordEnd(line, pos);
    if (word_end == pos || word_end == line.size()) return field == 0 ? none : cut;
    pos = SkipBlanks(line, word_end);
    if (pos == word_end) return none;
    if (pos == line.size()) return cut;
    int base = 10;
    if (line.substr(pos).starts_with("0x") || line.substr(pos).starts_with("0X")) {
      base = 16;
      pos += 2;
    }
    const std::size_t digits = pos;
    while (pos < line.size() && IsDigit(line[pos], base)) ++pos;
    if (pos == line.size() && field < 2) return cut;  // the severity may go on
    if (pos == digits) return none;
    if (field == 1) {
      reading.severity = ParseWholeNumber<long long>(line.substr(digits, pos - digits), base)
                             .value_or(std::numeric_limits<long long>::max());
    }
  }
  pos = SkipBlanks(line, pos);
  if (pos < line.size() && CommaAt(line, pos) == 0) return none;
  reading.shape = Shape::kWhole;
  return reading;
}

// "Sqlcmd:" and one word and a colon ("Sqlcmd: Error:", "Sqlcmd: Fehler:", "Sqlcmd: Erreur :"),
// or the tool's report about one of its own arguments ("Sqlcmd: '<file>': Invalid filename.").
bool IsClientError(std::string_view line) {
  constexpr std::string_view kTool = "Sqlcmd:";
  const std::size_t start = SkipBlanks(line, 0);
  if (!EqualsIgnoreCase(line.substr(start, kTool.size()), kTool)) return false;
  const std::size_t word = SkipBlanks(line, start + kTool.size());
  if (line.substr(word).starts_with('\'')) return true;
  const std::size_t word_end = WordEnd(line, word);
  const std::size_t colon = SkipBlanks(line, word_end);
  return word_end > word && line.substr(colon).starts_with(':');
}

}  // namespace

void QueryToolOutputJudge::AppendToLine(std::string_view bytes) {
  if (line_.size() >= kKeptLineBytes) return;
  line_.append(bytes.substr(0, kKeptLineBytes - line_.size()));
  if (line_.size() == kKeptLineBytes) line_.resize(WholeCharactersLength(line_));
}

void QueryToolOutputJudge::Take(std::string_view piece) {
  std::size_t pos = 0;
  if (after_cr_ && piece.starts_with('\n')) pos = 1;
  after_cr_ = false;
  while (pos < piece.size() && !Decided()) {
    std::size_t end = pos;
    while (end < piece.size() && piece[end] != '\n' && piece[end] != '\r') ++end;
    AppendToLine(piece.substr(pos, end - pos));
    if (end == piece.size()) return;
    TakeLine(line_);
    line_.clear();
    pos = end + 1;
    if (piece[end] == '\r') {
      if (pos == piece.size()) after_cr_ = true;
      if (pos < piece.size() && piece[pos] == '\n') ++pos;
    }
  }
}

void QueryToolOutputJudge::TakeLine(std::string_view line) {
  if (header_ && Trim(line).empty()) return;
  const HeaderReading reading = ReadHeader(line);
  const bool whole_header = reading.shape == HeaderReading::Shape::kWhole;
  if (header_) {
    const Header header = *std::move(header_);
    header_.reset();
    if (header.severity >= kLowestErrorSeverity) {
      // Its text, or the next header when its text was empty.
      error_ = whole_header ? header.line : header.line + ": " + std::string(line);
      return;
    }
    if (!whole_header && !IsClientError(line)) return;  // an informational message's text
  }
  if (whole_header) {
    header_ = Header{std::string(line), reading.severity};
  } else if (IsClientError(line)) {
    error_ = std::string(line);
  }
}

LogVerdict QueryToolOutputJudge::Finish() {
  // A last line without its line end: the tool ends every line it writes, so a line that stops
  // where a header goes on was cut.
  bool cut = false;
  if (!Decided() && !line_.empty()) {
    if (!header_ && ReadHeader(line_).shape == HeaderReading::Shape::kCut) {
      cut = true;
    } else {
      TakeLine(line_);
    }
  }
  line_.clear();
  if (!error_ && header_) {
    // The tool writes a message's text right after its header: a header whose text never came
    // is the end of a cut log, and an error header is an error all the same.
    error_ = header_->severity >= kLowestErrorSeverity ? header_->line : kCutLog;
    header_.reset();
  }
  if (!error_ && cut) error_ = kCutLog;
  if (error_) return {LogVerdict::Kind::kError, *std::move(error_)};
  return {LogVerdict::Kind::kGood, {}};
}

LogVerdict JudgeQueryToolOutput(std::string_view utf8_text) {
  QueryToolOutputJudge judge;
  judge.Take(utf8_text);
  return judge.Finish();
}

}  // namespace completar
