/*
 * Passes touches up the responder chain and tracks the one first responder. The default touch
 * handlers hand the event to nextResponder(), so it climbs until an override keeps it or the chain
 * ends.
 */
#include "os/ui/Responder.h"

#include "os/ui/Touch.h"

namespace os::ui {

namespace {
// Weak: a destroyed responder stops being first responder.
Weak<Responder>& current() {
  static Weak<Responder> first;
  return first;
}
}  // namespace

Responder::~Responder() = default;

void Responder::touchesBegan(const Touches& touches) {
  if (Responder* next = nextResponder()) next->touchesBegan(touches);
}
void Responder::touchesMoved(const Touches& touches) {
  if (Responder* next = nextResponder()) next->touchesMoved(touches);
}
void Responder::touchesEnded(const Touches& touches) {
  if (Responder* next = nextResponder()) next->touchesEnded(touches);
}
void Responder::touchesCancelled(const Touches& touches) {
  if (Responder* next = nextResponder()) next->touchesCancelled(touches);
}

// The pointer returned does not keep the responder alive.
Responder* Responder::firstResponder() {
  Ref<Responder> r = current().lock();
  return r.get();
}

// Unlike resignFirstResponder, this does not ask whether the holder can resign.
void Responder::dropFirstResponder() { current().reset(); }

bool Responder::isFirstResponder() const { return firstResponder() == this; }

bool Responder::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  // The holder must give up the role first; if it refuses, it stays first responder and this call
  // fails.
  if (Responder* previous = firstResponder()) {
    if (!previous->resignFirstResponder()) return false;
  }
  current() = Weak<Responder>(this);
  return true;
}

bool Responder::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  if (!canResignFirstResponder()) return false;
  current().reset();
  return true;
}

}  // namespace os::ui
