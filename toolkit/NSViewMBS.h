/*
 * A view keeps its frame as four doubles and an ordered list of subviews; only subclasses can move
 * or resize it, through SetFrame.
 */
#pragma once

#include <vector>

#include "framework/Ref.h"
#include "toolkit/NSResponderMBS.h"

// A view with a frame (points, left and top from its container) and subviews.
class NSViewMBS : public NSResponderMBS {
 public:
  NSViewMBS() = default;
  NSViewMBS(double left, double top, double width, double height)
      : left_(left), top_(top), width_(width), height_(height) {}

  // Appends without checking for duplicates or whether the view already sits in another container;
  // the list keeps the order of adding.
  void addSubview(Ref<NSViewMBS> view) { subviews_.push_back(std::move(view)); }
  const std::vector<Ref<NSViewMBS>>& subviews() const { return subviews_; }

  double left() const { return left_; }
  double top() const { return top_; }
  double width() const { return width_; }
  double height() const { return height_; }

  std::string ClassName() const override { return "NSViewMBS"; }

 protected:
  // Sets all four frame values at once, as the slider's Constructor does.
  void SetFrame(double left, double top, double width, double height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
  }

 private:
  double left_ = 0;
  double top_ = 0;
  double width_ = 0;
  double height_ = 0;
  std::vector<Ref<NSViewMBS>> subviews_;
};
