/*
 * Drives the shared on-screen keyboard through its first responder and compares the notifications
 * it posts and the text calls it makes. Gaining a first responder posts the "will" notifications
 * at once and the "did" one when the animation time has passed on the manual clock; resigning does
 * the same for hiding. A recorder collects the notifications in order with their frames, and a
 * fake text field logs the calls it receives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "os/input/Keyboard.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"

namespace {

using os::input::Keyboard;
using os::input::KeyboardRect;

struct Posted {
  std::string name;
  KeyboardRect begin, end;
  double duration;
};

class Recorder {
 public:
  Recorder() {
    sub_ = os::NotificationCenter::defaultCenter().observe("", nullptr, [this](const os::Notification& n) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test
      // that skips notifications of other parts of the system.
      if (n.name.rfind("UIKeyboard", 0) != 0) return;
      Posted p;
      p.name = n.name;
      // A missing frame falls back to a null JSON value, which rectFromJson turns into a zero
      // rectangle.
      p.begin = os::input::rectFromJson(n.userInfo.value(os::input::kKeyboardFrameBeginUserInfoKey, nlohmann::ordered_json()));
      p.end = os::input::rectFromJson(n.userInfo.value(os::input::kKeyboardFrameEndUserInfoKey, nlohmann::ordered_json()));
      // The fallback of -1 cannot be mistaken for a real duration, so a missing key fails the
      // comparison with 0.25.
      p.duration = n.userInfo.value(os::input::kKeyboardAnimationDurationUserInfoKey, -1.0);
      posted.push_back(p);
    });
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& p : posted) out.push_back(p.name);
    return out;
  }
  std::vector<Posted> posted;

 private:
  os::Subscription sub_;
};

// Logs each call with its own kind of mark, so comparing one string checks the calls, their text
// and their order together.
class Field : public os::input::TextInputClient {
 public:
  bool canBecomeFirstResponder() override { return willing; }
  void insertText(const std::string& text) override { log += "[" + text + "]"; }
  void deleteBackward() override { log += "<del>"; }
  void setMarkedText(const std::string& text) override { log += "{" + text + "}"; }
  void unmarkText() override { log += "{commit}"; }
  bool willing = true;
  std::string log;
};

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Keyboard::shared().reset();
    // The expected frames follow from this size: with the default height of 216 the keyboard's top
    // lies at 480 - 216 = 264 when up, and at 480, just below the screen, when down.
    Keyboard::shared().setScreenSize(320, 480);
  }
  void TearDown() override { Keyboard::shared().reset(); }
  vorta::test::ScopedManualClock clock_;
  Recorder recorder_;
};

TEST_F(KeyboardTest, ShowPostsWillAtOnceAndDidAfterTheAnimation) {
  Field field;
  ASSERT_TRUE(Keyboard::shared().becomeFirstResponder(&field));
  EXPECT_TRUE(Keyboard::shared().isUp());
  EXPECT_FALSE(Keyboard::shared().isShown());
  ASSERT_EQ(recorder_.names(), (std::vector<std::string>{"UIKeyboardWillShowNotification",
                                                         "UIKeyboardWillChangeFrameNotification"}));
  // Window points, portrait axes: from below the screen to its bottom 216 points.
  EXPECT_EQ(recorder_.posted[0].begin, (KeyboardRect{0, 480, 320, 216}));
  EXPECT_EQ(recorder_.posted[0].end, (KeyboardRect{0, 264, 320, 216}));
  EXPECT_DOUBLE_EQ(recorder_.posted[0].duration, 0.25);

  os::RunLoop::main().advance(0.2);
  EXPECT_EQ(recorder_.posted.size(), 2u);
  // Brings the total to 0.25 seconds, the posted duration; at 0.2 the "did" notification was still
  // pending.
  os::RunLoop::main().advance(0.05);
  ASSERT_EQ(recorder_.posted.size(), 3u);
  EXPECT_EQ(recorder_.posted[2].name, "UIKeyboardDidShowNotification");
  EXPECT_EQ(recorder_.posted[2].end, (KeyboardRect{0, 264, 320, 216}));
  EXPECT_TRUE(Keyboard::shared().isShown());
}

TEST_F(KeyboardTest, MovingFirstResponderWhileUpPostsNothingAndResignHides) {
  Field a, b;
  ASSERT_TRUE(Keyboard::shared().becomeFirstResponder(&a));
  os::RunLoop::main().advance(0.25);
  // Drops what showing the keyboard posted, so the checks below see only the move between fields
  // and the hiding.
  recorder_.posted.clear();

  ASSERT_TRUE(Keyboard::shared().becomeFirstResponder(&b));
  EXPECT_TRUE(recorder_.posted.empty());
  EXPECT_FALSE(Keyboard::shared().resignFirstResponder(&a));  // only the first responder resigns

  ASSERT_TRUE(Keyboard::shared().resignFirstResponder(&b));
  os::RunLoop::main().advance(0.25);
  EXPECT_EQ(recorder_.names(), (std::vector<std::string>{"UIKeyboardWillHideNotification",
                                                         "UIKeyboardWillChangeFrameNotification",
                                                         "UIKeyboardDidHideNotification"}));
  EXPECT_EQ(recorder_.posted[0].begin, (KeyboardRect{0, 264, 320, 216}));
  EXPECT_EQ(recorder_.posted[0].end, (KeyboardRect{0, 480, 320, 216}));
  EXPECT_FALSE(Keyboard::shared().isUp());
}

TEST_F(KeyboardTest, ResignBeforeTheAnimationEndsPostsNoDidShow) {
  Field field;
  Keyboard::shared().becomeFirstResponder(&field);
  // Stops inside the 0.25 second animation, while the "did show" notification is still pending.
  // Resigning now must cancel it, and the later second is long enough for the hiding to finish.
  os::RunLoop::main().advance(0.1);
  Keyboard::shared().resignFirstResponder(&field);
  os::RunLoop::main().advance(1.0);
  for (const auto& name : recorder_.names()) EXPECT_NE(name, "UIKeyboardDidShowNotification");
  EXPECT_EQ(recorder_.names().back(), "UIKeyboardDidHideNotification");
}

TEST_F(KeyboardTest, HeightAndDurationAreSettings) {
  Field field;
  {
    // The settings last only for this block, so the field has to become first responder inside it.
    // The keyboard's top then lies at 480 - 250 = 230.
    vorta::test::ScopedSetting height("input.keyboardHeight", 250);
    vorta::test::ScopedSetting duration("input.keyboardDuration", 0.5);
    Keyboard::shared().becomeFirstResponder(&field);
  }
  ASSERT_FALSE(recorder_.posted.empty());
  EXPECT_EQ(recorder_.posted[0].end, (KeyboardRect{0, 230, 320, 250}));
  EXPECT_DOUBLE_EQ(recorder_.posted[0].duration, 0.5);
}

TEST_F(KeyboardTest, TypingGoesToTheFirstResponderOnly) {
  Field unwilling;
  unwilling.willing = false;
  EXPECT_FALSE(Keyboard::shared().becomeFirstResponder(&unwilling));
  // The refusal above left no first responder, so this text has nowhere to go.
  Keyboard::shared().typeText("lost");
  EXPECT_EQ(unwilling.log, "");

  Field field;
  ASSERT_TRUE(Keyboard::shared().becomeFirstResponder(&field));
  // The two escaped bytes are one UTF-8 character, and the log expects them in a single insertText
  // call, not split by byte.
  Keyboard::shared().typeText("h\xC3\xA9");
  Keyboard::shared().backspace();
  Keyboard::shared().compose("ni");
  Keyboard::shared().commit();
  // Return reaches the field as an inserted newline, the last entry of the expected log.
  Keyboard::shared().pressReturn();
  EXPECT_EQ(field.log, "[h\xC3\xA9]<del>{ni}{commit}[\n]");
}

TEST_F(KeyboardTest, ADestroyedFirstResponderIsForgottenAndTheKeyboardGoesDown) {
  {
    Field field;
    // The field goes out of scope without resigning. Field declares no destructor of its own, so
    // the forgetting has to come through its TextInputClient base.
    Keyboard::shared().becomeFirstResponder(&field);
  }
  EXPECT_EQ(Keyboard::shared().firstResponder(), nullptr);
  EXPECT_FALSE(Keyboard::shared().isUp());
  Keyboard::shared().typeText("nobody");  // must not reach the destroyed field
}

TEST(KeyboardRectJson, MissingOrMalformedFramesReadAsZero) {
  EXPECT_EQ(os::input::rectFromJson(nlohmann::ordered_json()), KeyboardRect{});
  // A string where a number belongs reads as 0, as do the absent width and height, while the valid
  // y of 2 is kept.
  EXPECT_EQ(os::input::rectFromJson(nlohmann::ordered_json::parse(R"({"x":"a","y":2})")), (KeyboardRect{0, 2, 0, 0}));
  KeyboardRect r{1, 2, 3, 4};
  EXPECT_EQ(os::input::rectFromJson(os::input::rectToJson(r)), r);
}

}  // namespace
