#pragma once

#include "toolkit/NSTextMBS.h"

// A text view with a frame.
class NSTextViewMBS : public NSTextMBS {
 public:
  using NSTextMBS::NSTextMBS;
  std::string ClassName() const override { return "NSTextViewMBS"; }
};
