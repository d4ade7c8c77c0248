#include "toolkit/NSStatusItemMBS.h"

#include "toolkit/MBSPlugin.h"
#include "toolkit/StatusBar.h"

bool NSStatusItemMBS::CreateMenu() {
  RequirePluginBound("NSStatusItemMBS");
  StatusBar::Shared().Add(RefTo(*this));
  return true;
}

void NSStatusItemMBS::Close() { StatusBar::Shared().Remove(*this); }

void NSStatusItemMBS::Title(const std::string& title) {
  title_ = title;
  StatusBar::Shared().NotifyTitle(*this);
}
