#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "display/HeadlessScreen.h"
#include "framework/ManualClock.h"
#include "framework/Runtime.h"

// A fresh runtime for each test: a manual clock and a headless screen.
class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RuntimeReset();
    clock = std::make_shared<ManualClock>();
    RuntimeUseClock(clock);
    auto headless = std::make_unique<HeadlessScreen>();
    screen = headless.get();
    RuntimeInstallScreen(std::move(headless));
  }
  void TearDown() override { RuntimeReset(); }

  std::shared_ptr<ManualClock> clock;
  HeadlessScreen* screen = nullptr;
};
