/*
 * Checks that MBSPluginEntry installs the system registry for IORegistryMBS only when none is
 * installed, and keeps one installed before. SetUp and TearDown clear the installed registry, so
 * each test starts with none and leaves none behind.
 */
#include <gtest/gtest.h>

#include <memory>

#include "toolkit/IORegistryMBS.h"
#include "toolkit/InMemoryRegistry.h"
#include "toolkit/MBSPlugin.h"

class MBSPluginRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { IORegistryMBS::InstallRegistry(nullptr); }
  void TearDown() override { IORegistryMBS::InstallRegistry(nullptr); }
};

TEST_F(MBSPluginRegistryTest, BindingInstallsTheSystemRegistryWhenThereIsNone) {
  ASSERT_FALSE(IORegistryMBS::HasRegistry());
  MBSPluginEntry();
  EXPECT_TRUE(IORegistryMBS::HasRegistry());
  // The system registry answers nil for index -1.
  EXPECT_TRUE(IORegistryMBS::PerformanceStatistics(-1).IsNil());
}

TEST_F(MBSPluginRegistryTest, BindingKeepsARegistryInstalledBefore) {
  auto registry = std::make_shared<InMemoryRegistry>();
  Dictionary statistics;
  statistics.Value("Core Clock(MHz)", Variant(int64_t{1340}));
  registry->Set(0, statistics);
  IORegistryMBS::InstallRegistry(registry);
  MBSPluginEntry();
  Ref<Dictionary> answered = IORegistryMBS::PerformanceStatistics(0);
  ASSERT_FALSE(answered.IsNil());
  EXPECT_EQ(VariantToInt64(answered->Value("Core Clock(MHz)")), 1340);
  // Exactly one query reached the in-memory registry, so the answer came from it and not from a
  // replacement.
  EXPECT_EQ(registry->QueriesFor(0), 1);
}
