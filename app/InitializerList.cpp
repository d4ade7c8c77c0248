/*
 * Assembles the named start-up routines handed to the runtime: the framework's entries first, then
 * the plugin's, then the program's own, each group kept in its own order.
 */
#include "app/InitializerList.h"

#include "app/Menu.h"
#include "app/MyCocoamenuitem.h"
#include "app/MyNSSliderMBS.h"
#include "app/Ostrel.h"
#include "app/Pref.h"
#include "sampler/Window1.h"
#include "sampler/wrapper_Timer1.h"
#include "toolkit/MBSPlugin.h"

// Built once, on the first call, and kept; later calls return the same vector.
const std::vector<Initializer>& ProgramInitializers() {
  static const std::vector<Initializer> initializers = {
      {"Menu._implicitInstance.__Init", &MenuImplicitInstanceInit},
      {"Menu.Menu.__ctblinit", &Menu::ctblinit},
      {"Window1._wrapper_Timer1.__ctblinit", &wrapper_Timer1::ctblinit},
      {"Window1.Window1.__ctblinit", &Window1::ctblinit},
      {"Ostrel.__ctblinit", &Ostrel::ctblinit},
      {"MyCocoamenuitem.__ctblinit", &MyCocoamenuitem::ctblinit},
      {"MyNSSliderMBS.__ctblinit", &MyNSSliderMBS::ctblinit},
      {"Pref.Settings.__Init", &Pref::SettingsInit},
  };
  return initializers;
}

// Returns a fresh copy on each call, so appending here never alters the three source lists.
std::vector<Initializer> InitializerList() {
  std::vector<Initializer> all = FrameworkInitializers();
  for (const auto* part : {&PluginInitializers(), &ProgramInitializers()}) {
    all.insert(all.end(), part->begin(), part->end());
  }
  return all;
}
