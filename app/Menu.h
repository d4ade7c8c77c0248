#pragma once

#include "framework/ClassInfo.h"
#include "framework/MenuBar.h"
#include "framework/Ref.h"

// The application's menu bar: one empty top-level menu.
class Menu : public MenuBar {
 public:
  void Constructor();
  void Untitled0();

  static void ctblinit();
  static const ClassInfo& Lookup();

  std::string ClassName() const override { return "Menu.Menu"; }
};

// The one menu bar of the process, made on first use.
Ref<class Menu> Menu();
// Initialiser of the implicit instance: it starts absent.
void MenuImplicitInstanceInit();
