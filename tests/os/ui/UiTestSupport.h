#pragma once
// The fixture of the view-tree tests: the manual clock, the application and the touch source as
// in a new process, a 320 x 480 point screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/input/Keyboard.h"
#include "os/input/TouchSource.h"
#include "os/services/LocalNotifications.h"
#include "os/services/UrlOpener.h"
#include "os/ui/Application.h"
#include "os/ui/Responder.h"
#include "os/ui/View.h"
#include "os/ui/Window.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"

namespace uitest {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    os::ui::Application::shared().reset();
    os::input::TouchSource::shared().reset();
    os::services::UrlOpener::shared().reset();
    os::services::LocalNotifications::shared().reset();
  }
  void TearDown() override {
    os::ui::Application::shared().reset();
    os::input::TouchSource::shared().reset();
  }
  // The screen the keyboard slides over, as the test found it, back when the test ends.
  struct KeyboardScreen {
    double width = os::input::Keyboard::shared().screenWidth();
    double height = os::input::Keyboard::shared().screenHeight();
    ~KeyboardScreen() { os::input::Keyboard::shared().setScreenSize(width, height); }
  } keyboardScreen;
  vorta::test::ScopedManualClock clock;
  vorta::test::ScopedSetting width{"device.width", 640};
  vorta::test::ScopedSetting height{"device.height", 960};
  vorta::test::ScopedSetting scale{"device.scale", 2.0};
};

// The tablet's screen, for a fixture member: the pad idiom at 768 x 1024 points, scale 1 (set
// after the phone's screen of UiTest, so it wins).
struct PadScreen {
  vorta::test::ScopedSetting idiom{"device.idiom", "pad"};
  vorta::test::ScopedSetting width{"device.width", 768};
  vorta::test::ScopedSetting height{"device.height", 1024};
  vorta::test::ScopedSetting scale{"device.scale", 1.0};
};

// With a key window to put views in, the keyboard down and no first responder, and a log of
// the notifications a test observes.
class EditingUiTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    os::input::Keyboard::shared().reset();
    window = os::ui::Window::make();
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    os::ui::Responder::dropFirstResponder();
    os::input::Keyboard::shared().reset();
    UiTest::TearDown();
  }
  // Each notification of these names posted from now on writes its name into the log.
  void observe(std::initializer_list<const char*> names) {
    for (const char* name : names)
      subscriptions.add(os::NotificationCenter::defaultCenter().observe(
          name, nullptr, [this](const os::Notification& n) { log.push_back(n.name); }));
  }
  os::Ref<os::ui::Window> window;
  std::vector<std::string> log;
  os::Subscriptions subscriptions;
};

// A view that writes down the touches it is given: "<name> began 1", ...
class RecordingView : public os::ui::View {
 public:
  RecordingView(const os::ui::Rect& frame, std::string name, std::vector<std::string>* log)
      : os::ui::View(frame), name_(std::move(name)), log_(log) {}
  static os::Ref<RecordingView> make(const os::ui::Rect& frame, std::string name, std::vector<std::string>* log) {
    return os::make<RecordingView>(frame, std::move(name), log);
  }
  void touchesBegan(const os::ui::Touches& t) override { note("began", t); }
  void touchesMoved(const os::ui::Touches& t) override { note("moved", t); }
  void touchesEnded(const os::ui::Touches& t) override { note("ended", t); }
  void touchesCancelled(const os::ui::Touches& t) override { note("cancelled", t); }

 private:
  void note(const char* phase, const os::ui::Touches& t) {
    log_->push_back(name_ + " " + phase + " " + std::to_string(t.size()));
  }
  std::string name_;
  std::vector<std::string>* log_;
};

}  // namespace uitest
