/*
 * Keeps a stack of controllers and shows the last one's view inside its own, beneath a bar. Push,
 * pop and replacement first edit the stack and then call transition, which swaps the views and
 * sends the appearance calls; controllers that left are detached from their parent only
 * afterwards. The stack can change before the view is loaded, in which case loadView picks up the
 * current top controller and bar state. Layout of the container view comes back here to size the
 * bar and content.
 */
#include "os/ui/NavigationController.h"

#include <algorithm>

#include "os/ui/Screen.h"

namespace os::ui {

namespace {

// The container view: it places the bar and the top controller's view when resized.
class NavigationView final : public View {
 public:
  NavigationView(const Rect& frame, NavigationController* owner) : View(frame), owner_(owner) {}
  void layoutSubviews() override {
    if (owner_) owner_->viewWillLayoutSubviews();
  }
  // Not owning: the controller clears it in its destructor, because the view may outlive the
  // controller.
  NavigationController* owner_;
};

}  // namespace

NavigationController::NavigationController(const Ref<ViewController>& root) {
  if (root) {
    stack_.push_back(root);
    addChildViewController(root);
  }
}

NavigationController::~NavigationController() {
  if (auto* v = dynamic_cast<NavigationView*>(viewIfLoaded())) v->owner_ = nullptr;
}

void NavigationController::loadView() {
  // The container is installed before the top controller's view is asked for, because contentFrame
  // reads its bounds through view().
  Ref<View> v = os::make<NavigationView>(Screen::main().bounds, this);
  setView(v);
  bar_ = View::make(Rect(0, 0, v->bounds().size.width, kBarHeight));
  bar_->setAutoresizingMask(kFlexibleWidth);
  bar_->setHidden(barHidden_);
  v->addSubview(bar_);
  if (ViewController* top = topViewController()) {
    View* content = top->view();
    content->setFrame(contentFrame());
    // Index 0 puts the content behind the bar.
    v->insertSubview(Ref<View>(content), 0);
  }
}

void NavigationController::viewWillLayoutSubviews() {
  if (!isViewLoaded()) return;
  if (bar_) bar_->setFrame(Rect(0, 0, view()->bounds().size.width, kBarHeight));
  // Checks that the top view is loaded, so that a layout pass does not itself load it.
  if (ViewController* top = topViewController(); top && top->isViewLoaded()) top->view()->setFrame(contentFrame());
}

Rect NavigationController::contentFrame() {
  Rect b = view()->bounds();
  if (barHidden_) return b;
  // A 320 x 480 view with the bar shown leaves the content 320 x 436 at y 44.
  return Rect(b.origin.x, b.origin.y + kBarHeight, b.size.width, b.size.height - kBarHeight);
}

View* NavigationController::navigationBar() {
  // Called for its side effect: it loads the view, and loadView creates the bar.
  view();
  return bar_.get();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
  // Remembered even without a bar, since loadView applies it when it makes one.
  barHidden_ = hidden;
  if (bar_) bar_->setHidden(hidden);
  if (isViewLoaded()) viewWillLayoutSubviews();
}

ViewController* NavigationController::visibleViewController() const {
  ViewController* top = topViewController();
  if (top && top->presentedViewController()) return top->presentedViewController();
  return top;
}

void NavigationController::transition(ViewController* from, ViewController* to, bool animated) {
  // Read once, so that each begin call is matched by its end call even if visibility changes in
  // between.
  bool visible = isVisible();
  // Holds both controllers for the whole switch, as the appearance calls and the callback may run
  // code that drops other references.
  Ref<ViewController> keepFrom(from), keepTo(to);
  if (visible && from) from->beginAppearance(false, animated);
  if (visible && to) to->beginAppearance(true, animated);
  if (isViewLoaded()) {
    // The old view is taken out only if it still sits in this container; code elsewhere may have
    // moved it.
    if (from && from != to && from->isViewLoaded() && from->view()->superview() == view())
      from->view()->removeFromSuperview();
    if (to) {
      View* content = to->view();
      content->setFrame(contentFrame());
      // Under the bar.
      view()->insertSubview(Ref<View>(content), 0);
    }
  }
  if (visible && from) from->endAppearance(animated);
  if (visible && to) to->endAppearance(animated);
  // Told whether or not the container is visible, but not when the stack has become empty.
  if (to && didShowViewController) didShowViewController(*this, *to, animated);
}

void NavigationController::pushViewController(const Ref<ViewController>& controller, bool animated) {
  // Null or a controller already in the stack is ignored, so each appears there once.
  if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
  ViewController* from = topViewController();
  stack_.push_back(controller);
  addChildViewController(controller);
  transition(from, controller.get(), animated);
}

Ref<ViewController> NavigationController::popViewController(bool animated) {
  if (stack_.size() < 2) return nullptr;
  Ref<ViewController> gone = stack_.back();
  // Popped before the transition so that topViewController() is already the one to uncover. The
  // parent link is cut after it, so the leaving controller gets its disappear calls while still a
  // child.
  stack_.pop_back();
  transition(gone.get(), topViewController(), animated);
  gone->removeFromParentViewController();
  return gone;
}

std::vector<Ref<ViewController>> NavigationController::popToViewController(const ViewController* controller,
                                                                             bool animated) {
  auto it = std::find_if(stack_.begin(), stack_.end(), [&](const Ref<ViewController>& c) { return c.get() == controller; });
  // An unknown controller, or one already on top, leaves the stack alone.
  if (it == stack_.end() || it + 1 == stack_.end()) return {};
  // Copied before the erase, which would drop them. With A, B, C, D and a pop to B, C and D are
  // returned and the transition runs from D to B; C was covered, so it gets no appearance calls.
  std::vector<Ref<ViewController>> gone(it + 1, stack_.end());
  stack_.erase(it + 1, stack_.end());
  transition(gone.back().get(), topViewController(), animated);
  for (const Ref<ViewController>& c : gone) c->removeFromParentViewController();
  return gone;
}

std::vector<Ref<ViewController>> NavigationController::popToRootViewController(bool animated) {
  if (stack_.empty()) return {};
  return popToViewController(stack_.front().get(), animated);
}

void NavigationController::setViewControllers(std::vector<Ref<ViewController>> controllers, bool animated) {
  // Held by reference because the stack is about to be emptied.
  Ref<ViewController> from(topViewController());
  std::vector<Ref<ViewController>> old = std::move(stack_);
  stack_.clear();
  for (const Ref<ViewController>& c : controllers) {
    // Nulls and repeats are skipped; the first occurrence keeps its place.
    if (!c || std::find(stack_.begin(), stack_.end(), c) != stack_.end()) continue;
    stack_.push_back(c);
    addChildViewController(c);
  }
  ViewController* to = topViewController();
  // With the same controller on top before and after, only the ones below change and no appearance
  // calls are sent.
  if (from.get() != to) transition(from.get(), to, animated);
  // Detaches just those that are not in the new stack, after the transition as in a pop.
  for (const Ref<ViewController>& c : old) {
    if (std::find(stack_.begin(), stack_.end(), c) == stack_.end()) c->removeFromParentViewController();
  }
}

}  // namespace os::ui
