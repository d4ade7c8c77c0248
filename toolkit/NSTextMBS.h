/*
 * Text view state held as plain public fields: the text, whether it is editable (true by default)
 * and a background colour.
 */
#pragma once

#include <string>

#include "framework/Ref.h"
#include "toolkit/NSColorMBS.h"
#include "toolkit/NSViewMBS.h"

// A view that shows text.
class NSTextMBS : public NSViewMBS {
 public:
  using NSViewMBS::NSViewMBS;

  std::string text;
  bool isEditable = true;
  Ref<NSColorMBS> backgroundColor;

  std::string ClassName() const override { return "NSTextMBS"; }
};
