#pragma once

#include "framework/MenuItem.h"

// The application's menu bar: a menu item whose children are its top-level menus.
class MenuBar : public MenuItem {
 public:
  std::string ClassName() const override { return "MenuBar"; }
};
