// Controls and text input: buttons' per-state looks and their events, text fields with the
// keyboard model and their delegate, and alerts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/input/Keyboard.h"
#include "os/ui/AlertView.h"
#include "os/ui/Button.h"
#include "os/ui/Driver.h"
#include "os/ui/TextField.h"
#include "os/ui/Window.h"
#include "tests/os/ui/UiTestSupport.h"

namespace {

using os::Ref;
using os::ui::Button;
using os::ui::Rect;
using os::ui::TextField;
using Log = std::vector<std::string>;

class Controls : public uitest::EditingUiTest {
 protected:
  void observeKeyboard() {
    observe({os::input::kKeyboardWillShowNotification, os::input::kKeyboardDidShowNotification,
             os::input::kKeyboardWillHideNotification, os::input::kKeyboardDidHideNotification});
  }
};

TEST_F(Controls, AButtonShowsItsStatesTitlesWithTheNormalFallbackAndSendsItsEvents) {
  Ref<Button> button = Button::make(os::ui::ButtonType::Custom, Rect(20, 20, 120, 44));
  window->addSubview(button);
  button->setTitle("Log in", os::ui::kControlStateNormal);
  button->setTitleColor(os::ui::Color::rgba(1, 0, 0), os::ui::kControlStateHighlighted);
  // Nothing set for highlighted: normal's title; the colour set for it: its own.
  EXPECT_EQ(button->titleForState(os::ui::kControlStateHighlighted), "Log in");
  EXPECT_EQ(button->titleColorForState(os::ui::kControlStateHighlighted), os::ui::Color::rgba(1, 0, 0));
  EXPECT_EQ(button->titleColorForState(os::ui::kControlStateNormal), os::ui::Color::rgba(1, 1, 1));
  button->setTitle("Wait", os::ui::kControlStateDisabled);

  auto target = os::make<os::ui::View>();
  button->addTarget(target.get(), [this](os::ui::Control* c, unsigned) {
    log.push_back("down " + static_cast<Button*>(c)->titleLabel()->text() + (c->isHighlighted() ? " lit" : ""));
  }, os::ui::kControlEventTouchDown);
  button->addTarget(target.get(), [this](os::ui::Control*, unsigned) { log.push_back("up inside"); },
                    os::ui::kControlEventTouchUpInside);
  EXPECT_TRUE(os::ui::Driver::tap(button.get()));
  EXPECT_EQ(log, (Log{"down Log in lit", "up inside"}));
  EXPECT_FALSE(button->isHighlighted());
  // Dragged off before the finger lifts: up outside, which nobody asked for.
  os::ui::Driver::drag({80, 42}, {300, 400});
  EXPECT_EQ(log.size(), 3u);
  // Disabled: its own title, and no events.
  button->setEnabled(false);
  EXPECT_EQ(os::ui::Driver::findByText("Wait"), button.get());
  os::ui::Driver::tap(button.get());
  EXPECT_EQ(log.size(), 3u);
  // A target that is gone is not called.
  button->setEnabled(true);
  target = nullptr;
  os::ui::Driver::tap(button.get());
  EXPECT_EQ(log.size(), 3u);
  // Fits its title and the content insets.
  button->setContentEdgeInsets({5, 10, 5, 10});
  button->sizeToFit();
  os::ui::Size title = button->titleLabel()->sizeThatFits({1e6, 1e6});
  EXPECT_DOUBLE_EQ(button->bounds().size.width, title.width + 20);
  EXPECT_DOUBLE_EQ(button->bounds().size.height, title.height + 10);
}

// A delegate that writes down its calls, keeps the text within a length of UTF-16 units, and may
// refuse to begin.
class FieldDelegate final : public os::Object, public os::ui::TextFieldDelegate {
 public:
  explicit FieldDelegate(Log* log) : log_(log) {}
  bool textFieldShouldBeginEditing(TextField*) override {
    log_->push_back("should begin");
    return allowBegin;
  }
  void textFieldDidBeginEditing(TextField*) override { log_->push_back("did begin"); }
  bool textFieldShouldEndEditing(TextField*) override {
    log_->push_back("should end");
    return true;
  }
  void textFieldDidEndEditing(TextField*) override { log_->push_back("did end"); }
  bool textFieldShouldReturn(TextField* f) override {
    log_->push_back("return " + f->text());
    return false;
  }
  bool textFieldShouldChangeCharacters(TextField* f, os::Utf16Range range, const std::string& s) override {
    log_->push_back("change " + std::to_string(range.location) + "," + std::to_string(range.length) + " '" + s + "'");
    return os::utf16Length(f->text()) - range.length + os::utf16Length(s) <= maxLength;
  }
  bool allowBegin = true;
  std::size_t maxLength = 100;

 private:
  Log* log_;
};

TEST_F(Controls, ATextFieldDrivesTheKeyboardAndItsDelegateVetoesChangesAndHearsReturn) {
  observeKeyboard();
  Ref<TextField> name = TextField::make(Rect(20, 100, 200, 30));
  Ref<TextField> password = TextField::make(Rect(20, 140, 200, 30));
  password->setSecureTextEntry(true);
  password->setPlaceholder("Password");
  window->addSubview(name);
  window->addSubview(password);
  auto delegate = os::make<FieldDelegate>(&log);
  name->setDelegate(delegate.get());
  name->addTarget(nullptr, [this](os::ui::Control* c, unsigned) { log.push_back("changed " + static_cast<TextField*>(c)->text()); },
                  os::ui::kControlEventEditingChanged);

  // Refused to begin: no keyboard.
  delegate->allowBegin = false;
  os::ui::Driver::tap(name.get());
  EXPECT_EQ(log, (Log{"should begin"}));
  EXPECT_FALSE(name->isFirstResponder());
  log.clear();

  // A tap makes it first responder: the keyboard's will-show at once, did-show after its animation.
  delegate->allowBegin = true;
  os::ui::Driver::tap(name.get());
  EXPECT_TRUE(name->isFirstResponder());
  EXPECT_TRUE(os::input::Keyboard::shared().isFirstResponder(name.get()));
  EXPECT_EQ(log, (Log{"should begin", "did begin", "UIKeyboardWillShowNotification"}));
  os::ui::Driver::advance(os::input::Keyboard::shared().animationDuration());
  EXPECT_EQ(log.back(), "UIKeyboardDidShowNotification");
  log.clear();

  // Typed text goes through the delegate's check in UTF-16 units: a character outside the
  // Basic Multilingual Plane takes two, and past the limit it is refused.
  delegate->maxLength = 4;
  os::ui::Driver::typeText("ab");
  os::ui::Driver::typeText("\U0001F600");
  os::ui::Driver::typeText("c");
  EXPECT_EQ(name->text(), "ab\U0001F600");
  EXPECT_EQ(log, (Log{"change 0,0 'ab'", "changed ab", "change 2,0 '\U0001F600'", "changed ab\U0001F600",
                      "change 4,0 'c'"}));
  // Replacing a selected character is within the limit; backspace takes the whole pair.
  name->setSelectedRange({0, 1});
  os::ui::Driver::typeText("x");
  EXPECT_EQ(name->text(), "xb\U0001F600");
  name->setSelectedRange({4, 0});
  log.clear();
  os::input::Keyboard::shared().backspace();
  EXPECT_EQ(name->text(), "xb");
  EXPECT_EQ(log, (Log{"change 2,2 ''", "changed xb"}));
  log.clear();

  // The return key reaches the delegate; it keeps editing.
  os::ui::Driver::pressReturn();
  EXPECT_EQ(log, (Log{"return xb"}));
  EXPECT_TRUE(name->isEditing());
  log.clear();

  // Moving to the other field: editing ends here, and the keyboard stays up without a word.
  EXPECT_TRUE(password->becomeFirstResponder());
  EXPECT_EQ(log, (Log{"should end", "did end"}));
  EXPECT_TRUE(os::input::Keyboard::shared().isFirstResponder(password.get()));
  EXPECT_EQ(password->shownText(), "Password");
  os::ui::Driver::typeText("pässword");
  EXPECT_EQ(password->text(), "pässword");
  EXPECT_EQ(password->shownText(), "\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF");
  log.clear();

  // Ending editing in the window resigns it and hides the keyboard.
  EXPECT_TRUE(window->endEditing(false));
  EXPECT_FALSE(password->isEditing());
  EXPECT_EQ(log, (Log{"UIKeyboardWillHideNotification"}));
  os::ui::Driver::advance(os::input::Keyboard::shared().animationDuration());
  EXPECT_EQ(log.back(), "UIKeyboardDidHideNotification");
}

class AlertDelegate final : public os::Object, public os::ui::AlertViewDelegate {
 public:
  explicit AlertDelegate(Log* log) : log_(log) {}
  void alertViewClickedButtonAtIndex(os::ui::AlertView* a, int i) override {
    log_->push_back("clicked " + std::to_string(i) + " " + a->buttonTitleAtIndex(i));
  }
  void alertViewWillDismissWithButtonIndex(os::ui::AlertView*, int i) override {
    log_->push_back("will dismiss " + std::to_string(i));
  }
  void alertViewDidDismissWithButtonIndex(os::ui::AlertView*, int i) override {
    log_->push_back("did dismiss " + std::to_string(i));
  }

 private:
  Log* log_;
};

TEST_F(Controls, AnAlertsButtonReachesItsDelegateWithItsIndex) {
  auto delegate = os::make<AlertDelegate>(&log);
  Ref<os::ui::AlertView> alert =
      os::ui::AlertView::make("Network", "No connection", delegate.get(), "Cancel", {"Retry", "Settings"});
  alert->setTag(7);
  EXPECT_EQ(alert->cancelButtonIndex(), 0);
  EXPECT_EQ(alert->numberOfButtons(), 3);
  alert->show();
  // Shown over everything in an alert-level window.
  EXPECT_EQ(os::ui::Driver::findByTag(7), alert.get());
  ASSERT_NE(alert->window(), nullptr);
  EXPECT_EQ(alert->window()->windowLevel(), os::ui::kWindowLevelAlert);
  EXPECT_NE(os::ui::Driver::findByText("No connection"), nullptr);
  EXPECT_TRUE(os::ui::Driver::clickAlertButton(1));
  EXPECT_EQ(log, (Log{"clicked 1 Retry", "will dismiss 1", "did dismiss 1"}));
  EXPECT_FALSE(alert->isVisible());
  EXPECT_EQ(os::ui::Driver::findByTag(7), nullptr);
  EXPECT_FALSE(os::ui::Driver::clickAlertButton(0));
}

}  // namespace
