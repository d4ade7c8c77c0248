#include "framework/Dictionary.h"

#include "framework/KeyNotFoundException.h"

const Variant& Dictionary::Value(const Variant& key) const {
  auto found = entries_.find(VariantToString(key));
  if (found == entries_.end()) {
    throw KeyNotFoundException("The key \"" + VariantToString(key) + "\" is not in the dictionary");
  }
  return found->second;
}

void Dictionary::Value(const Variant& key, Variant value) {
  entries_[VariantToString(key)] = std::move(value);
}

bool Dictionary::HasKey(const Variant& key) const {
  return entries_.count(VariantToString(key)) != 0;
}

void Dictionary::Remove(const Variant& key) { entries_.erase(VariantToString(key)); }
