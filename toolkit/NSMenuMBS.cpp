/*
 * Each call first checks that it runs on the main thread; a menu keeps its items in the order they
 * were added.
 */
#include "toolkit/NSMenuMBS.h"

#include "framework/MainThreadCheck.h"

NSMenuMBS::NSMenuMBS(std::string title) : title_(std::move(title)) {
  RequireMainThread("NSMenuMBS.Constructor");
}

void NSMenuMBS::addItem(Ref<NSMenuItemMBS> item) {
  RequireMainThread("NSMenuMBS.addItem");
  items_.push_back(std::move(item));
}
