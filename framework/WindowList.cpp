#include "framework/WindowList.h"

#include <algorithm>
#include <utility>

#include "framework/Window.h"

WindowList& WindowList::Shared() {
  static WindowList list;
  return list;
}

void WindowList::Add(Ref<Window> window) {
  if (std::find(windows_.begin(), windows_.end(), window) != windows_.end()) return;
  windows_.push_back(std::move(window));
}

Ref<Window> WindowList::FindByClass(const std::string& className) const {
  for (const Ref<Window>& window : windows_) {
    if (window->ClassName() == className) return window;
  }
  return nullptr;
}

void WindowList::Clear() {
  // Windows go after the list is empty: a window that asks for the list
  // while it goes finds it consistent.
  std::vector<Ref<Window>> closing = std::move(windows_);
  windows_.clear();
  closing.clear();
}
