/*
 * Checks that menu item operations and the application's menu bar setter refuse to run off the
 * main thread and take effect on it. A table of labelled calls on shared objects is first run
 * through ExceptionOffMainThread, where each must raise ThreadAccessingUIException. The objects
 * must then still hold their defaults. The same calls then run on the main thread, and each result
 * is checked.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/Application.h"
#include "framework/MenuBar.h"
#include "framework/MenuItem.h"
#include "support/OffMainThread.h"

// Off the main thread every menu operation and the menu bar setter is refused
// and changes nothing; on it they all do their work.
TEST(MenuItemTest, MenuOperationsAndTheMenuBarSetterBelongToTheMainThread) {
  Ref<MenuItem> item = NewObject<MenuItem>();
  Ref<MenuItem> child = NewObject<MenuItem>();
  Ref<MenuBar> bar = NewObject<MenuBar>();
  Ref<Application> app = NewObject<Application>();
  // Each entry pairs a label, printed when its check fails, with a call that captures the shared
  // objects by reference.
  const struct {
    const char* operation;
    std::function<void()> call;
  } operations[] = {
      {"Constructor", [] { NewObject<MenuItem>(); }},
      {"Name", [&] { item->Name("File"); }},
      {"Text", [&] { item->Text("&File"); }},
      {"Shortcut", [&] { item->Shortcut("F"); }},
      {"AutoEnabled", [&] { item->AutoEnabled(false); }},
      {"Visible", [&] { item->Visible(false); }},
      {"AddMenu", [&] { item->AddMenu(child); }},
      {"Application.MenuBar", [&] { app->MenuBar(bar); }},
  };
  for (const auto& [operation, call] : operations) {
    EXPECT_EQ(ExceptionOffMainThread(call), "ThreadAccessingUIException") << operation;
  }
  EXPECT_EQ(item->Name(), "");
  EXPECT_EQ(item->Text(), "");
  EXPECT_EQ(item->Shortcut(), "");
  EXPECT_TRUE(item->AutoEnabled());
  EXPECT_TRUE(item->Visible());
  EXPECT_EQ(item->Count(), 0);
  EXPECT_TRUE(app->MenuBar().IsNil());

  // The Constructor entry runs here too, so creating a MenuItem must succeed on the main thread.
  // AddMenu runs once, which is why child is at Item(0).
  for (const auto& operation : operations) operation.call();
  EXPECT_EQ(item->Name(), "File");
  EXPECT_EQ(item->Text(), "&File");
  EXPECT_EQ(item->Shortcut(), "F");
  EXPECT_FALSE(item->AutoEnabled());
  EXPECT_FALSE(item->Visible());
  EXPECT_EQ(item->Item(0), child);
  EXPECT_EQ(app->MenuBar(), bar);
}
