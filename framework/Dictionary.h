#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "framework/Object.h"
#include "framework/Variant.h"

// Text keys to variants. Value raises KeyNotFoundException for a missing key.
class Dictionary : public Object {
 public:
  const Variant& Value(const Variant& key) const;
  void Value(const Variant& key, Variant value);
  bool HasKey(const Variant& key) const;
  void Remove(const Variant& key);
  int64_t KeyCount() const { return static_cast<int64_t>(entries_.size()); }

  std::string ClassName() const override { return "Dictionary"; }

 private:
  std::map<std::string, Variant> entries_;
};
