/*
 * Every setter, and the placing or removing of an item, first checks the main thread; placing also
 * requires the plugin to be bound. The shared status bar holds placed items, and a title change is
 * passed to it so its observer can redraw.
 */
#include "toolkit/NSStatusItemMBS.h"

#include "framework/MainThreadCheck.h"
#include "toolkit/MBSPlugin.h"
#include "toolkit/StatusBar.h"

bool NSStatusItemMBS::CreateMenu() {
  RequireMainThread("NSStatusItemMBS.CreateMenu");
  RequirePluginBound("NSStatusItemMBS");
  StatusBar::Shared().Add(RefTo(*this));
  return true;
}

void NSStatusItemMBS::Close() {
  RequireMainThread("NSStatusItemMBS.Close");
  StatusBar::Shared().Remove(*this);
}

void NSStatusItemMBS::Title(const std::string& title) {
  RequireMainThread("NSStatusItemMBS.Title");
  title_ = title;
  StatusBar::Shared().NotifyTitle(*this);
}

void NSStatusItemMBS::HighlightMode(bool highlight) {
  RequireMainThread("NSStatusItemMBS.HighlightMode");
  highlightMode_ = highlight;
}

void NSStatusItemMBS::menu(Ref<NSMenuMBS> menu) {
  RequireMainThread("NSStatusItemMBS.menu");
  menu_ = std::move(menu);
}
