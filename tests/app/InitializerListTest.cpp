#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "app/InitializerList.h"
#include "app/Menu.h"
#include "app/MyCocoamenuitem.h"
#include "app/MyNSSliderMBS.h"
#include "app/Ostrel.h"
#include "app/Pref.h"
#include "framework/ClassRegistry.h"
#include "sampler/Window1.h"
#include "sampler/wrapper_Timer1.h"
#include "support/RuntimeTest.h"
#include "toolkit/MBSPlugin.h"

namespace {

using InitializerListTest = RuntimeTest;

// The program's entries, in their order, and the class each one registers
// with its superclass (none for the two module initialisers).
struct ProgramEntry {
  const char* name;
  void (*run)();
  const char* registers;
  const char* superclass;
};

const ProgramEntry kProgramEntries[] = {
    {"Menu._implicitInstance.__Init", &MenuImplicitInstanceInit, nullptr, nullptr},
    {"Menu.Menu.__ctblinit", &Menu::ctblinit, "Menu.Menu", "MenuBar"},
    {"Window1._wrapper_Timer1.__ctblinit", &wrapper_Timer1::ctblinit, "Window1._wrapper_Timer1",
     "Timer"},
    {"Window1.Window1.__ctblinit", &Window1::ctblinit, "Window1.Window1", "Window"},
    {"Ostrel.__ctblinit", &Ostrel::ctblinit, "Ostrel", "Application"},
    {"MyCocoamenuitem.__ctblinit", &MyCocoamenuitem::ctblinit, "MyCocoamenuitem", "NSMenuItemMBS"},
    {"MyNSSliderMBS.__ctblinit", &MyNSSliderMBS::ctblinit, "MyNSSliderMBS", "NSSliderMBS"},
    {"Pref.Settings.__Init", &Pref::SettingsInit, nullptr, nullptr},
};

std::vector<std::string> Names(const std::vector<Initializer>& entries) {
  std::vector<std::string> names;
  for (const Initializer& entry : entries) names.push_back(entry.name);
  return names;
}

}  // namespace

// The whole list: the framework's entries, then the plugin's, then the
// program's eight in the order above, each running its own initialiser.
TEST_F(InitializerListTest, HoldsTheFrameworksThePluginsAndTheProgramsEntriesInOrder) {
  std::vector<std::string> expected = Names(FrameworkInitializers());
  for (const std::string& name : Names(PluginInitializers())) expected.push_back(name);
  const size_t programStart = expected.size();
  for (const ProgramEntry& entry : kProgramEntries) expected.emplace_back(entry.name);
  const std::vector<Initializer> list = InitializerList();
  ASSERT_EQ(Names(list), expected);
  for (size_t index = 0; index < std::size(kProgramEntries); ++index) {
    EXPECT_EQ(list[programStart + index].run, kProgramEntries[index].run)
        << kProgramEntries[index].name;
  }
}

// Run one by one after the framework's and the plugin's entries, each of the
// program's entries registers its class under its superclass, and the two
// module initialisers reset what they own.
TEST_F(InitializerListTest, EachOfTheProgramsEntriesRegistersItsClassOrResetsItsModule) {
  for (const Initializer& entry : FrameworkInitializers()) entry.run();
  for (const Initializer& entry : PluginInitializers()) entry.run();
  MenuImplicitInstanceInit();
  Ref<class Menu> earlier = Menu();  // registers Menu.Menu on demand
  ClassRegistry::Shared().Clear();
  for (const Initializer& entry : FrameworkInitializers()) entry.run();
  for (const Initializer& entry : PluginInitializers()) entry.run();
  Pref::Settings = "2500";
  for (const ProgramEntry& entry : kProgramEntries) {
    SCOPED_TRACE(entry.name);
    if (entry.registers != nullptr) {
      EXPECT_FALSE(ClassRegistry::Shared().IsRegistered(entry.registers));
    }
    entry.run();
    if (entry.registers != nullptr) {
      const ClassInfo* registered = ClassRegistry::Shared().Find(entry.registers);
      ASSERT_NE(registered, nullptr);
      EXPECT_EQ(registered->baseName, entry.superclass);
    }
  }
  EXPECT_NE(Menu(), earlier);  // the implicit menu bar started absent again
  EXPECT_EQ(Pref::Settings, "");
}
