#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Object.h"
#include "framework/Ref.h"
#include "toolkit/NSMenuItemMBS.h"

// A menu: a title and its items, top to bottom. Making a menu and adding to
// it belong to the main thread (ThreadAccessingUIException elsewhere).
class NSMenuMBS : public Object {
 public:
  NSMenuMBS() : NSMenuMBS("") {}
  explicit NSMenuMBS(std::string title);

  void addItem(Ref<NSMenuItemMBS> item);
  const std::vector<Ref<NSMenuItemMBS>>& items() const { return items_; }
  const std::string& Title() const { return title_; }

  std::string ClassName() const override { return "NSMenuMBS"; }

 private:
  std::string title_;
  std::vector<Ref<NSMenuItemMBS>> items_;
};
