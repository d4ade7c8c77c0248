/*
 * Checks the shared ClassRegistry, reset before and after each test so registrations don't carry
 * over.
 */
#include <gtest/gtest.h>

#include "framework/ClassRegistry.h"
#include "framework/Object.h"
#include "framework/Runtime.h"
#include "framework/RuntimeException.h"

class ClassRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { RuntimeReset(); }
  void TearDown() override { RuntimeReset(); }
};

TEST_F(ClassRegistryTest, RegistersEachClassOnce) {
  ClassRegistry& registry = ClassRegistry::Shared();
  registry.Register({"Base", "", {"Open"}, nullptr, {}});
  // A second registration under the same name is ignored, so the events stay {"Open"}.
  registry.Register({"Base", "", {"Close"}, nullptr, {}});
  ASSERT_TRUE(registry.IsRegistered("Base"));
  EXPECT_EQ(registry.Find("Base")->events, std::vector<std::string>{"Open"});
  EXPECT_EQ(registry.Find("Missing"), nullptr);
  EXPECT_THROW(RuntimeLookupClass("Missing"), RuntimeException);
}

TEST_F(ClassRegistryTest, EventQuestionAsksOwnTableOrTheBases) {
  ClassRegistry& registry = ClassRegistry::Shared();
  registry.Register({"Base", "", {"Open"}, nullptr, {}});
  registry.Register({"Derived", "Base", {"Close"}, nullptr, {}});
  Object object;
  // With the last argument true only the class's own event table counts; false also asks the base,
  // so Open is found on Base. An unknown class answers false.
  EXPECT_TRUE(RuntimeIsEventHandled(object, "Derived", "Close", true));
  EXPECT_FALSE(RuntimeIsEventHandled(object, "Derived", "Open", true));
  EXPECT_TRUE(RuntimeIsEventHandled(object, "Derived", "Open", false));
  EXPECT_FALSE(RuntimeIsEventHandled(object, "Unknown", "Open", false));
  EXPECT_TRUE(registry.InheritsFrom("Derived", "Base"));
  EXPECT_FALSE(registry.InheritsFrom("Base", "Derived"));
}

TEST_F(ClassRegistryTest, NewObjectNeedsAFactory) {
  const ClassInfo& abstract = ClassRegistry::Shared().Register({"Abstract", "", {}, nullptr, {}});
  EXPECT_THROW(RuntimeNewObject(abstract), RuntimeException);
  // Registers the built-in classes, among them Object with a factory, unlike Abstract above.
  RuntimeInitExternalClasses();
  EXPECT_NE(RuntimeNewObject(RuntimeLookupClass("Object")).get(), nullptr);
}
