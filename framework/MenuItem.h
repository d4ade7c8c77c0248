#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Object.h"
#include "framework/Ref.h"

// An entry of the application's menu bar, with its sub-items. Making an item
// and changing one belong to the main thread (ThreadAccessingUIException
// elsewhere).
class MenuItem : public Object {
 public:
  MenuItem();

  const std::string& Name() const { return name_; }
  void Name(std::string name);
  const std::string& Text() const { return text_; }
  void Text(std::string text);
  const std::string& Shortcut() const { return shortcut_; }
  void Shortcut(std::string shortcut);
  bool AutoEnabled() const { return autoEnabled_; }
  void AutoEnabled(bool autoEnabled);
  bool Visible() const { return visible_; }
  void Visible(bool visible);

  // Appends the item as the last child.
  void AddMenu(Ref<MenuItem> item);
  int64_t Count() const { return static_cast<int64_t>(children_.size()); }
  Ref<MenuItem> Item(int64_t index) const;

  std::string ClassName() const override { return "MenuItem"; }

 private:
  std::string name_;
  std::string text_;
  std::string shortcut_;
  bool autoEnabled_ = true;
  bool visible_ = true;
  std::vector<Ref<MenuItem>> children_;
};
