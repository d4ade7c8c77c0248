/*
 * One process-wide bar lists status items by identity; adding or removing tells the observer, if
 * one is set, and choosing a menu line or moving a slider is handed on as an event of the loop.
 */
#include "toolkit/StatusBar.h"

#include <algorithm>

#include "framework/Runtime.h"

StatusBar& StatusBar::Shared() {
  static StatusBar bar;
  return bar;
}

// Compares addresses, so two items with equal titles are still distinct.
bool StatusBar::Contains(const NSStatusItemMBS& item) const {
  return std::any_of(items_.begin(), items_.end(), [&item](const Ref<NSStatusItemMBS>& candidate) {
    return candidate.get() == &item;
  });
}

void StatusBar::Add(Ref<NSStatusItemMBS> item) {
  // Adding an item that is already present does nothing and notifies nobody.
  if (Contains(*item)) return;
  items_.push_back(std::move(item));
  if (observer_ != nullptr) observer_->ItemsChanged();
}

void StatusBar::Remove(const NSStatusItemMBS& item) {
  std::erase_if(
      items_, [&item](const Ref<NSStatusItemMBS>& candidate) { return candidate.get() == &item; });
  // The observer is told even when the item was not in the bar.
  if (observer_ != nullptr) observer_->ItemsChanged();
}

void StatusBar::Choose(const Ref<NSMenuItemMBS>& item) {
  // A null item or a separator raises nothing.
  if (!item || !item->IsChoosable()) return;
  Ref<NSMenuItemMBS> chosen = item;
  RuntimeEventLoop().Deliver([chosen] { chosen->RaiseAction(); });
}

void StatusBar::MoveSlider(const Ref<NSSliderMBS>& slider, int64_t value) {
  if (slider) slider->MoveByUser(value);
}

void StatusBar::NotifyTitle(const NSStatusItemMBS& item) {
  if (observer_ != nullptr && Contains(item)) observer_->TitleChanged(item);
}

// The observer stays set and is not told; only the items are dropped.
void StatusBar::Reset() { items_.clear(); }
