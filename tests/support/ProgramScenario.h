#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "support/EnvironmentOverride.h"
#include "support/RuntimeTest.h"
#include "support/ScratchFolder.h"
#include "support/StatisticsFixture.h"
#include "toolkit/InMemoryRegistry.h"
#include "toolkit/StatusBar.h"

// The whole program in process: the start-up chain on a headless screen, an
// in-memory registry, a manual clock and a temporary preferences folder.
class ProgramScenario : public RuntimeTest, public StatusBarObserver {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the start-up chain up to the event loop, then delivers Open.
  void Start();
  // Ends the run as the framework does after a quit: delivers Close.
  void Finish();

  void SavePreferences(const std::string& content);
  std::string PreferencesFile() const;
  bool PreferencesFileExists() const;

  void TitleChanged(const NSStatusItemMBS& item) override { titles.push_back(item.Title()); }

  std::shared_ptr<InMemoryRegistry> registry;
  std::unique_ptr<ScratchFolder> config;
  std::unique_ptr<EnvironmentOverride> configHome;
  std::vector<std::string> titles;
};
