#pragma once

#include <memory>
#include <string>

#include "app/App.h"
#include "app/InitializerList.h"
#include "app/MaximaTitle.h"
#include "app/MyCocoamenuitem.h"
#include "app/StartupDriver.h"
#include "app/StatisticsReading.h"
#include "framework/Dictionary.h"
#include "sampler/Window1.h"
#include "support/RuntimeTest.h"
#include "toolkit/IORegistryMBS.h"
#include "toolkit/InMemoryRegistry.h"
#include "toolkit/NSStatusItemMBS.h"
#include "toolkit/StatusBar.h"

// The values of one statistics dictionary.
struct GpuReading {
  int64_t coreClock = 1000;
  int64_t temperature = 50;
  double vramBytes = 1500000000.0;
  int64_t encoder = 0;
  int64_t encoderLowLatency = 0;
  int64_t decoder = 0;
  int64_t load = 37;
  int64_t memoryClock = 875;
  int64_t fan = 1450;

  Dictionary ToDictionary() const {
    Dictionary statistics;
    statistics.Value("Core Clock(MHz)", coreClock);
    statistics.Value("Temperature(C)", temperature);
    statistics.Value("inUseVidMemoryBytes", vramBytes);
    statistics.Value("HWChannel VCELLQ | Commands Submitted", encoder);
    statistics.Value("HWChannel UVDEncLLQ | Commands Submitted", encoderLowLatency);
    statistics.Value("HWChannel UVDDec | Commands Submitted", decoder);
    statistics.Value("Device Utilization %", load);
    statistics.Value("Memory Clock(MHz)", memoryClock);
    statistics.Value("Fan Speed(RPM)", fan);
    return statistics;
  }
};

// A run of the program on the manual clock and an in-memory registry, taken
// as far as the start-up chain goes (initialiser list, early start-up, the
// application object registered). OpenAsTheApplicationDoes then does the
// part of Open that the sampler relies on. Counts the status title's writes.
class SamplerTest : public RuntimeTest, public StatusBarObserver {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    registry = std::make_shared<InMemoryRegistry>();
    IORegistryMBS::InstallRegistry(registry);
    static char name[] = "ostrel";
    static char* argv[] = {name, nullptr};
    RuntimeInit(1, argv, nullptr, InitializerList());
    RuntimePerformInitializers();
    EarlyStartup();
    StatusBar::Shared().SetObserver(this);
  }
  void TearDown() override {
    StatusBar::Shared().SetObserver(nullptr);
    RuntimeTest::TearDown();
    IORegistryMBS::InstallRegistry(nullptr);
  }

  // Open's steps around the sampler: the window made and its timer disabled
  // first, the status item, the GPU count, the first reading in set mode, the
  // maxima line in its two-field shape, and the timer enabled last.
  void OpenAsTheApplicationDoes(const GpuReading& first, int64_t gpuCount = 1) {
    registry->Set(gpuCount - 1, first.ToDictionary());
    Window1()->Timer1()->Enabled(false);
    Ref<Ostrel> app = App();
    app->s = NewObject<NSStatusItemMBS>();
    app->s->CreateMenu();
    app->gpu_count = gpuCount;
    TakeStatisticsReading(*app, ReadingMode::Set);
    app->maxGPUvalues = NewObject<MyCocoamenuitem>();
    app->maxGPUvalues->ID = 2;
    app->maxGPUvalues->CreateMenuItem(MaximaTitle(*app, MaximaShape::TwoFields), "");
    Window1()->Timer1()->Enabled(true);
    titleWrites = 0;
  }

  void Serve(const GpuReading& reading, int64_t index = 0) {
    registry->Set(index, reading.ToDictionary());
  }
  std::string StatusTitle() const { return App()->s->Title(); }
  std::string MaximaLine() const { return App()->maxGPUvalues->Title(); }

  void TitleChanged(const NSStatusItemMBS& /*item*/) override { ++titleWrites; }

  std::shared_ptr<InMemoryRegistry> registry;
  int titleWrites = 0;
};
