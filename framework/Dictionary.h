#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "framework/Object.h"
#include "framework/Variant.h"

// Text keys to variants. Value raises KeyNotFoundException for a missing key.
// A key given as text is looked up as it is, without a copy: the sampler
// fills and reads a dictionary on every tick.
class Dictionary : public Object {
 public:
  const Variant& Value(const Variant& key) const;
  const Variant& Value(const char* key) const { return Find(key); }
  void Value(const Variant& key, Variant value);
  void Value(const char* key, Variant value) { Store(key, std::move(value)); }
  bool HasKey(const Variant& key) const;
  void Remove(const Variant& key);
  int64_t KeyCount() const { return static_cast<int64_t>(entries_.size()); }

  std::string ClassName() const override { return "Dictionary"; }

 private:
  const Variant& Find(std::string_view key) const;
  void Store(std::string_view key, Variant value);

  std::map<std::string, Variant, std::less<>> entries_;
};
