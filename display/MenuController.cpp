/*
 * Turns keys and mouse events into menu navigation and MenuCommands. One MenuState names the open
 * status item, the selected line and whether a slider is being dragged, and Lines reads that
 * item's menu afresh each time. While closed, Enter, Space or Down opens the rightmost item with
 * lines; while open, keys move the selection, choose a line or step the selected line's slider.
 * ScreenHit resolves presses against the drawn layout. After model changes, FollowModel closes a
 * menu whose item left the bar and moves a stale selection to the first choosable line.
 */
#include "display/MenuController.h"

#include <algorithm>

#include "display/ScreenHit.h"
#include "display/SliderGeometry.h"
#include "toolkit/NSMenuMBS.h"

namespace {

// The first slider in a view and its subviews, depth first.
Ref<NSSliderMBS> FindSlider(const Ref<NSViewMBS>& view) {
  // A nil view ends the search, which also covers lines that have no view.
  if (view.IsNil()) return nullptr;
  // The view is tested before its subviews, so an outer slider wins over nested ones.
  if (Ref<NSSliderMBS> slider = view.As<NSSliderMBS>()) return slider;
  for (const Ref<NSViewMBS>& subview : view->subviews()) {
    if (Ref<NSSliderMBS> slider = FindSlider(subview)) return slider;
  }
  return nullptr;
}

}  // namespace

bool MenuController::HasLines(const Ref<NSStatusItemMBS>& item) {
  // An item without a menu, or with an empty one, has no lines, and neither OnKey nor OnPress
  // opens it.
  return !item.IsNil() && !item->menu().IsNil() && !item->menu()->items().empty();
}

MenuCommand MenuController::OnKey(Key key, const std::vector<Ref<NSStatusItemMBS>>& items) {
  if (state_.IsOpen()) return OnMenuKey(key);
  // While closed, other keys are ignored, and opening never yields a command.
  if (key != Key::Enter && key != Key::Space && key != Key::Down) return {};
  // Searched from the right end; when no item has lines, nothing opens.
  auto rightmost = std::find_if(items.rbegin(), items.rend(), &MenuController::HasLines);
  if (rightmost != items.rend()) Open(*rightmost);
  return {};
}

MenuCommand MenuController::OnMenuKey(Key key) {
  switch (key) {
    case Key::Escape:
      Close();
      return {};
    case Key::Up:
    case Key::Down: {
      // Skips unchoosable lines; when none is left in that direction, the selection stays where it
      // is.
      int next = NextChoosable(state_.selected, key == Key::Down ? 1 : -1);
      if (next != MenuState::kNoLine) state_.selected = next;
      return {};
    }
    case Key::Enter: {
      // The line is taken before Close clears the state; with no selection, Enter only closes.
      Ref<NSMenuItemMBS> line = SelectedLine();
      Close();
      return line.IsNil() ? MenuCommand{} : MenuCommand::Choose(line);
    }
    default:
      // Any other key goes to the selected line's slider, if that line has one.
      return OnSliderKey(key);
  }
}

MenuCommand MenuController::OnSliderKey(Key key) const {
  Ref<NSSliderMBS> slider = SelectedSlider();
  if (slider.IsNil()) return {};
  switch (key) {
    case Key::Left:
      // Left and Right step by kSmallStep, PageUp and PageDown by kLargeStep, and Home and End
      // jump to the ends, each value worked out by SliderGeometry.
      return MoveTo(SliderGeometry::Stepped(*slider, -kSmallStep));
    case Key::Right:
      return MoveTo(SliderGeometry::Stepped(*slider, kSmallStep));
    case Key::PageUp:
      return MoveTo(SliderGeometry::Stepped(*slider, kLargeStep));
    case Key::PageDown:
      return MoveTo(SliderGeometry::Stepped(*slider, -kLargeStep));
    case Key::Home:
      return MoveTo(SliderGeometry::Lowest(*slider));
    case Key::End:
      return MoveTo(SliderGeometry::Highest(*slider));
    default:
      return {};
  }
}

MenuCommand MenuController::OnMouse(const InputEvent& event, const ScreenLayout& layout) {
  switch (event.kind) {
    case InputEvent::Kind::Press:
      return OnPress(event.x, event.y, layout);
    case InputEvent::Kind::Drag:
    case InputEvent::Kind::Release: {
      // Drags and releases count only after a press on a slider has set dragging; a release ends
      // the drag but still sets the value at its x.
      if (!state_.dragging) return {};
      state_.dragging = event.kind == InputEvent::Kind::Drag;
      std::optional<int64_t> value = ScreenHit::SliderValueAt(layout, state_.selected, event.x);
      // No command when x gives no value on the selected line's slider.
      return value ? DragTo(*value) : MenuCommand{};
    }
    default:
      return {};
  }
}

MenuCommand MenuController::OnPress(int x, int y, const ScreenLayout& layout) {
  ScreenHit hit = ScreenHit::At(layout, x, y);
  switch (hit.kind) {
    case ScreenHit::Kind::StatusItem:
      // Pressing the open item again, or an item without lines, closes the menu; any other item
      // opens in its place.
      if (state_.item == hit.item || !HasLines(hit.item)) {
        Close();
      } else {
        Open(hit.item);
      }
      return {};
    case ScreenHit::Kind::MenuFrame:
      // A press on the frame leaves the menu as it is.
      return {};
    case ScreenHit::Kind::Nothing:
      Close();
      return {};
    case ScreenHit::Kind::MenuLine:
      break;
  }
  // Guards against a layout that lists more lines than the menu now has.
  if (!state_.IsOpen() || hit.line >= static_cast<int>(Lines().size())) return {};
  Ref<NSMenuItemMBS> line = Lines()[static_cast<size_t>(hit.line)];
  if (!line->IsChoosable()) return {};
  // A press on a slider selects its line, starts a drag and jumps to the value under the pointer;
  // the menu stays open.
  if (!hit.slider.IsNil()) {
    state_.selected = hit.line;
    state_.dragging = true;
    return MoveTo(hit.value);
  }
  if (!line->view().IsNil()) {
    // A view's line outside its controls: the click only selects it.
    state_.selected = hit.line;
    return {};
  }
  // The line is held before Close, so the command still carries it.
  Close();
  return MenuCommand::Choose(line);
}

// Sends the value even when it equals the current one, unlike DragTo.
MenuCommand MenuController::MoveTo(int64_t value) const {
  Ref<NSSliderMBS> slider = SelectedSlider();
  if (slider.IsNil()) return {};
  return MenuCommand::Move(slider, value);
}

MenuCommand MenuController::DragTo(int64_t value) const {
  Ref<NSSliderMBS> slider = SelectedSlider();
  // Moves that land on the current value yield no command, so a drag raises the action only when
  // the value changes.
  if (slider.IsNil() || slider->intValue() == value) return {};
  return MenuCommand::Move(slider, value);
}

void MenuController::FollowModel(const std::vector<Ref<NSStatusItemMBS>>& items) {
  if (!state_.IsOpen()) return;
  // The open item is compared by identity against the bar's current items.
  bool inBar = std::any_of(items.begin(), items.end(), [this](const Ref<NSStatusItemMBS>& item) {
    return item == state_.item;
  });
  if (!inBar || !HasLines(state_.item)) {
    Close();
    return;
  }
  int count = static_cast<int>(Lines().size());
  // A selection past the end, or on a line no longer choosable, restarts at the first choosable
  // line and ends any drag; a selection below zero is left alone.
  if (state_.selected >= count ||
      (state_.selected >= 0 && !Lines()[static_cast<size_t>(state_.selected)]->IsChoosable())) {
    state_.selected = NextChoosable(MenuState::kNoLine, 1);
    state_.dragging = false;
  }
}

void MenuController::Open(const Ref<NSStatusItemMBS>& item) {
  // Starts from a fresh state, which drops any drag or selection left from another item.
  state_ = MenuState{};
  state_.item = item;
  // May be kNoLine when no line is choosable; the menu still opens.
  state_.selected = NextChoosable(MenuState::kNoLine, 1);
}

void MenuController::Close() { state_ = MenuState{}; }

int MenuController::NextChoosable(int from, int direction) const {
  const auto& lines = Lines();
  int count = static_cast<int>(lines.size());
  // kNoLine starts just outside the list: with 3 lines and direction -1, from becomes 3 and the
  // search begins at index 2; going down it begins at 0.
  if (from == MenuState::kNoLine) from = direction > 0 ? -1 : count;
  for (int index = from + direction; index >= 0 && index < count; index += direction) {
    if (lines[static_cast<size_t>(index)]->IsChoosable()) return index;
  }
  return MenuState::kNoLine;
}

const std::vector<Ref<NSMenuItemMBS>>& MenuController::Lines() const {
  // A static empty vector keeps the returned reference valid when no menu is open.
  static const std::vector<Ref<NSMenuItemMBS>> kNone;
  if (!HasLines(state_.item)) return kNone;
  // Read from the model on every call, so menu changes show up without a copy.
  return state_.item->menu()->items();
}

Ref<NSMenuItemMBS> MenuController::SelectedLine() const {
  const auto& lines = Lines();
  // Any selection outside the current lines gives nil.
  if (state_.selected < 0 || state_.selected >= static_cast<int>(lines.size())) return nullptr;
  return lines[static_cast<size_t>(state_.selected)];
}

Ref<NSSliderMBS> MenuController::SelectedSlider() const {
  Ref<NSMenuItemMBS> line = SelectedLine();
  // Searched in the line's view tree; a line without a view has no slider.
  return line.IsNil() ? nullptr : FindSlider(line->view());
}
