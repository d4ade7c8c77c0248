#pragma once

#include <cstdint>
#include <string>

#include "framework/Application.h"
#include "framework/ClassInfo.h"
#include "framework/Ref.h"

class NSMenuMBS;
class NSStatusItemMBS;
class NSViewMBS;
class NSTextViewMBS;
class MyCocoamenuitem;
class MyNSSliderMBS;

// The application object: the state of the readout and of the status menu.
class Ostrel : public Application {
 public:
  Ostrel();

  Ref<NSMenuMBS> m;
  Ref<NSStatusItemMBS> s;
  Ref<MyCocoamenuitem> DisplayMenu;
  Ref<MyCocoamenuitem> QuitMenu;
  Ref<MyNSSliderMBS> myslider;
  Ref<NSViewMBS> myview;
  Ref<NSTextViewMBS> mylabel;
  int64_t gpu_count = 0;
  Ref<MyCocoamenuitem> maxGPUvalues;
  int64_t maxTemp = 0;
  int64_t maxGPUCLK = 0;
  int64_t gputemp = 0;
  int64_t gpuclk = 0;
  std::string Enc_load;
  std::string dec_load;
  int64_t maxGpuvramused = 0;
  int64_t gpuvramused = 0;

  void Event_Open() override;
  void Event_Close() override;
  void Constructor();
  bool IsEventImplemented(const std::string& eventName) override;

  static void ctblinit();
  static const ClassInfo& Lookup();

  std::string ClassName() const override { return "Ostrel"; }

 private:
  // The steps of Open, in the order it takes them.
  void BuildSliderView();
  void RestoreInterval();
  void CountGPUs();
  void BuildMenu();
};
