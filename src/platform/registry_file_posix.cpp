#include "platform/registry_file_posix.h"

#include <cstdio>
#include <string_view>

#include "base/text.h"
#include "base/utf16le.h"
#include "platform/platform.h"

namespace completar {

namespace {

constexpr std::string_view kRootName = "HKEY_LOCAL_MACHINE";
constexpr std::string_view kUtf16ByteOrderMark = "\xFF\xFE";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TrimBoth(std::string_view text) {
  text = TrimLeft(text);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// Reads the quoted text that starts at text[pos]; pos ends after the closing quote. Only \\ and
// \" are escapes: any other backslash is itself, as people write folders by hand.
std::optional<std::string> ReadQuoted(std::string_view text, std::size_t& pos) {
  std::string out;
  for (++pos; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '"') {
      ++pos;
      return out;
    }
    if (c == '\\' && pos + 1 < text.size() && (text[pos + 1] == '\\' || text[pos + 1] == '"')) {
      ++pos;
    }
    out += text[pos];
  }
  return std::nullopt;
}

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + '"';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::uint32_t> ParseHexNumber(std::string_view digits, std::size_t max_digits) {
  if (digits.empty() || digits.size() > max_digits) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return value;
}

// "aa,bb,..." with blanks around the bytes; an empty list is a value without bytes.
std::optional<std::string> ParseHexBytes(std::string_view list) {
  std::string bytes;
  for (const std::string& field : SplitIgnoreCase(list, ",")) {
    const std::string_view digits = TrimBoth(field);
    if (digits.empty()) continue;
    const auto byte = ParseHexNumber(digits, 2);
    if (!byte) return std::nullopt;
    bytes += static_cast<char>(*byte);
  }
  return bytes;
}

// A text value as RegQueryValueExA gives it: ANSI bytes and a NUL, '?' for a character that the
// code page lacks.
std::string TextValueBytes(const std::string& utf8) {
  std::string ansi;
  try {
    ansi = Utf8ToAnsi(utf8);
  } catch (const UnrepresentableTextError&) {
    ansi.clear();
    for (std::size_t pos = 0; pos < utf8.size();) {
      const std::size_t start = pos;
      DecodeAt(utf8, pos);
      try {
        ansi += Utf8ToAnsi(std::string_view(utf8).substr(start, pos - start));
      } catch (const UnrepresentableTextError&) {
        ansi += '?';
      }
    }
  }
  return ansi + '\0';
}

// The data after "=": "text", dword:, hex: or hex(n):. Anything else (a deletion "-" included)
// is not a value.
std::optional<RegistryValue> ParseData(std::string_view data) {
  data = TrimBoth(data);
  if (data.starts_with('"')) {
    std::size_t pos = 0;
    const auto text = ReadQuoted(data, pos);
    if (!text || pos != data.size()) return std::nullopt;
    return RegistryValue{kRegSz, TextValueBytes(*text)};
  }
  if (StartsWithIgnoreCase(data, "dword:")) {
    const auto number = ParseHexNumber(data.substr(6), 8);
    if (!number) return std::nullopt;
    return RegistryValue{kRegDword, DwordBytes(*number)};
  }
  std::uint32_t type = kRegBinary;
  std::size_t list_start;
  if (StartsWithIgnoreCase(data, "hex:")) {
    list_start = 4;
  } else if (StartsWithIgnoreCase(data, "hex(")) {
    const std::size_t close = data.find("):");
    if (close == std::string_view::npos) return std::nullopt;
    const auto number = ParseHexNumber(data.substr(4, close - 4), 8);
    if (!number) return std::nullopt;
    type = *number;
    list_start = close + 2;
  } else {
    return std::nullopt;
  }
  const auto bytes = ParseHexBytes(data.substr(list_start));
  if (!bytes) return std::nullopt;
  return RegistryValue{type, *bytes};
}

// A hex value whose line ends with a backslash goes on in the next line.
bool IsContinued(std::string_view data) {
  data = TrimBoth(data);
  return StartsWithIgnoreCase(data, "hex") && data.ends_with('\\');
}

struct ValueLine {
  std::string name;
  std::string data;
};

// "Name"=data or @=data.
std::optional<ValueLine> SplitValueLine(std::string_view text) {
  std::size_t pos = 0;
  std::string name;
  if (text.starts_with('@')) {
    pos = 1;
  } else if (text.starts_with('"')) {
    auto quoted = ReadQuoted(text, pos);
    if (!quoted) return std::nullopt;
    name = std::move(*quoted);
  } else {
    return std::nullopt;
  }
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  if (pos >= text.size() || text[pos] != '=') return std::nullopt;
  return ValueLine{std::move(name), std::string(text.substr(pos + 1))};
}

// The key of a section header below HKEY_LOCAL_MACHINE; nothing for other roots, deletions
// ("[-...]") and broken headers.
std::optional<KeyPath> ParseHeader(std::string_view text) {
  const std::size_t close = text.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  KeyPath key = SplitKeyPath(std::string(text.substr(1, close - 1)));
  if (key.empty() || !EqualsIgnoreCase(key.front(), kRootName)) return std::nullopt;
  key.erase(key.begin());
  return key;
}

// True when `key` starts with the first `length` names of `prefix`.
bool SameNames(const KeyPath& key, const KeyPath& prefix, std::size_t length) {
  if (key.size() < length || prefix.size() < length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (!EqualsIgnoreCase(key[i], prefix[i])) return false;
  }
  return true;
}

bool SameKey(const KeyPath& a, const KeyPath& b) {
  return a.size() == b.size() && SameNames(a, b, a.size());
}

std::string RenderData(std::uint32_t type, const std::string& bytes) {
  if (type == kRegSz && bytes.ends_with('\0') &&
      bytes.find_first_of(std::string_view("\0\r\n", 3)) == bytes.size() - 1) {
    return Quote(AnsiToUtf8(std::string_view(bytes).substr(0, bytes.size() - 1)));
  }
  char number[16];
  if (const auto dword = DwordOf({type, bytes})) {
    std::snprintf(number, sizeof number, "dword:%08x", static_cast<unsigned>(*dword));
    return number;
  }
  // Everything else keeps its bytes, whatever they are.
  std::string out;
  if (type == kRegBinary) {
    out = "hex:";
  } else {
    std::snprintf(number, sizeof number, "hex(%x):", static_cast<unsigned>(type));
    out = number;
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(number, sizeof number, i == 0 ? "%02x" : ",%02x",
                  static_cast<unsigned char>(bytes[i]));
    out += number;
  }
  return out;
}

}  // namespace

KeyPath SplitKeyPath(const std::string& path) {
  KeyPath names = SplitIgnoreCase(path, "\\");
  std::erase_if(names, [](const std::string& name) { return name.empty(); });
  return names;
}

RegistryFile::RegistryFile(std::string bytes) : bytes_(std::move(bytes)) {
  utf16_ = bytes_.starts_with(kUtf16ByteOrderMark);
  SplitLines();
  ParseSections();
}

void RegistryFile::SplitLines() {
  const std::size_t unit = utf16_ ? 2 : 1;
  const auto unit_at = [&](std::size_t pos) -> unsigned {
    const auto low = static_cast<unsigned char>(bytes_[pos]);
    return utf16_ ? low | static_cast<unsigned char>(bytes_[pos + 1]) << 8 : low;
  };
  bool line_end_known = false;
  for (std::size_t pos = utf16_ ? kUtf16ByteOrderMark.size() : 0; pos < bytes_.size();) {
    Line line{pos, bytes_.size(), bytes_.size(), {}};
    for (std::size_t p = pos; p + unit <= bytes_.size(); p += unit) {
      if (unit_at(p) != '\n') continue;
      const bool crlf = p >= pos + unit && unit_at(p - unit) == '\r';
      line.text_end = crlf ? p - unit : p;
      line.end = p + unit;
      if (!line_end_known) line_end_ = crlf ? "\r\n" : "\n";
      line_end_known = true;
      break;
    }
    if (line.end == line.text_end && line.text_end >= pos + unit &&
        (line.text_end - pos) % unit == 0 && unit_at(line.text_end - unit) == '\r') {
      // A file cut between the CR and the LF of its last line end: the CR still ends the line.
      line.text_end -= unit;
    }
    const std::string_view raw = std::string_view(bytes_).substr(pos, line.text_end - pos);
    line.text = utf16_ ? Utf16LeToUtf8(raw) : AnsiToUtf8(raw);
    lines_.push_back(std::move(line));
    pos = lines_.back().end;
  }
}

void RegistryFile::ParseSections() {
  constexpr std::size_t kNoSection = static_cast<std::size_t>(-1);
  std::size_t current = kNoSection;  // the section that values go into
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string_view text = TrimLeft(lines_[i].text);
    if (text.starts_with('[')) {
      current = kNoSection;
      if (auto key = ParseHeader(text)) {
        sections_.push_back(Section{std::move(*key), i, {}});
        current = sections_.size() - 1;
      }
      continue;
    }
    auto value_line = SplitValueLine(text);
    if (!value_line) continue;
    const std::size_t first_line = i;
    std::string data = value_line->data;
    // A section header is never part of a value, also after a continued line that the file
    // leaves unfinished.
    while (IsContinued(data) && i + 1 < lines_.size() &&
           !TrimLeft(lines_[i + 1].text).starts_with('[')) {
      // Cut in place: a copy of the value for each line makes a long value quadratic.
      while (IsBlank(data.back())) data.pop_back();
      data.pop_back();
      data += TrimLeft(lines_[++i].text);
    }
    auto value = ParseData(data);
    if (value && current != kNoSection) {
      sections_[current].entries.push_back(
          Entry{first_line, i, std::move(value_line->name), std::move(*value)});
    }
  }
}

bool RegistryFile::HasKey(const KeyPath& key) const {
  if (key.empty()) return true;
  for (const Section& section : sections_) {
    if (SameNames(section.key, key, key.size())) return true;
  }
  return false;
}

const RegistryFile::Entry* RegistryFile::FindEntry(const KeyPath& key,
                                                   const std::string& name) const {
  // A value defined twice holds its last definition, as an import would leave it.
  const Entry* found = nullptr;
  for (const Section& section : sections_) {
    if (!SameKey(section.key, key)) continue;
    for (const Entry& entry : section.entries) {
      if (EqualsIgnoreCase(entry.name, name)) found = &entry;
    }
  }
  return found;
}

const RegistryFile::Section* RegistryFile::LastSectionOf(const KeyPath& key) const {
  const Section* found = nullptr;
  for (const Section& section : sections_) {
    if (SameKey(section.key, key)) found = &section;
  }
  return found;
}

std::optional<RegistryValue> RegistryFile::FindValue(const KeyPath& key,
                                                     const std::string& name) const {
  const Entry* entry = FindEntry(key, name);
  if (entry == nullptr) return std::nullopt;
  return entry->value;
}

std::string RegistryFile::Encode(const std::string& utf8) const {
  return utf16_ ? Utf8ToUtf16Le(utf8) : Utf8ToAnsi(utf8);
}

std::string RegistryFile::LineEndCompletion(const Line& line) const {
  if (line.end == line.text_end) return line_end_;
  const std::size_t unit = utf16_ ? 2 : 1;
  return bytes_[line.end - unit] == '\n' ? "" : "\n";  // a line end cut after its CR
}

std::string RegistryFile::Splice(std::size_t begin, std::size_t end,
                                 const std::string& insert) const {
  // A UTF-16 file cut short in the middle of its last code unit: the unit is completed, so that
  // what is added after it stays aligned and readable. It becomes a lone high surrogate, which
  // reads as the same replacement character as the half unit: what the file says stays the same.
  const std::string padding = (utf16_ && begin % 2 == 1) ? std::string(1, '\xD8') : std::string();
  return bytes_.substr(0, begin) + padding + insert + bytes_.substr(end);
}

std::optional<std::string> RegistryFile::WithValue(const KeyPath& key, const std::string& name,
                                                   std::uint32_t type,
                                                   const std::string& bytes) const {
  const auto value_line = [&](const std::string& value_name) {
    return (value_name.empty() ? "@" : Quote(value_name)) + "=" + RenderData(type, bytes);
  };
  if (const Entry* entry = FindEntry(key, name)) {
    // The value keeps the spelling of its name, as the registry keeps it.
    return Splice(lines_[entry->first_line].begin, lines_[entry->last_line].text_end,
                  Encode(value_line(entry->name)));
  }
  const std::string line = value_line(name);
  if (const Section* section = LastSectionOf(key)) {
    const Line& after =
        lines_[section->entries.empty() ? section->header_line : section->entries.back().last_line];
    const std::string completion = LineEndCompletion(after);
    return Splice(after.end, after.end,
                  Encode(completion.empty() ? line + line_end_ : completion + line));
  }
  if (!HasKey(key)) return std::nullopt;

  // A key that only its sub-keys' sections name gets a section of its own at the end.
  std::string addition;
  if (!lines_.empty()) {
    const Line& last = lines_.back();
    addition += LineEndCompletion(last);
    if (!TrimBoth(last.text).empty()) addition += line_end_;
  }
  std::string header = "[" + std::string(kRootName);
  for (const std::string& name_part : key) header += "\\" + name_part;
  addition += header + "]" + line_end_ + line + line_end_;
  return Splice(bytes_.size(), bytes_.size(), Encode(addition));
}

}  // namespace completar
