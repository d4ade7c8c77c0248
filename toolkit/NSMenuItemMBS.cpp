#include "toolkit/NSMenuItemMBS.h"

#include "toolkit/NSViewMBS.h"

void NSMenuItemMBS::Constructor(const std::string& title, const std::string& keyEquivalent) {
  title_ = title;
  keyEquivalent_ = keyEquivalent;
  separator_ = false;
}

void NSMenuItemMBS::CreateMenuItem(const std::string& title, const std::string& keyEquivalent) {
  Constructor(title, keyEquivalent);
}

void NSMenuItemMBS::CreateSeparator() {
  title_.clear();
  keyEquivalent_.clear();
  separator_ = true;
}

void NSMenuItemMBS::RaiseAction() {
  if (IsEventImplemented("Action")) Event_Action();
}
