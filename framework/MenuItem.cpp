/*
 * Each constructor and setter checks the main thread before touching a field, so a call from
 * another thread raises and leaves the item unchanged. Reading fields and children carries no such
 * check. AddMenu appends whatever it is given, a Nil reference or an item already added included.
 */
#include "framework/MenuItem.h"

#include "framework/MainThreadCheck.h"
#include "framework/OutOfBoundsException.h"

MenuItem::MenuItem() { RequireMainThread("MenuItem.Constructor"); }

void MenuItem::Name(std::string name) {
  RequireMainThread("MenuItem.Name");
  name_ = std::move(name);
}

void MenuItem::Text(std::string text) {
  RequireMainThread("MenuItem.Text");
  text_ = std::move(text);
}

void MenuItem::Shortcut(std::string shortcut) {
  RequireMainThread("MenuItem.Shortcut");
  shortcut_ = std::move(shortcut);
}

void MenuItem::AutoEnabled(bool autoEnabled) {
  RequireMainThread("MenuItem.AutoEnabled");
  autoEnabled_ = autoEnabled;
}

void MenuItem::Visible(bool visible) {
  RequireMainThread("MenuItem.Visible");
  visible_ = visible;
}

void MenuItem::AddMenu(Ref<MenuItem> item) {
  RequireMainThread("MenuItem.AddMenu");
  children_.push_back(std::move(item));
}

Ref<MenuItem> MenuItem::Item(int64_t index) const {
  // A negative index is refused before the cast to size_t; an item with no children raises for
  // index 0.
  if (index < 0 || index >= Count()) throw OutOfBoundsException("No menu item at that index");
  return children_[static_cast<size_t>(index)];
}
