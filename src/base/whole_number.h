// Whole numbers read from text: the setting, the string-table entry or the log field must be a
// number and nothing else.
#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>
#include <system_error>

namespace completar {

// The number that the whole of `text` spells in `base`, or nothing when it holds anything else
// (blanks, a "+", a "0x" prefix, a "-" for an unsigned T) or a number that T cannot hold.
template <std::integral T>
std::optional<T> ParseWholeNumber(std::string_view text, int base = 10) {
  T value{};
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace completar
