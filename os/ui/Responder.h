#pragma once
// The responder chain: views, controllers, windows and the application hand touches they do not
// take and editing requests to their next responder. One responder at a time is the first
// responder (the one that takes typed text). Main thread only.
#include <vector>

#include "os/values/Object.h"

namespace os::ui {

class Touch;
using Touches = std::vector<Ref<Touch>>;

class Responder : public Object {
 public:
  virtual Responder* nextResponder() const { return nullptr; }

  // Unhandled touches go up the chain.
  virtual void touchesBegan(const Touches& touches);
  virtual void touchesMoved(const Touches& touches);
  virtual void touchesEnded(const Touches& touches);
  virtual void touchesCancelled(const Touches& touches);

  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool canResignFirstResponder() const { return true; }
  // True when this became (or already was) the first responder; the previous one resigns first
  // and may refuse.
  virtual bool becomeFirstResponder();
  virtual bool resignFirstResponder();
  bool isFirstResponder() const;
  // The current first responder, or null.
  static Responder* firstResponder();
  // No first responder any more, without asking it (a forced end of editing).
  static void dropFirstResponder();

 protected:
  ~Responder() override;
};

}  // namespace os::ui
