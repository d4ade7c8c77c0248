/*
 * Menu item setters, each checking the main thread first. CreateMenuItem goes through Constructor,
 * which also clears the separator flag, while CreateSeparator empties the title and key
 * equivalent.
 */
#include "toolkit/NSMenuItemMBS.h"

#include "framework/MainThreadCheck.h"
#include "toolkit/NSViewMBS.h"

void NSMenuItemMBS::Constructor(const std::string& title, const std::string& keyEquivalent) {
  RequireMainThread("NSMenuItemMBS.Constructor");
  title_ = title;
  keyEquivalent_ = keyEquivalent;
  separator_ = false;
}

void NSMenuItemMBS::CreateMenuItem(const std::string& title, const std::string& keyEquivalent) {
  RequireMainThread("NSMenuItemMBS.CreateMenuItem");
  Constructor(title, keyEquivalent);
}

void NSMenuItemMBS::CreateSeparator() {
  RequireMainThread("NSMenuItemMBS.CreateSeparator");
  title_.clear();
  keyEquivalent_.clear();
  separator_ = true;
}

void NSMenuItemMBS::Title(const std::string& title) {
  RequireMainThread("NSMenuItemMBS.Title");
  title_ = title;
}

void NSMenuItemMBS::view(Ref<NSViewMBS> view) {
  RequireMainThread("NSMenuItemMBS.view");
  view_ = std::move(view);
}

// As with controls, Action runs only when the class implements it.
void NSMenuItemMBS::RaiseAction() {
  if (IsEventImplemented("Action")) Event_Action();
}
