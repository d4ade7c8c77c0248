/*
 * Supplies the process's single menu bar, made on first use with one top-level menu of empty text,
 * and registers its class so the runtime can create it by name.
 */
#include "app/Menu.h"

#include "framework/ClassRegistry.h"
#include "framework/Runtime.h"

namespace {
Ref<class Menu> implicitInstance;
}

void MenuImplicitInstanceInit() { implicitInstance = nullptr; }

Ref<class Menu> Menu() {
  if (implicitInstance) return implicitInstance;
  // Created through the registry entry, and Lookup registers the class first, so this works even
  // before the first instance exists.
  Ref<class Menu> created = RuntimeNewObject(Menu::Lookup()).As<class Menu>();
  created->Constructor();
  implicitInstance = created;
  return implicitInstance;
}

void Menu::Constructor() { Untitled0(); }

void Menu::Untitled0() {
  Ref<MenuItem> item = RuntimeNewObject(RuntimeLookupClass("MenuItem")).As<MenuItem>();
  item->Name("UntitledMenu3");
  item->AutoEnabled(false);
  item->Text("");
  item->Visible(true);
  item->Shortcut("");
  AddMenu(item);
}

void Menu::ctblinit() {
  ClassRegistry::Shared().Register(
      {"Menu.Menu", "MenuBar", {}, [] { return Ref<Object>(NewObject<class Menu>()); }, {}});
}

// Registers on every call before finding, so the lookup works even before the initialisers have
// run.
const ClassInfo& Menu::Lookup() {
  ctblinit();
  return *ClassRegistry::Shared().Find("Menu.Menu");
}
