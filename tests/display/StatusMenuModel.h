#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Ref.h"
#include "toolkit/NSColorMBS.h"
#include "toolkit/NSMenuItemMBS.h"
#include "toolkit/NSMenuMBS.h"
#include "toolkit/NSSliderMBS.h"
#include "toolkit/NSStatusItemMBS.h"
#include "toolkit/NSTextViewMBS.h"
#include "toolkit/NSViewMBS.h"

// A menu line that counts its actions.
class RecordingMenuItem : public NSMenuItemMBS {
 public:
  bool IsEventImplemented(const std::string& name) override { return name == "Action"; }
  void Event_Action() override { ++actions; }
  int actions = 0;
};

// A slider that records the value of each action.
class RecordingSlider : public NSSliderMBS {
 public:
  using NSSliderMBS::NSSliderMBS;
  bool IsEventImplemented(const std::string& name) override { return name == "Action"; }
  void Event_Action() override { values.push_back(intValue()); }
  std::vector<int64_t> values;
};

// The status item as the program builds it: a title, and a menu of the
// maxima line, a separator, the slider line (a view 180 by 20 points with a
// slider at 20..100 and a light grey label at 120..260), a separator and
// "Quit".
struct StatusMenuModel {
  static constexpr const char* kTitle =
      "Load 37%   Dec N Enc Y  GPU/VRAM 1340/875MHz  61C  VRAM used 2147MB 1450RPM";
  static constexpr const char* kMaxima = "Max Temp: 61  Max CLK: 1340";
  static constexpr int kMaximaLine = 0;
  static constexpr int kSliderLine = 2;
  static constexpr int kQuitLine = 4;

  Ref<NSStatusItemMBS> item = NewObject<NSStatusItemMBS>();
  Ref<NSMenuMBS> menu = NewObject<NSMenuMBS>("");
  Ref<RecordingMenuItem> maxima = NewObject<RecordingMenuItem>();
  Ref<RecordingMenuItem> sliderLine = NewObject<RecordingMenuItem>();
  Ref<RecordingMenuItem> quit = NewObject<RecordingMenuItem>();
  Ref<NSViewMBS> view = NewObject<NSViewMBS>(0, 0, 180, 20);
  Ref<RecordingSlider> slider = NewObject<RecordingSlider>(20, 0, 80, 20);
  Ref<NSTextViewMBS> label = NewObject<NSTextViewMBS>(120, 0, 140, 20);

  explicit StatusMenuModel(const std::string& title = kTitle) {
    label->isEditable = false;
    label->backgroundColor = NSColorMBS::lightGrayColor();
    label->text = "1000 mS";
    slider->maxValue(10000);
    slider->minValue(500);
    slider->intValue(1000);
    view->addSubview(slider);
    view->addSubview(label);
    maxima->CreateMenuItem(kMaxima, "");
    sliderLine->CreateMenuItem("", "");
    sliderLine->view(view);
    quit->CreateMenuItem("Quit", "");
    menu->addItem(maxima);
    menu->addItem(Separator());
    menu->addItem(sliderLine);
    menu->addItem(Separator());
    menu->addItem(quit);
    item->HighlightMode(true);
    item->menu(menu);
    item->Title(title);
  }

  static Ref<NSMenuItemMBS> Separator() {
    Ref<NSMenuItemMBS> separator = NewObject<NSMenuItemMBS>("", "");
    separator->CreateSeparator();
    return separator;
  }

  std::vector<Ref<NSStatusItemMBS>> Bar() const { return {item}; }
};
