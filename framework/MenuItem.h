#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Object.h"
#include "framework/Ref.h"

// An entry of the application's menu bar, with its sub-items.
class MenuItem : public Object {
 public:
  MenuItem() = default;

  std::string Name;
  std::string Text;
  std::string Shortcut;
  bool AutoEnabled = true;
  bool Visible = true;

  // Appends the item as the last child.
  void AddMenu(Ref<MenuItem> item) { children_.push_back(std::move(item)); }
  int64_t Count() const { return static_cast<int64_t>(children_.size()); }
  Ref<MenuItem> Item(int64_t index) const;

  std::string ClassName() const override { return "MenuItem"; }

 private:
  std::vector<Ref<MenuItem>> children_;
};
