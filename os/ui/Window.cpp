/*
 * Registers windows with the application and converts points between the screen and a window. The
 * make functions add each new window to the application's list, and the destructor takes it out.
 * Windows start hidden, and key status is held by the application, not here.
 */
#include "os/ui/Window.h"

#include "os/ui/Application.h"
#include "os/ui/Screen.h"
#include "os/ui/TreeState.h"
#include "os/ui/ViewController.h"

namespace os::ui {

Ref<Window> Window::make() { return make(Screen::main().bounds); }

Ref<Window> Window::make(const Rect& frame) {
  Ref<Window> w = os::make<Window>(frame);
  Application::shared().addWindow(w.get());
  return w;
}

Window::Window(const Rect& frame) : View(frame) { setHidden(true); }

Window::~Window() { Application::shared().removeWindow(this); }

void Window::setWindowLevel(double level) {
  level_ = level;
  markTreeChanged();
}

void Window::makeKeyAndVisible() {
  setHidden(false);
  makeKeyWindow();
}

void Window::makeKeyWindow() { Application::shared().setKeyWindow(this); }

bool Window::isKeyWindow() const { return Application::shared().keyWindow() == this; }

void Window::setRootViewController(const Ref<ViewController>& controller) {
  if (root_ == controller) return;
  // Detaches the old view only if it is loaded and still sits in this window, so one since moved
  // elsewhere stays put.
  if (root_ && root_->isViewLoaded() && root_->view()->superview() == this) root_->view()->removeFromSuperview();
  root_ = controller;
  if (!root_) return;
  View* view = root_->view();
  view->setFrame(bounds());
  addSubview(Ref<View>(view));
}

Point Window::windowPointFromScreen(Point p) const {
  // With centre (160, 240), zero-origin bounds of 320 by 480 and scale 2, screen (180, 240)
  // becomes (20, 0), then (10, 0), then (170, 240).
  Point local = transform().inverted().apply(Point{p.x - center().x, p.y - center().y});
  const Rect& b = bounds();
  return Point{local.x + b.origin.x + b.size.width / 2, local.y + b.origin.y + b.size.height / 2};
}

Point Window::screenPointFromWindow(Point p) const {
  const Rect& b = bounds();
  Point t = transform().apply(Point{p.x - b.origin.x - b.size.width / 2, p.y - b.origin.y - b.size.height / 2});
  return Point{center().x + t.x, center().y + t.y};
}

Responder* Window::nextResponder() const { return &Application::shared(); }

}  // namespace os::ui
