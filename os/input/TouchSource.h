#pragma once
// The source of touches for the GL view: SDL mouse and finger events of the window, and touches
// injected by tests. Touches arrive in batches, one phase per batch, in enumeration order; each
// touch has a small integer id that stays the same from began to ended and is not reused while
// the finger is down. Positions are in window points. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "os/input/TouchPhase.h"

union SDL_Event;

namespace os::input {

struct TouchPoint {
  int id = 0;
  float x = 0;  // window points
  float y = 0;  // window points, growing downwards
  int tapCount = 1;
  double timestamp = 0;  // seconds on the process clock
};

using TouchReceiver = std::function<void(TouchPhase, const std::vector<TouchPoint>&)>;

class TouchSource {
 public:
  static TouchSource& shared();

  // The one receiver of touch batches (the GL view, or a view tree that hit-tests in front of
  // it). Returns the previous receiver. Without a receiver touches are dropped.
  TouchReceiver setReceiver(TouchReceiver receiver);
  bool hasReceiver() const { return static_cast<bool>(receiver_); }

  // Test injection, delivered at once. Missing timestamps (0) are filled from the clock.
  void inject(TouchPhase phase, std::vector<TouchPoint> touches);
  void touch(int id, TouchPhase phase, float x, float y);
  // A began and an ended batch for one new finger at (x, y); returns the id it used.
  int tap(float x, float y, int tapCount = 1);

  // A free id (lowest not down, from 1); marked down until its ended or cancelled batch passes.
  int allocateId();
  bool isDown(int id) const { return down_.count(id) != 0; }
  size_t downCount() const { return down_.size(); }

  // Windowed mode: the window's size in points, for the normalised finger positions, and on the
  // screen in its own pixels, for the mouse's positions (a window that shows the device's pixels
  // one to one is twice its points at scale 2).
  void setWindowSize(float width, float height, float screenWidth, float screenHeight);
  // Converts one SDL mouse or finger event of the window into a touch; true when it was one.
  // Mouse events that SDL synthesises from fingers are dropped, so a finger is not seen twice.
  bool handleSDLEvent(const SDL_Event& event);

  // Drops the receiver and every touch that is down (tests start clean).
  void reset();

 private:
  TouchSource() = default;
  void deliver(TouchPhase phase, std::vector<TouchPoint>& touches);

  TouchReceiver receiver_;
  std::map<int, bool> down_;
  float windowW_ = 320;
  float windowH_ = 480;
  float mouseScaleX_ = 1;                    // points per window pixel
  float mouseScaleY_ = 1;
  int mouseId_ = 0;                          // id of the pressed mouse button's touch, 0 when up
  std::map<std::int64_t, int> fingerIds_;    // SDL finger id -> touch id
};

}  // namespace os::input
