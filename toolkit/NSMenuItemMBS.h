#pragma once

#include <string>

#include "framework/Object.h"
#include "framework/Ref.h"

class NSViewMBS;

// A line of a menu: a titled item, a separator, or an item that shows a view
// in place of its title. Choosing it raises its Action event. What makes or
// changes a line belongs to the main thread (ThreadAccessingUIException
// elsewhere).
class NSMenuItemMBS : public Object {
 public:
  NSMenuItemMBS() = default;
  NSMenuItemMBS(const std::string& title, const std::string& keyEquivalent) {
    Constructor(title, keyEquivalent);
  }
  void Constructor(const std::string& title, const std::string& keyEquivalent);

  // Makes the item a plain item with that title.
  void CreateMenuItem(const std::string& title, const std::string& keyEquivalent);
  // Makes the item a separator.
  void CreateSeparator();
  bool isSeparatorItem() const { return separator_; }

  const std::string& Title() const { return title_; }
  virtual void Title(const std::string& title);
  const std::string& keyEquivalent() const { return keyEquivalent_; }

  const Ref<NSViewMBS>& view() const { return view_; }
  void view(Ref<NSViewMBS> view);

  // Whether the user can choose it: separators cannot be chosen.
  bool IsChoosable() const { return !separator_; }

  virtual void Event_Action() {}
  // Raises Action when the object's class implements it.
  void RaiseAction();

  std::string ClassName() const override { return "NSMenuItemMBS"; }

 private:
  std::string title_;
  std::string keyEquivalent_;
  bool separator_ = false;
  Ref<NSViewMBS> view_;
};
