#pragma once

#include <cstdint>
#include <vector>

#include "framework/Ref.h"
#include "toolkit/NSMenuItemMBS.h"
#include "toolkit/NSSliderMBS.h"
#include "toolkit/NSStatusItemMBS.h"

// Told of what changes in the status bar, for a display to show it.
class StatusBarObserver {
 public:
  virtual ~StatusBarObserver() = default;
  virtual void TitleChanged(const NSStatusItemMBS& /*item*/) {}
  virtual void ItemsChanged() {}
};

// The status bar: the status items that are in it, left to right. Displays
// draw it and drive it; choosing a menu line or moving a slider raises that
// object's Action as an event of the loop.
class StatusBar {
 public:
  static StatusBar& Shared();

  const std::vector<Ref<NSStatusItemMBS>>& Items() const { return items_; }
  bool Contains(const NSStatusItemMBS& item) const;
  void Add(Ref<NSStatusItemMBS> item);
  void Remove(const NSStatusItemMBS& item);

  void Choose(const Ref<NSMenuItemMBS>& item);
  void MoveSlider(const Ref<NSSliderMBS>& slider, int64_t value);

  void SetObserver(StatusBarObserver* observer) { observer_ = observer; }
  void NotifyTitle(const NSStatusItemMBS& item);

  // Empties the bar (a new run in the same process).
  void Reset();

 private:
  std::vector<Ref<NSStatusItemMBS>> items_;
  StatusBarObserver* observer_ = nullptr;
};
