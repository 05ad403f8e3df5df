/*
 * Turns SDL mouse and finger events, and injected touches, into batches that pass through
 * deliver(), which fills in times, tracks the ids that are down and calls the receiver. An SDL
 * press is scaled to window points and given an id, which mouseId_ or fingerIds_ remembers until
 * the release. Those ids come from the same pool as tap()'s, so a tap made while the mouse is held
 * gets a different one.
 */
#include "os/input/TouchSource.h"

#include <SDL2/SDL.h>

#include "os/foundation/Clock.h"

namespace os::input {

TouchSource& TouchSource::shared() {
  static TouchSource* source = new TouchSource();
  return *source;
}

TouchReceiver TouchSource::setReceiver(TouchReceiver receiver) {
  TouchReceiver previous = std::move(receiver_);
  receiver_ = std::move(receiver);
  return previous;
}

int TouchSource::allocateId() {
  // With 1 and 3 down this gives 2. The id is marked at once, so a second call before the began
  // batch is delivered gets another.
  int id = 1;
  while (down_.count(id)) ++id;
  down_[id] = true;
  return id;
}

void TouchSource::deliver(TouchPhase phase, std::vector<TouchPoint>& touches) {
  double now = os::clock().now();
  for (auto& t : touches) {
    if (t.timestamp == 0) t.timestamp = now;
    if (phase == TouchPhase::Began) down_[t.id] = true;
  }
  // Copy the receiver: it may replace itself while it runs.
  TouchReceiver receiver = receiver_;
  if (receiver && !touches.empty()) receiver(phase, touches);
  // Ids are released only after the receiver returns: it still sees them as down, and an
  // allocateId() made inside it cannot hand out an ending finger's id.
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
    for (const auto& t : touches) down_.erase(t.id);
  }
}

void TouchSource::inject(TouchPhase phase, std::vector<TouchPoint> touches) { deliver(phase, touches); }

void TouchSource::touch(int id, TouchPhase phase, float x, float y) {
  std::vector<TouchPoint> batch(1);
  batch[0].id = id;
  batch[0].x = x;
  batch[0].y = y;
  deliver(phase, batch);
}

int TouchSource::tap(float x, float y, int tapCount) {
  int id = allocateId();
  std::vector<TouchPoint> batch(1);
  batch[0].id = id;
  batch[0].x = x;
  batch[0].y = y;
  batch[0].tapCount = tapCount;
  // Copied while the timestamp is still 0, so the ended touch gets its own time when it is
  // delivered.
  std::vector<TouchPoint> end = batch;
  deliver(TouchPhase::Began, batch);
  deliver(TouchPhase::Ended, end);
  return id;
}

void TouchSource::setWindowSize(float width, float height, float screenWidth, float screenHeight) {
  windowW_ = width;
  windowH_ = height;
  // A width of 320 points shown 640 pixels wide gives 0.5, so a mouse x of 200 becomes 100. A zero
  // or negative screen size falls back to 1.
  mouseScaleX_ = screenWidth > 0 ? width / screenWidth : 1;
  mouseScaleY_ = screenHeight > 0 ? height / screenHeight : 1;
}

bool TouchSource::handleSDLEvent(const SDL_Event& event) {
  std::vector<TouchPoint> batch(1);
  TouchPoint& t = batch[0];
  t.timestamp = os::clock().now();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const auto& b = event.button;
      if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return false;
      t.x = static_cast<float>(b.x) * mouseScaleX_;
      t.y = static_cast<float>(b.y) * mouseScaleY_;
      t.tapCount = b.clicks;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        // A press while a mouse touch is already down is consumed without starting another.
        if (mouseId_) return true;
        mouseId_ = t.id = allocateId();
        deliver(TouchPhase::Began, batch);
      } else {
        if (!mouseId_) return true;
        t.id = mouseId_;
        mouseId_ = 0;
        deliver(TouchPhase::Ended, batch);
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      const auto& m = event.motion;
      if (m.which == SDL_TOUCH_MOUSEID || !mouseId_) return false;
      t.id = mouseId_;
      t.x = static_cast<float>(m.x) * mouseScaleX_;
      t.y = static_cast<float>(m.y) * mouseScaleY_;
      deliver(TouchPhase::Moved, batch);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const auto& f = event.tfinger;
      t.x = f.x * windowW_;
      t.y = f.y * windowH_;
      auto known = fingerIds_.find(f.fingerId);
      if (event.type == SDL_FINGERDOWN) {
        if (known != fingerIds_.end()) return true;
        t.id = allocateId();
        fingerIds_[f.fingerId] = t.id;
        deliver(TouchPhase::Began, batch);
      } else if (known == fingerIds_.end()) {
        return true;
      } else if (event.type == SDL_FINGERMOTION) {
        t.id = known->second;
        deliver(TouchPhase::Moved, batch);
      } else {
        t.id = known->second;
        // The id is read first because erasing invalidates the iterator. Erasing before delivery
        // means a receiver that calls reset() cannot leave a stale iterator in use here.
        fingerIds_.erase(known);
        deliver(TouchPhase::Ended, batch);
      }
      return true;
    }
    default:
      return false;
  }
}

// Sends no cancelled batch for touches that were down; the window size and mouse scale are kept.
void TouchSource::reset() {
  receiver_ = nullptr;
  down_.clear();
  mouseId_ = 0;
  fingerIds_.clear();
}

}  // namespace os::input
