/*
 * Loads a controller's view on demand, keeps the tree of child controllers and the chain of
 * modally presented ones, and runs the appearance calls. The links down (view_, children_,
 * presented_) own their objects while the links back are plain pointers, so both ends are set or
 * cleared together. Appearance runs in two halves: beginAppearance records the direction and
 * endAppearance acts on it. Presenting and dismissing therefore begin on both controllers, change
 * the view tree, then end on both.
 */
#include "os/ui/ViewController.h"

#include <algorithm>

#include "os/ui/Application.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Screen.h"
#include "os/ui/Window.h"

namespace os::ui {

int ViewController::interfaceOrientation() const {
  return orientation_ != 0 ? orientation_ : Application::shared().statusBarOrientation();
}

// The view, children and presented controller may live on through other references, so their
// pointers back are cleared. The view's is left alone when another controller has since taken it.
ViewController::~ViewController() {
  if (view_ && view_->controller_ == this) view_->controller_ = nullptr;
  for (const Ref<ViewController>& child : children_) child->parent_ = nullptr;
  if (presented_) presented_->presenting_ = nullptr;
}

View* ViewController::view() {
  if (!view_) {
    loadView();
    // Covers a loadView override that sets no view. view_ is set before viewDidLoad runs, so
    // calling view() from there does not load again.
    if (!view_) setView(View::make(Screen::main().bounds));
    viewDidLoad();
  }
  return view_.get();
}

void ViewController::setView(const Ref<View>& view) {
  if (view_ == view) return;
  if (view_ && view_->controller_ == this) view_->controller_ = nullptr;
  view_ = view;
  if (view_) view_->controller_ = this;
}

void ViewController::loadView() { setView(View::make(Screen::main().bounds)); }

void ViewController::addChildViewController(const Ref<ViewController>& child) {
  if (!child || child.get() == this || child->parent_ == this) return;
  Ref<ViewController> keep = child;
  child->removeFromParentViewController();
  child->willMoveToParentViewController(this);
  children_.push_back(child);
  child->parent_ = this;
}

void ViewController::removeFromParentViewController() {
  ViewController* parent = parent_;
  if (!parent) return;
  // The parent's list may hold the last reference, and didMoveToParentViewController still runs on
  // this object after the erase.
  Ref<ViewController> keep(this);
  parent_ = nullptr;
  auto& list = parent->children_;
  list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<ViewController>& c) { return c.get() == this; }),
             list.end());
  didMoveToParentViewController(nullptr);
}

NavigationController* ViewController::navigationController() const {
  for (const ViewController* c = this; c; c = c->parent_) {
    // A navigation controller that asks gets the one around it, not itself.
    if (auto* nav = dynamic_cast<NavigationController*>(const_cast<ViewController*>(c)); nav && nav != this) return nav;
  }
  return nullptr;
}

void ViewController::beginAppearance(bool appearing, bool animated) {
  if (appearing) {
    view();
    viewWillAppear(animated);
  } else {
    viewWillDisappear(animated);
  }
  appearing_ = appearing;
  if (ViewController* child = appearanceChild()) child->beginAppearance(appearing, animated);
}

void ViewController::endAppearance(bool animated) {
  if (appearing_) {
    visible_ = true;
    viewDidAppear(animated);
  } else {
    visible_ = false;
    viewDidDisappear(animated);
  }
  if (ViewController* child = appearanceChild()) child->endAppearance(animated);
}

namespace {

// The controller whose view shows on top of `c`'s: what it presents, followed to the end.
ViewController* topPresented(ViewController* c) {
  while (c && c->presentedViewController()) c = c->presentedViewController();
  return c;
}

}  // namespace

void ViewController::presentViewController(const Ref<ViewController>& controller, bool animated,
                                           std::function<void()> completion) {
  // A controller presents one other at a time and has one presenter; a refused call returns
  // without running completion.
  if (!controller || presented_ || controller->presenting_) return;
  Ref<ViewController> keep = controller;
  // The presenter's window, else the key window.
  Window* window = view_ ? view_->window() : nullptr;
  if (!window) window = Application::shared().keyWindow();
  presented_ = controller;
  // Both links are set before view() loads, so viewDidLoad can already see the presenter.
  controller->presenting_ = this;
  View* shown = controller->view();
  if (window) shown->setFrame(window->bounds());
  controller->beginAppearance(true, animated);
  beginAppearance(false, animated);
  if (window) window->addSubview(Ref<View>(shown));
  // The presenter's view stays in the tree but is covered; it is told it disappeared.
  endAppearance(animated);
  controller->endAppearance(animated);
  if (completion) completion();
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
  if (!presented_) {
    if (presenting_) presenting_->dismissViewController(animated, std::move(completion));
    else if (completion) completion();
    return;
  }
  Ref<ViewController> gone = presented_;
  // What the presented one presents goes with it.
  if (gone->presented_) {
    ViewController* top = topPresented(gone.get());
    // Closes the chain from the top down. When A presents B, B presents C and C presents D,
    // dismissing on A starts at D: C dismisses D, B dismisses C, and the loop stops at B, which is
    // dismissed below.
    while (top != gone.get()) {
      ViewController* below = top->presenting_;
      below->dismissViewController(false);
      top = below;
    }
  }
  gone->beginAppearance(false, animated);
  beginAppearance(true, animated);
  if (gone->isViewLoaded()) gone->view_->removeFromSuperview();
  // This drops the owning reference; gone keeps the controller alive for its endAppearance.
  presented_ = nullptr;
  gone->presenting_ = nullptr;
  gone->endAppearance(animated);
  endAppearance(animated);
  if (completion) completion();
}

Responder* ViewController::nextResponder() const {
  if (view_ && view_->superview()) return view_->superview();
  if (parent_) return parent_;
  return presenting_;
}

}  // namespace os::ui
