#pragma once

#include <string>

#include "framework/Object.h"
#include "framework/Ref.h"
#include "toolkit/NSMenuMBS.h"

// An item of the status bar: a title, a highlight mode and a drop-down menu.
// A new object is not in the status bar until CreateMenu puts it there. What
// places, changes or removes it belongs to the main thread
// (ThreadAccessingUIException elsewhere).
class NSStatusItemMBS : public Object {
 public:
  // Puts the item into the status bar; true when it is there.
  bool CreateMenu();
  // Takes the item out of the status bar.
  void Close();

  const std::string& Title() const { return title_; }
  virtual void Title(const std::string& title);

  bool HighlightMode() const { return highlightMode_; }
  void HighlightMode(bool highlight);

  const Ref<NSMenuMBS>& menu() const { return menu_; }
  void menu(Ref<NSMenuMBS> menu);

  std::string ClassName() const override { return "NSStatusItemMBS"; }

 private:
  std::string title_;
  bool highlightMode_ = false;
  Ref<NSMenuMBS> menu_;
};
