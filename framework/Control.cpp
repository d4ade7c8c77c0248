/*
 * A control holds only a weak pointer to its window. Window() locks it and gives Nil once the
 * window has been destroyed.
 */
#include "framework/Control.h"

#include "framework/Window.h"

Ref<class Window> Control::Window() const { return Ref<class Window>(window_.lock()); }

void Control::AttachTo(const Ref<class Window>& window) { window_ = window.Shared(); }
