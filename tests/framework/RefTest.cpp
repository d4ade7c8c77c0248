/*
 * Checks Ref: a nil Ref raises NilObjectException on member access and dereference, copies share
 * one object, and As gives nil when the class does not match.
 */
#include <gtest/gtest.h>

#include "framework/MenuBar.h"
#include "framework/NilObjectException.h"
#include "framework/Ref.h"

TEST(RefTest, AccessThroughNilRaisesNilObjectException) {
  Ref<MenuItem> nothing;
  EXPECT_TRUE(nothing.IsNil());
  EXPECT_THROW(nothing->Text("x"), NilObjectException);
  EXPECT_THROW(*nothing, NilObjectException);
}

TEST(RefTest, CopiesShareOneObjectAndCastsCheckTheClass) {
  Ref<MenuItem> item = NewObject<MenuItem>();
  Ref<Object> asObject = item;
  item->Text("shared");
  EXPECT_EQ(asObject.As<MenuItem>()->Text(), "shared");
  EXPECT_TRUE(asObject.As<MenuBar>().IsNil());
  // item and asObject are the only holders, so the count is 2.
  EXPECT_EQ(item.Shared().use_count(), 2);
}
