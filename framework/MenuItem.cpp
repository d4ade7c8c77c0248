#include "framework/MenuItem.h"

#include "framework/OutOfBoundsException.h"

Ref<MenuItem> MenuItem::Item(int64_t index) const {
  if (index < 0 || index >= Count()) throw OutOfBoundsException("No menu item at that index");
  return children_[static_cast<size_t>(index)];
}
