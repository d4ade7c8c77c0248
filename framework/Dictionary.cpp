/*
 * Reduces any variant key to text, either the text the variant holds or its conversion. It then
 * looks the text up in an ordered map whose transparent comparator accepts string_view, so a
 * lookup needs no std::string. Reading a missing key throws KeyNotFoundException; removing one
 * does nothing.
 */
#include "framework/Dictionary.h"

#include "framework/KeyNotFoundException.h"

namespace {

// The key's text: the variant's own when it holds text, else its conversion,
// kept in `converted`.
std::string_view KeyText(const Variant& key, std::string& converted) {
  if (const auto* text = std::get_if<std::string>(&key.Value())) return *text;
  converted = VariantToString(key);
  return converted;
}

}  // namespace

const Variant& Dictionary::Value(const Variant& key) const {
  // converted lives in the caller, so the view KeyText returns stays valid for the whole lookup.
  std::string converted;
  return Find(KeyText(key, converted));
}

void Dictionary::Value(const Variant& key, Variant value) {
  std::string converted;
  Store(KeyText(key, converted), std::move(value));
}

bool Dictionary::HasKey(const Variant& key) const {
  std::string converted;
  return entries_.find(KeyText(key, converted)) != entries_.end();
}

void Dictionary::Remove(const Variant& key) {
  std::string converted;
  auto found = entries_.find(KeyText(key, converted));
  // A missing key is ignored rather than reported.
  if (found != entries_.end()) entries_.erase(found);
}

const Variant& Dictionary::Find(std::string_view key) const {
  auto found = entries_.find(key);
  if (found == entries_.end()) {
    throw KeyNotFoundException("The key \"" + std::string(key) + "\" is not in the dictionary");
  }
  return found->second;
}

void Dictionary::Store(std::string_view key, Variant value) {
  // One search serves both cases: an existing key is overwritten in place, and otherwise the
  // position is the insertion hint.
  auto found = entries_.lower_bound(key);
  if (found != entries_.end() && found->first == key) {
    found->second = std::move(value);
  } else {
    entries_.emplace_hint(found, std::string(key), std::move(value));
  }
}
