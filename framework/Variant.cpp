/*
 * Converts a Variant to an integer, a double or text by visiting whichever alternative it holds,
 * with one lambda per kind joined through Overloaded. Nothing becomes 0, 0.0 or empty text, and a
 * Boolean becomes 1 or 0, or True or False. A double becomes an integer through Saturate, and text
 * becomes a double through TextToDouble, which reads the leading number after blanks and one
 * optional plus sign.
 */
#include "framework/Variant.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "framework/Int64.h"
#include "framework/String.h"

namespace {

template <class... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

size_t SkipBlanks(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  return at;
}

// Clamps into the int64 range: 1e19 gives the maximum, -1e19 the minimum, NaN gives 0, and 2.9 or
// -2.9 give 2 or -2.
int64_t Saturate(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);  // truncates toward zero
}

double TextToDouble(const std::string& text) {
  size_t start = SkipBlanks(text);
  // from_chars accepts a leading minus but not a plus, so one plus is skipped by hand; "  +2.5x"
  // reads as 2.5.
  if (start < text.size() && text[start] == '+') ++start;
  double value = 0;
  auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    // from_chars leaves the value alone; strtod says which way it overflowed.
    return std::strtod(std::string(text.data() + start, end).c_str(), nullptr);
  }
  // Any other error, such as text with no number at its start, gives 0.0.
  return error == std::errc() ? value : 0.0;
}

std::string DoubleToText(double value) {
  char buffer[64];
  // to_chars with no format gives the shortest text that reads back to the same double, so 0.1
  // becomes "0.1"; if it fails, the text is empty.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

int64_t VariantToInt64(const Variant& value) {
  return std::visit(Overloaded{[](std::monostate) -> int64_t { return 0; },
                               [](bool flag) -> int64_t { return flag ? 1 : 0; },
                               [](int64_t number) { return number; },
                               [](double number) { return Saturate(number); },
                               [](const std::string& text) { return StringToInteger(text); }},
                    value.Value());
}

double VariantToDouble(const Variant& value) {
  return std::visit(
      Overloaded{[](std::monostate) { return 0.0; }, [](bool flag) { return flag ? 1.0 : 0.0; },
                 [](int64_t number) { return static_cast<double>(number); },
                 [](double number) { return number; },
                 [](const std::string& text) { return TextToDouble(text); }},
      value.Value());
}

std::string VariantToString(const Variant& value) {
  return std::visit(Overloaded{[](std::monostate) { return std::string(); },
                               [](bool flag) { return std::string(flag ? "True" : "False"); },
                               [](int64_t number) { return Int64ToText(number); },
                               [](double number) { return DoubleToText(number); },
                               [](const std::string& text) { return text; }},
                    value.Value());
}
