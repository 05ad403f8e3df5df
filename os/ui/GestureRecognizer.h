#pragma once
// Gesture recognisers see the touches of their view (and its subviews) before the views do. A
// disabled recogniser, or one whose delegate refuses a touch, never sees it. When a recogniser
// recognises its gesture its actions run, and the view's touches end as cancelled instead of
// ended (unless it lets them through). Delegates are weak. Main thread only.
#include <functional>
#include <vector>

#include "os/ui/Geometry.h"
#include "os/ui/Responder.h"
#include "os/ui/WeakPointer.h"

namespace os::ui {

class GestureRecognizer;
class View;

class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
};

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

class GestureRecognizer : public Object {
 public:
  using Action = std::function<void(GestureRecognizer&)>;

  // The action runs each time the gesture is recognised.
  void addAction(Action action) { actions_.push_back(std::move(action)); }
  // An action on a target: it runs only while the target lives.
  void addTarget(Object* target, Action action);

  View* view() const { return view_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on);
  GestureRecognizerDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(GestureRecognizerDelegate* delegate) { delegate_ = delegate; }
  GestureState state() const { return state_; }
  bool cancelsTouchesInView() const { return cancelsTouches_; }
  void setCancelsTouchesInView(bool on) { cancelsTouches_ = on; }
  // Where the gesture happened, in `view`'s coordinates (the window's when null).
  Point locationInView(const View* view) const;

  // ---- driven by the application's touch routing ----
  // True when the recogniser takes the touch (enabled, and the delegate agrees).
  bool shouldReceive(const Touch& touch);
  virtual void touchesBegan(const Touches& touches);
  virtual void touchesMoved(const Touches& touches);
  virtual void touchesEnded(const Touches& touches);
  virtual void touchesCancelled(const Touches& touches);
  // Back to possible once its touches are all gone.
  void reset();
  bool recognized() const { return state_ == GestureState::Ended; }

 protected:
  ~GestureRecognizer() override;
  // Marks the gesture recognised (asking the delegate first) and runs the actions.
  void recognize();
  void fail() { state_ = GestureState::Failed; }
  Point location_;  // window points
  View* viewForLocation_ = nullptr;

 private:
  friend class View;
  View* view_ = nullptr;
  bool enabled_ = true;
  bool cancelsTouches_ = true;
  GestureState state_ = GestureState::Possible;
  WeakPointer<GestureRecognizerDelegate> delegate_;
  struct Target {
    Weak<Object> target;
    bool hasTarget = false;
    Action action;
  };
  std::vector<Target> targets_;
  std::vector<Action> actions_;
};

// Recognises taps: the required number of taps with one finger each, where the finger lifts
// within 10 points of where it went down.
class TapGestureRecognizer final : public GestureRecognizer {
 public:
  static Ref<TapGestureRecognizer> make(Action action = nullptr) {
    Ref<TapGestureRecognizer> g = os::make<TapGestureRecognizer>();
    if (action) g->addAction(std::move(action));
    return g;
  }
  int numberOfTapsRequired() const { return taps_; }
  void setNumberOfTapsRequired(int n) { taps_ = n < 1 ? 1 : n; }

  void touchesBegan(const Touches& touches) override;
  void touchesMoved(const Touches& touches) override;
  void touchesEnded(const Touches& touches) override;

 private:
  int taps_ = 1;
  Point start_;
};

}  // namespace os::ui
