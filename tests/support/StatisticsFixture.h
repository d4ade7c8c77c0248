#pragma once

#include <string>
#include <vector>

#include "app/MyCocoamenuitem.h"
#include "framework/Dictionary.h"
#include "toolkit/NSStatusItemMBS.h"

// A statistics dictionary with every key a reading uses. The reference GPU:
// load 37 %, decoder idle, encoder busy, core 1340 MHz, memory 875 MHz,
// 61 C, 2147483648 bytes of video memory, fan 1450 RPM.
Dictionary ReferenceStatistics();

// A status item that remembers every title it was given.
class RecordingStatusItem : public NSStatusItemMBS {
 public:
  using NSStatusItemMBS::Title;
  void Title(const std::string& title) override {
    titles.push_back(title);
    NSStatusItemMBS::Title(title);
  }
  std::vector<std::string> titles;
};

// A menu line that remembers every title it was given.
class RecordingMenuItem : public MyCocoamenuitem {
 public:
  using MyCocoamenuitem::Title;
  void Title(const std::string& title) override {
    titles.push_back(title);
    MyCocoamenuitem::Title(title);
  }
  std::vector<std::string> titles;
};
