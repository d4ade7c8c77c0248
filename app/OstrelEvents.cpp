/*
 * Starts and stops the menu-bar monitor. Open builds the slider view, restores the saved interval,
 * creates the status item, counts the GPUs, takes a first reading and attaches the menu; Close
 * saves the interval and removes the status item.
 */
#include "app/MaximaTitle.h"
#include "app/MyCocoamenuitem.h"
#include "app/MyNSSliderMBS.h"
#include "app/Ostrel.h"
#include "app/Pref.h"
#include "app/StatisticsReading.h"
#include "framework/MsgBox.h"
#include "framework/String.h"
#include "framework/Timer.h"
#include "sampler/Window1.h"
#include "toolkit/IORegistryMBS.h"
#include "toolkit/MainGlobalsMBS.h"
#include "toolkit/NSColorMBS.h"
#include "toolkit/NSMenuMBS.h"
#include "toolkit/NSPopoverMBS.h"
#include "toolkit/NSStatusItemMBS.h"
#include "toolkit/NSTextViewMBS.h"
#include "toolkit/NSViewMBS.h"

namespace {

const char* const kSystemTooOldMessage = "Please update to Mac OS X 10.7 (Lion)";

Ref<MyCocoamenuitem> NewMenuLine(const std::string& title) {
  Ref<MyCocoamenuitem> line = NewObject<MyCocoamenuitem>();
  line->Constructor("", "");
  line->CreateMenuItem(title, "");
  return line;
}

Ref<NSMenuItemMBS> NewSeparator() {
  Ref<NSMenuItemMBS> separator = NewObject<NSMenuItemMBS>();
  separator->Constructor("", "");
  separator->CreateSeparator();
  return separator;
}

}  // namespace

void Ostrel::Event_Open() {
  // Turned off first, so no tick reads before the status item and the maxima line exist; after the
  // early return it stays off.
  Window1()->Timer1()->Enabled(false);
  if (!NSPopoverMBS::available()) {
    MsgBox(kSystemTooOldMessage);
    return;
  }
  BuildSliderView();
  RestoreInterval();
  myview->addSubview(myslider);
  myview->addSubview(mylabel);
  // The status item must exist before the first reading, which writes its title.
  s = NewObject<NSStatusItemMBS>();
  s->CreateMenu();
  s->HighlightMode(true);
  CountGPUs();
  // Set mode seeds the maxima, so the maxima line that BuildMenu creates shows the first reading's
  // values.
  TakeStatisticsReading(*this, ReadingMode::Set);
  BuildMenu();
  s->menu(m);
  Window1()->Timer1()->Enabled(true);
}

void Ostrel::Event_Close() {
  Pref::save();
  if (!s) return;
  s->Close();
  MainGlobalsMBS::DelayMBS(0.2);
  s = nullptr;
}

void Ostrel::BuildSliderView() {
  myview = NewObject<NSViewMBS>(0, 0, 180, 20);
  myslider = NewObject<MyNSSliderMBS>();
  myslider->Constructor(20, 0, 80, 20);
  mylabel = NewObject<NSTextViewMBS>(120, 0, 140, 20);
  mylabel->isEditable = false;
  mylabel->backgroundColor = NSColorMBS::lightGrayColor();
  myslider->mylabel = mylabel;
  myslider->maxValue(10000.0);
  myslider->minValue(500.0);
}

void Ostrel::RestoreInterval() {
  // Cleared first, so that a missing file or a missing Settings line falls through to the 1000 ms
  // default.
  Pref::Settings = "";
  Pref::load();
  if (!Pref::Settings.empty()) {
    myslider->intValue(StringToInteger(Pref::Settings));
    // The label shows the value read back from the slider, not the stored text.
    mylabel->text = Str(myslider->intValue()) + " mS";
  } else {
    mylabel->text = "1000 mS";
    myslider->intValue(1000);
  }
}

void Ostrel::CountGPUs() {
  gpu_count = 0;
  // Probes indices 0 to 2 and counts those that answer; if only 0 and 1 answer, gpu_count is 2 and
  // readings use index 1.
  for (int64_t index = 0; index <= 2; ++index) {
    if (IORegistryMBS::PerformanceStatistics(index)) gpu_count += 1;
  }
}

void Ostrel::BuildMenu() {
  m = NewObject<NSMenuMBS>("");
  maxGPUvalues = NewMenuLine(MaximaTitle(*this, MaximaShape::TwoFields));
  maxGPUvalues->ID = 2;
  m->addItem(maxGPUvalues);
  m->addItem(NewSeparator());
  DisplayMenu = NewMenuLine("");
  DisplayMenu->view(myview);
  DisplayMenu->ID = 10;
  m->addItem(DisplayMenu);
  m->addItem(NewSeparator());
  QuitMenu = NewMenuLine("Quit");
  QuitMenu->ID = 1;
  m->addItem(QuitMenu);
}
