#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Ref.h"

class Window;

// The open windows of the run. The list owns them: a window lives from the
// end of its construction until the list lets it go.
class WindowList {
 public:
  static WindowList& Shared();

  void Add(Ref<Window> window);
  // The first open window whose class has that name, or Nil.
  Ref<Window> FindByClass(const std::string& className) const;
  int64_t Count() const { return static_cast<int64_t>(windows_.size()); }
  // Lets every window go (the end of a run).
  void Clear();

 private:
  std::vector<Ref<Window>> windows_;
};
