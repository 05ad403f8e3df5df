/*
 * Keeps one first responder, routes typed text and keys to it, and models the keyboard purely as
 * frames and notifications. Taking or giving up the responder role drives show() and hide(), which
 * post the will- notifications at once and leave the did- one to a run-loop timer. A show or hide
 * that starts before that timer fires cancels it. While attached, SDL's text input is switched
 * along with the responder.
 */
#include "os/input/Keyboard.h"

#include <SDL2/SDL.h>

#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/Settings.h"

namespace os::input {

const char* const kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
const char* const kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
const char* const kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
const char* const kKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
const char* const kKeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
const char* const kKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
const char* const kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
const char* const kKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";

nlohmann::ordered_json rectToJson(const KeyboardRect& r) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["x"] = r.x;
  j["y"] = r.y;
  j["width"] = r.width;
  j["height"] = r.height;
  return j;
}

KeyboardRect rectFromJson(const nlohmann::ordered_json& j) {
  KeyboardRect r;
  // Whatever is missing or not a number keeps its default of 0, so an object with only x = 5 reads
  // as x 5 and the rest 0.
  if (!j.is_object()) return r;
  auto read = [&](const char* key, double& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_number()) out = it->get<double>();
  };
  read("x", r.x);
  read("y", r.y);
  read("width", r.width);
  read("height", r.height);
  return r;
}

TextInputClient::~TextInputClient() { Keyboard::shared().clientDestroyed(this); }

namespace {
bool sdlVideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

Keyboard& Keyboard::shared() {
  // Never deleted, so a client destroyed during program exit can still call in here.
  static Keyboard* keyboard = new Keyboard();
  return *keyboard;
}

Keyboard::Keyboard() = default;

void Keyboard::setScreenSize(double width, double height) {
  screenW_ = width;
  screenH_ = height;
}

double Keyboard::height() const { return os::Settings::instance().getDouble("input.keyboardHeight", 216.0); }

double Keyboard::animationDuration() const {
  return os::Settings::instance().getDouble("input.keyboardDuration", 0.25);
}

namespace {
int (*orientationSource)() = nullptr;
}  // namespace

void Keyboard::setOrientationSource(int (*source)()) { orientationSource = source; }

KeyboardRect Keyboard::shownFrame() const {
  const double h = height(), w = screenW_, sh = screenH_;
  // With the default 320 x 480 screen and a height of 216, portrait gives y = 480 - 216 = 264, and
  // case 4 gives x = 320 - 216 = 104. In cases 3 and 4 the keyboard's height becomes the strip's
  // width, because the axes stay portrait.
  switch (orientationSource ? orientationSource() : 1) {
    case 2: return KeyboardRect{0, 0, w, h};
    case 3: return KeyboardRect{0, 0, h, sh};
    case 4: return KeyboardRect{w - h, 0, h, sh};
    default: return KeyboardRect{0, sh - h, w, h};
  }
}

KeyboardRect Keyboard::hiddenFrame() const {
  // The shown strip slid off its edge by its own depth.
  KeyboardRect r = shownFrame();
  // Must pick the same edge as shownFrame(): portrait goes from y 264 to 480, case 3 from x 0 to
  // -216.
  switch (orientationSource ? orientationSource() : 1) {
    case 2: r.y -= r.height; break;
    case 3: r.x -= r.width; break;
    case 4: r.x += r.width; break;
    default: r.y += r.height; break;
  }
  return r;
}

bool Keyboard::becomeFirstResponder(TextInputClient* client) {
  if (!client) return false;
  if (client == responder_) return true;
  if (!client->canBecomeFirstResponder()) return false;
  TextInputClient* previous = responder_;
  // Set before the callbacks, so both clients already see the new responder if they ask.
  responder_ = client;
  if (previous) previous->didResignFirstResponder();
  client->didBecomeFirstResponder();
  if (sdlAttached_ && sdlVideoUp() && !previous) SDL_StartTextInput();
  if (!up_) show();
  return true;
}

bool Keyboard::resignFirstResponder(TextInputClient* client) {
  if (!client || client != responder_) return false;
  responder_ = nullptr;
  client->didResignFirstResponder();
  if (sdlAttached_ && sdlVideoUp()) SDL_StopTextInput();
  if (up_) hide();
  return true;
}

// Does not call didResignFirstResponder(): this runs from the base destructor, when the derived
// client is already gone and a virtual call would reach only the base version.
void Keyboard::clientDestroyed(TextInputClient* client) {
  if (!client || client != responder_) return;
  responder_ = nullptr;
  if (sdlAttached_ && sdlVideoUp()) SDL_StopTextInput();
  if (up_) hide();
}

void Keyboard::post(const char* name, const KeyboardRect& begin, const KeyboardRect& end, double duration) {
  nlohmann::ordered_json info = nlohmann::ordered_json::object();
  info[kKeyboardFrameBeginUserInfoKey] = rectToJson(begin);
  info[kKeyboardFrameEndUserInfoKey] = rectToJson(end);
  info[kKeyboardAnimationDurationUserInfoKey] = duration;
  os::NotificationCenter::defaultCenter().post(name, nullptr, std::move(info));
}

void Keyboard::show() {
  // A hide still waiting for its did-hide loses it here, so a keyboard brought back within the
  // duration does not report that it finished hiding.
  if (pending_) os::RunLoop::main().cancel(pending_);
  pending_ = 0;
  up_ = true;
  shown_ = false;
  KeyboardRect begin = hiddenFrame(), end = shownFrame();
  double duration = animationDuration();
  post(kKeyboardWillShowNotification, begin, end, duration);
  post(kKeyboardWillChangeFrameNotification, begin, end, duration);
  // The frames and duration are captured, so the did-show repeats what the will-show announced
  // even if the orientation or settings change meanwhile.
  pending_ = os::RunLoop::main().after(duration, [this, begin, end, duration] {
    pending_ = 0;
    shown_ = true;
    post(kKeyboardDidShowNotification, begin, end, duration);
  });
}

void Keyboard::hide() {
  if (pending_) os::RunLoop::main().cancel(pending_);
  pending_ = 0;
  up_ = false;
  shown_ = false;
  // Begins at the full shown frame even when the show before it had not finished.
  KeyboardRect begin = shownFrame(), end = hiddenFrame();
  double duration = animationDuration();
  post(kKeyboardWillHideNotification, begin, end, duration);
  post(kKeyboardWillChangeFrameNotification, begin, end, duration);
  pending_ = os::RunLoop::main().after(duration, [this, begin, end, duration] {
    pending_ = 0;
    post(kKeyboardDidHideNotification, begin, end, duration);
  });
}

void Keyboard::typeText(const std::string& utf8) {
  if (responder_ && !utf8.empty()) responder_->insertText(utf8);
}

void Keyboard::backspace() {
  if (responder_) responder_->deleteBackward();
}

void Keyboard::compose(const std::string& utf8) {
  if (responder_) responder_->setMarkedText(utf8);
}

void Keyboard::commit() {
  if (responder_) responder_->unmarkText();
}

void Keyboard::pressReturn() {
  if (responder_) responder_->returnKey();
}

// True means the event was of a kind the keyboard takes, even when there was no responder to
// receive it.
bool Keyboard::handleSDLEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_TEXTINPUT:
      typeText(event.text.text);
      return true;
    case SDL_TEXTEDITING:
      compose(event.edit.text);
      return true;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_BACKSPACE) {
        backspace();
        return true;
      }
      if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
        pressReturn();
        return true;
      }
      return false;
    default:
      return false;
  }
}

void Keyboard::attachToSDL() {
  if (sdlAttached_) return;
  sdlAttached_ = true;
  if (sdlVideoUp()) {
    if (responder_)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
}

void Keyboard::detachFromSDL() {
  sdlAttached_ = false;
}

// Silent: no notification is posted and the responder is not told. Screen size, orientation source
// and SDL attachment stay as they were.
void Keyboard::reset() {
  if (pending_) os::RunLoop::main().cancel(pending_);
  pending_ = 0;
  responder_ = nullptr;
  up_ = false;
  shown_ = false;
}

}  // namespace os::input
