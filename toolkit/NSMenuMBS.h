#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Object.h"
#include "framework/Ref.h"
#include "toolkit/NSMenuItemMBS.h"

// A menu: a title and its items, top to bottom.
class NSMenuMBS : public Object {
 public:
  NSMenuMBS() = default;
  explicit NSMenuMBS(std::string title) : title_(std::move(title)) {}

  void addItem(Ref<NSMenuItemMBS> item) { items_.push_back(std::move(item)); }
  const std::vector<Ref<NSMenuItemMBS>>& items() const { return items_; }
  const std::string& Title() const { return title_; }

  std::string ClassName() const override { return "NSMenuMBS"; }

 private:
  std::string title_;
  std::vector<Ref<NSMenuItemMBS>> items_;
};
