#pragma once
// Text input and the on-screen keyboard model. A text-input client becomes first responder to
// show the keyboard and resigns to hide it; the keyboard then posts the platform's will/did
// show/hide notifications (and will-change-frame) with its begin and end frames in window points
// on the portrait screen axes and the animation duration. The did- notifications follow after the
// animation duration on the run-loop clock. Moving first responder between clients while the
// keyboard is up posts nothing. Main thread only.
#include <nlohmann/json_fwd.hpp>

#include <string>

#include "os/foundation/RunLoop.h"

union SDL_Event;

namespace os::input {

extern const char* const kKeyboardWillShowNotification;         // "UIKeyboardWillShowNotification"
extern const char* const kKeyboardDidShowNotification;          // "UIKeyboardDidShowNotification"
extern const char* const kKeyboardWillHideNotification;         // "UIKeyboardWillHideNotification"
extern const char* const kKeyboardDidHideNotification;          // "UIKeyboardDidHideNotification"
extern const char* const kKeyboardWillChangeFrameNotification;  // "UIKeyboardWillChangeFrameNotification"
extern const char* const kKeyboardFrameBeginUserInfoKey;        // "UIKeyboardFrameBeginUserInfoKey"
extern const char* const kKeyboardFrameEndUserInfoKey;          // "UIKeyboardFrameEndUserInfoKey"
extern const char* const kKeyboardAnimationDurationUserInfoKey; // "UIKeyboardAnimationDurationUserInfoKey"

struct KeyboardRect {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const KeyboardRect&) const = default;
};

// Frames travel in notifications as {"x", "y", "width", "height"}; a missing or malformed one
// reads as the zero rectangle.
nlohmann::ordered_json rectToJson(const KeyboardRect& r);
KeyboardRect rectFromJson(const nlohmann::ordered_json& j);

// The platform text-input protocol a client implements.
class TextInputClient {
 public:
  virtual ~TextInputClient();
  virtual bool canBecomeFirstResponder() { return true; }
  // Called when the client became or stopped being first responder.
  virtual void didBecomeFirstResponder() {}
  virtual void didResignFirstResponder() {}
  // Committed text, UTF-8.
  virtual void insertText(const std::string& utf8) = 0;
  virtual void deleteBackward() = 0;
  // Composing text of an input method; an empty text ends the composition.
  virtual void setMarkedText(const std::string& utf8) { (void)utf8; }
  // Commits the composing text.
  virtual void unmarkText() {}
  // The Return key; plain clients take it as a newline.
  virtual void returnKey() { insertText("\n"); }
};

class Keyboard {
 public:
  static Keyboard& shared();

  // Makes `client` first responder when it agrees; shows the keyboard when it is hidden.
  bool becomeFirstResponder(TextInputClient* client);
  // Only the first responder can resign; hides the keyboard.
  bool resignFirstResponder(TextInputClient* client);
  TextInputClient* firstResponder() const { return responder_; }
  bool isFirstResponder(const TextInputClient* client) const { return client && client == responder_; }

  // Up (showing or shown) or down (hiding or hidden).
  bool isUp() const { return up_; }
  // Finished showing (did-show posted) and not hiding.
  bool isShown() const { return shown_; }

  // The screen in points the keyboard slides over (portrait axes).
  void setScreenSize(double width, double height);
  double screenWidth() const { return screenW_; }
  double screenHeight() const { return screenH_; }
  // Settings "input.keyboardHeight" (216 points) and "input.keyboardDuration" (0.25 s).
  double height() const;
  double animationDuration() const;
  // The keyboard lies along the interface's bottom edge, given on the portrait axes: a strip at the
  // screen's bottom in portrait, at its top upside down, at its left side in landscape right and
  // at its right side in landscape left; hidden, it lies just off that edge.
  KeyboardRect shownFrame() const;
  KeyboardRect hiddenFrame() const;
  // Where the interface's bottom edge is: the UI layer's status-bar orientation (1 portrait,
  // 2 upside down, 3 landscape right, 4 landscape left); portrait while no source is set.
  static void setOrientationSource(int (*source)());
  // The platform's small system font size in points, used for caret placement.
  static double smallSystemFontSize() { return 12.0; }

  // Typing, for tests and for the windowed mode's key events; each goes to the first responder.
  void typeText(const std::string& utf8);
  void backspace();
  void compose(const std::string& utf8);
  void commit();
  void pressReturn();

  // Windowed mode: SDL text, editing, Backspace and Return events feed the first responder, and
  // SDL's text input follows the first responder once attached.
  bool handleSDLEvent(const SDL_Event& event);
  void attachToSDL();
  void detachFromSDL();

  // Called by a client's destructor: it is forgotten (and the keyboard goes down).
  void clientDestroyed(TextInputClient* client);

  // Hidden, no responder, no pending notification (tests start clean).
  void reset();

 private:
  Keyboard();
  void show();
  void hide();
  void post(const char* name, const KeyboardRect& begin, const KeyboardRect& end, double duration);

  TextInputClient* responder_ = nullptr;
  bool up_ = false;
  bool shown_ = false;
  os::TimerId pending_ = 0;
  double screenW_ = 320;
  double screenH_ = 480;
  bool sdlAttached_ = false;
};

}  // namespace os::input
