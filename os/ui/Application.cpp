/*
 * Ties the process to its delegate, windows and touches as one shared object. Life cycle events
 * and messages from outside are passed to the delegate, the life cycle ones also as notifications.
 * A change of orientation turns the root controllers' views that allow it and records the
 * orientation on the controllers they hold. A finger is tied to the view it first hits, and its
 * later phases go to that same view, after the gesture recognisers found on the way up from it.
 * Windows are kept as plain pointers, so each must be removed before it goes.
 */
#include "os/ui/Application.h"

#include <algorithm>

#include "os/device/Profile.h"
#include "os/foundation/Lifecycle.h"
#include "os/foundation/Log.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/services/LocalNotifications.h"
#include "os/services/UrlOpener.h"
#include "os/foundation/RunLoop.h"
#include "os/input/Keyboard.h"
#include "os/ui/Animation.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Touch.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

namespace os::ui {

Application& Application::shared() {
  // Lives as long as the process: windows and views may outlive any static order.
  static Application* app = [] {
    auto* a = new Application();
    // The extra reference is never given back, so handing the object out in a Ref and dropping it
    // cannot destroy it.
    a->retain();
    // The keyboard rises from the interface's bottom edge, wherever the status bar has turned it.
    input::Keyboard::setOrientationSource([] { return Application::shared().statusBarOrientation(); });
    return a;
  }();
  return *app;
}

Application::~Application() = default;

// ---- launch and life cycle ----

bool Application::launch(ApplicationDelegate* delegate, const Ref<Dictionary>& launchOptions) {
  delegate_ = delegate;
  // Attached before the delegate runs, so events that arrive during its launch work are already
  // routed.
  attachInput();
  bool ok = delegate_ ? delegate_->didFinishLaunching(*this, launchOptions) : true;
  // Posted after the delegate has finished and whatever it answered; without a delegate the launch
  // counts as a success.
  NotificationCenter::defaultCenter().post(kDidFinishLaunchingNotification, this);
  return ok;
}

void Application::attachInput() {
  // The registration is kept in lifecycle_, and reset lets go of it to stop the events.
  lifecycle_ = addLifecycleListener([this](LifecycleEvent event) {
    switch (event) {
      case LifecycleEvent::WillResignActive: fireLifecycle(LifecycleKind::WillResignActive); break;
      case LifecycleEvent::DidBecomeActive: fireLifecycle(LifecycleKind::DidBecomeActive); break;
      case LifecycleEvent::DidEnterBackground: fireLifecycle(LifecycleKind::DidEnterBackground); break;
      case LifecycleEvent::WillEnterForeground: fireLifecycle(LifecycleKind::WillEnterForeground); break;
    }
  });
  routeTouches();
}

void Application::routeTouches() {
  // Also called by addWindow when no receiver is set, so touches arrive even if launch has not
  // been called.
  input::TouchSource::shared().setReceiver(
      [this](input::TouchPhase phase, const std::vector<input::TouchPoint>& points) { sendTouches(phase, points); });
}

// The delegate hears of a change before the notification's observers do, and the notification goes
// out without a delegate too.
void Application::fireLifecycle(LifecycleKind kind) {
  const char* name = nullptr;
  ApplicationDelegate* d = delegate_;
  switch (kind) {
    case LifecycleKind::WillResignActive:
      if (d) d->willResignActive(*this);
      name = kWillResignActiveNotification;
      break;
    case LifecycleKind::DidBecomeActive:
      if (d) d->didBecomeActive(*this);
      name = kDidBecomeActiveNotification;
      break;
    case LifecycleKind::DidEnterBackground:
      if (d) d->didEnterBackground(*this);
      name = kDidEnterBackgroundNotification;
      break;
    case LifecycleKind::WillEnterForeground:
      if (d) d->willEnterForeground(*this);
      name = kWillEnterForegroundNotification;
      break;
    case LifecycleKind::WillTerminate:
      if (d) d->willTerminate(*this);
      name = kWillTerminateNotification;
      break;
    case LifecycleKind::MemoryWarning:
      if (d) d->didReceiveMemoryWarning(*this);
      name = kDidReceiveMemoryWarningNotification;
      break;
  }
  NotificationCenter::defaultCenter().post(name, this);
}

bool Application::deliverOpenURL(const std::string& url, const std::string& sourceApplication,
                                 const Ref<Object>& annotation) {
  // With no delegate the URL counts as not handled.
  return delegate_ ? delegate_->openURL(*this, url, sourceApplication, annotation) : false;
}

void Application::deliverDeviceToken(const std::string& token) {
  if (delegate_) delegate_->didRegisterForRemoteNotifications(*this, token);
}

void Application::failRemoteRegistration(const Ref<Error>& error) {
  if (delegate_) delegate_->didFailToRegisterForRemoteNotifications(*this, error);
}

// A plain delivery returns -1, as does a missing delegate; a fetch returns the number that the
// delegate hands to its callback during the call.
int Application::deliverRemoteNotification(const Ref<Dictionary>& userInfo, bool fetch) {
  if (!delegate_) return -1;
  if (!fetch) {
    delegate_->didReceiveRemoteNotification(*this, userInfo);
    return -1;
  }
  int result = -1;
  delegate_->didReceiveRemoteNotification(*this, userInfo, [&result](int r) { result = r; });
  return result;
}

// ---- state ----

int Application::statusBarOrientation() const {
  // 0 means that none has been set, and the device's own orientation stands in.
  return orientation_ != 0 ? orientation_ : device::current().orientation;
}

namespace {

bool allows(ViewController* controller, int orientation) {
  // The mask has one bit per orientation, so orientation 3 needs the bit of value 8. A null
  // controller allows nothing, which keeps a window without a root controller unturned.
  return controller && controller->shouldAutorotate() && (controller->supportedInterfaceOrientations() & (1 << orientation));
}

// A root controller's view turned for `orientation` in its window: rotated about the window's
// centre, its bounds the window's with the sides exchanged in landscape (autoresizing and layout
// follow from the new size). The GL view keeps the screen's axes: the game's frame is drawn in
// them and cannot be turned under the tree.
void turnRootView(Window* window, int orientation, double duration) {
  ViewController* root = window->rootViewController();
  // A view not loaded yet is left alone, not loaded just to be turned.
  if (!allows(root, orientation) || !root->isViewLoaded()) return;
  View* view = root->viewIfLoaded();
  if (view->isKind(ViewKind::GLView)) return;
  constexpr double kQuarter = 1.5707963267948966;
  double angle = orientation == kOrientationPortraitUpsideDown ? 2 * kQuarter
                 : orientation == kOrientationLandscapeRight   ? kQuarter
                 : orientation == kOrientationLandscapeLeft    ? 3 * kQuarter
                                                               : 0;
  Size size = window->bounds().size;
  bool landscape = orientation == kOrientationLandscapeRight || orientation == kOrientationLandscapeLeft;
  // In a window of 320 by 480 a landscape view gets bounds of 480 by 320; a quarter turn about the
  // centre (160, 240) makes it cover the window exactly.
  Rect bounds(0, 0, landscape ? size.height : size.width, landscape ? size.width : size.height);
  // Bounds and centre are set instead of the frame, because a frame does not describe a rotated
  // view.
  auto turn = [view, angle, bounds, size] {
    view->setTransform(Transform::rotation(angle));
    view->setBounds(bounds);
    view->setCenter(Point{size.width / 2, size.height / 2});
  };
  // animate runs `turn` before it returns, so the plain view pointer is not used after this call.
  if (duration > 0)
    animate(duration, turn);
  else
    turn();
}

// The controllers that turn with a root controller: itself, its children and what it presents.
void collectRotating(ViewController* controller, std::vector<Ref<ViewController>>& out) {
  // Ends the recursion where nothing is presented.
  if (!controller) return;
  // Stored as references, so the collected controllers stay alive while callbacks run and until a
  // delayed did-rotate.
  out.emplace_back(controller);
  for (const Ref<ViewController>& child : controller->childViewControllers()) collectRotating(child.get(), out);
  collectRotating(controller->presentedViewController(), out);
}

}  // namespace

void Application::setStatusBarOrientation(int orientation, bool animated) {
  turnStatusBar(orientation, animated ? kInterfaceRotationDuration : 0);
}

void Application::turnStatusBar(int orientation, double duration) {
  // Clears the set orientation without notifications and without turning a view;
  // statusBarOrientation then follows the device again.
  if (orientation == 0) {
    orientation_ = 0;
    return;
  }
  if (orientation < kOrientationPortrait || orientation > kOrientationLandscapeLeft) return;
  auto& center = NotificationCenter::defaultCenter();
  // This notification carries the new orientation, the one at the end the old.
  center.post(kWillChangeStatusBarOrientationNotification, this,
              nlohmann::ordered_json{{kStatusBarOrientationUserInfoKey, orientation}});
  // Must be read before orientation_ is overwritten, as the closing notification and the
  // controllers that stay need it.
  int old = statusBarOrientation();
  orientation_ = orientation;
  // A copy, so that a window added or removed during the turn does not upset the loop.
  std::vector<Window*> windows = windows_;
  for (Window* w : windows) {
    // The root controllers that allow the orientation turn with what they hold; the others stay.
    const bool turns = allows(w->rootViewController(), orientation);
    std::vector<Ref<ViewController>> held;
    collectRotating(w->rootViewController(), held);
    for (const Ref<ViewController>& c : held) {
      if (turns)
        c->orientation_ = orientation;
      else if (c->orientation_ == 0)
        c->orientation_ = old;
    }
    turnRootView(w, orientation, duration);
  }
  center.post(kDidChangeStatusBarOrientationNotification, this,
              nlohmann::ordered_json{{kStatusBarOrientationUserInfoKey, old}});
}

bool Application::rotateInterface(int orientation, double duration) {
  // Posted for any report of the device, even if the interface then stays as it is or the value is
  // out of range.
  NotificationCenter::defaultCenter().post(kDeviceOrientationDidChangeNotification, this);
  if (orientation < kOrientationPortrait || orientation > kOrientationLandscapeLeft) return false;
  // The key window decides whether the interface turns, or the first window when there is no key
  // window.
  Window* main = key_ ? key_ : (windows_.empty() ? nullptr : windows_.front());
  if (!main || !allows(main->rootViewController(), orientation)) return false;
  int old = statusBarOrientation();
  // Already turned that way: no rotation calls are made and the answer is false.
  if (old == orientation) return false;
  std::vector<Ref<ViewController>> rotating;
  // Once the main window agrees, the controllers of every window that allows the orientation are
  // told, not just the main one's.
  for (Window* w : windows_)
    if (allows(w->rootViewController(), orientation)) collectRotating(w->rootViewController(), rotating);
  // Told before any view turns, so the controllers can still see the old layout.
  for (const Ref<ViewController>& c : rotating) c->willRotateToInterfaceOrientation(orientation, duration);
  turnStatusBar(orientation, duration);
  // did-rotate when the turn has ended (at once without a duration).
  auto didRotate = [rotating, old] {
    for (const Ref<ViewController>& c : rotating) c->didRotateFromInterfaceOrientation(old);
  };
  if (duration > 0)
    RunLoop::main().after(duration, didRotate);
  else
    didRotate();
  return true;
}

long Application::applicationIconBadgeNumber() const {
  // The badge number is kept by the notification service, so reading and setting it here and there
  // cannot drift apart.
  return services::LocalNotifications::shared().applicationBadgeNumber();
}

void Application::setApplicationIconBadgeNumber(long n) {
  services::LocalNotifications::shared().setApplicationBadgeNumber(static_cast<int>(n));
}

bool Application::openURL(const std::string& url) { return services::UrlOpener::shared().openUrl(url); }

std::vector<std::string> Application::openedURLs() const { return services::UrlOpener::shared().opened(); }

// ---- windows ----

void Application::addWindow(Window* window) {
  windows_.push_back(window);
  // A receiver already in place is kept.
  if (!input::TouchSource::shared().hasReceiver()) routeTouches();
}

void Application::removeWindow(Window* window) {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
  // Cleared so that no pointer to a removed window stays behind; no other window becomes key in
  // its place.
  if (key_ == window) key_ = nullptr;
}

void Application::setKeyWindow(Window* window) { key_ = window; }

ViewController* Application::gameViewController() const {
  // The first window added is preferred, and the key window serves only when the list is empty.
  Window* window = windows_.empty() ? key_ : windows_.front();
  if (!window) return nullptr;
  if (!window->subviews().empty()) {
    // A controller's view has the controller as its next responder, so this finds the one whose
    // view lies on top; otherwise the root controller is the answer.
    if (auto* c = dynamic_cast<ViewController*>(window->subviews().back()->nextResponder())) return c;
  }
  return window->rootViewController();
}

// ---- touches ----

View* Application::hitTest(double x, double y, Window** hitWindow) const {
  // Higher levels first; within a level the later window is on top.
  std::vector<Window*> order = windows_;
  // The sort is stable, so windows of one level keep the order they were added in, which the
  // reversal below relies on.
  std::stable_sort(order.begin(), order.end(),
                   [](const Window* a, const Window* b) { return a->windowLevel() > b->windowLevel(); });
  std::vector<Window*> ordered;
  for (auto it = order.begin(); it != order.end();) {
    // Finds the end of a run of equal levels and copies it backwards. A and B at level 0 and C at
    // level 2, added in that order, sort to C, A, B and come out as C, B, A.
    auto end = std::find_if(it, order.end(), [&](const Window* w) { return w->windowLevel() != (*it)->windowLevel(); });
    for (auto r = end; r != it;) ordered.push_back(*--r);
    it = end;
  }
  for (Window* w : ordered) {
    if (w->isHidden()) continue;
    // A window that finds no view at the point lets the touch through to the next one down.
    if (View* v = w->hitTest(w->windowPointFromScreen(Point{x, y}))) {
      if (hitWindow) *hitWindow = w;
      return v;
    }
  }
  if (hitWindow) *hitWindow = nullptr;
  return nullptr;
}

namespace {

// The recognisers that see a touch on `view`: its own and its ancestors', nearest first.
std::vector<Ref<GestureRecognizer>> recognizersFor(View* view) {
  // The order matters to sendTouches, which calls the recognisers in it, so a view's own act
  // before its ancestors'.
  std::vector<Ref<GestureRecognizer>> found;
  for (View* v = view; v; v = v->superview()) {
    for (const Ref<GestureRecognizer>& g : v->gestureRecognizers()) found.push_back(g);
  }
  return found;
}

}  // namespace

void Application::sendTouches(input::TouchPhase phase, const std::vector<input::TouchPoint>& points) {
  using input::TouchPhase;
  // The touches of this batch, grouped by the view that has them, in the batch's order.
  std::vector<std::pair<Ref<View>, Touches>> groups;
  // Touches of one view are delivered in a single call, and the reference held in the group keeps
  // the view alive while handlers run.
  auto group = [&](const Ref<View>& view, const Ref<Touch>& touch) {
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == view; });
    if (it == groups.end()) groups.push_back({view, {touch}});
    else it->second.push_back(touch);
  };
  for (const input::TouchPoint& p : points) {
    Ref<Touch> touch;
    if (phase == TouchPhase::Began) {
      // A finger said to go down again starts afresh.
      touches_.erase(p.id);
      Window* window = nullptr;
      View* hit = hitTest(p.x, p.y, &window);
      // A finger that hits nothing is not recorded, so its later moves and its end are ignored as
      // well.
      if (!hit) continue;
      // An exclusive view tracks alone: nothing else starts while it holds a touch, and it starts
      // nothing while another view holds one.
      bool blocked = false;
      for (const auto& [id, other] : touches_) {
        Ref<View> v = other->view();
        if (!v) continue;
        if (v.get() != hit && (v->isExclusiveTouch() || hit->isExclusiveTouch())) blocked = true;
        // Without multiple touch a view takes one finger at a time. Touches of this same batch
        // count too, since each is recorded before the next is looked at.
        if (v.get() == hit && !hit->isMultipleTouchEnabled()) blocked = true;
      }
      if (blocked) continue;
      touch = os::make<Touch>();
      touch->id_ = p.id;
      // Both points start equal, so a new touch shows no movement.
      touch->location_ = touch->previous_ = window->windowPointFromScreen(Point{p.x, p.y});
      touch->view_ = Weak<View>(hit);
      touch->window_ = Weak<View>(window);
      touches_[p.id] = touch;
      touch->recognizers_ = recognizersFor(hit);
      auto& rs = touch->recognizers_;
      // Each recogniser is asked once, when the finger goes down; one that refuses is off the
      // touch's list for its whole life.
      rs.erase(std::remove_if(rs.begin(), rs.end(), [&](const Ref<GestureRecognizer>& g) { return !g->shouldReceive(*touch); }),
               rs.end());
    } else {
      auto it = touches_.find(p.id);
      // An unknown finger is one that hit nothing, was blocked or was cleared by reset.
      if (it == touches_.end()) continue;
      touch = it->second;
      // The window is held weakly and may have gone since the touch began; the screen point is
      // then used as it is.
      Ref<View> window = touch->window_.lock();
      touch->previous_ = touch->location_;
      touch->location_ = window ? static_cast<Window*>(window.get())->windowPointFromScreen(Point{p.x, p.y})
                                : Point{p.x, p.y};
    }
    touch->phase_ = phase;
    touch->tapCount_ = p.tapCount;
    touch->timestamp_ = p.timestamp;
    Ref<View> view = touch->view();
    // Forgotten before any handler runs, so a finished touch cannot block a new one; the group's
    // reference keeps it for the delivery below.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) touches_.erase(p.id);
    // If the view has gone, the touch is recorded but neither it nor its recognisers are called.
    if (view) group(view, touch);
  }

  for (auto& [view, touches] : groups) {
    // Recognisers first; one that recognises turns the view's end into a cancel.
    bool cancelled = false;
    std::vector<Ref<GestureRecognizer>> seen;
    for (const Ref<Touch>& t : touches) {
      for (const Ref<GestureRecognizer>& g : t->recognizers_) {
        // Two fingers on one view share its recognisers, and each recogniser must be called once
        // per batch.
        if (std::find(seen.begin(), seen.end(), g) == seen.end()) seen.push_back(g);
      }
    }
    for (const Ref<GestureRecognizer>& g : seen) {
      if (!g->isEnabled()) continue;
      switch (phase) {
        case TouchPhase::Began: g->touchesBegan(touches); break;
        case TouchPhase::Moved: g->touchesMoved(touches); break;
        case TouchPhase::Ended: g->touchesEnded(touches); break;
        case TouchPhase::Cancelled: g->touchesCancelled(touches); break;
      }
      // Read before the reset below, which readies the recogniser for the next touch. One
      // recogniser that asks for it is enough to cancel the view's touches.
      if (phase == TouchPhase::Ended && g->recognized() && g->cancelsTouchesInView()) cancelled = true;
      if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) g->reset();
    }
    switch (phase) {
      case TouchPhase::Began: view->touchesBegan(touches); break;
      case TouchPhase::Moved: view->touchesMoved(touches); break;
      case TouchPhase::Ended:
        // The view gets exactly one of the two, so a button under a recognised gesture is told of
        // a cancel and not of a tap.
        if (cancelled) view->touchesCancelled(touches);
        else view->touchesEnded(touches);
        break;
      case TouchPhase::Cancelled: view->touchesCancelled(touches); break;
    }
  }
}

void Application::reset() {
  delegate_ = nullptr;
  key_ = nullptr;
  idleTimerDisabled_ = false;
  statusBarHidden_ = false;
  orientation_ = 0;
  // The touches are dropped without a cancel to their views. The windows and the touch receiver
  // stay, while life cycle events need attachInput again.
  touches_.clear();
  lifecycle_.reset();
}

}  // namespace os::ui
