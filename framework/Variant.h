#pragma once

#include <cstdint>
#include <string>
#include <variant>

// A value of one of the framework's kinds: nothing, a Boolean, a 64-bit
// integer, a double or a text.
class Variant {
 public:
  Variant() = default;
  Variant(bool value) : value_(value) {}
  Variant(int value) : value_(static_cast<int64_t>(value)) {}
  Variant(int64_t value) : value_(value) {}
  Variant(double value) : value_(value) {}
  Variant(std::string value) : value_(std::move(value)) {}
  Variant(const char* value) : value_(std::string(value)) {}

  bool IsNil() const { return std::holds_alternative<std::monostate>(value_); }
  const std::variant<std::monostate, bool, int64_t, double, std::string>& Value() const {
    return value_;
  }

  friend bool operator==(const Variant&, const Variant&) = default;

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string> value_;
};

// The framework's conversions: text to a number reads the leading number after
// leading blanks (none: 0); a double becomes an integer by truncation toward
// zero, saturating; numbers become plain decimal text (a double in its
// shortest round-trip form).
int64_t VariantToInt64(const Variant& value);
double VariantToDouble(const Variant& value);
std::string VariantToString(const Variant& value);
