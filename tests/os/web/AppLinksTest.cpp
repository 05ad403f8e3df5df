// Links of a page's own schemes reach the delegate as link clicks, a port in them included
// ("app://2:1", a port WebKit's list refuses): refused, they load nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "os/ui/Driver.h"
#include "os/ui/Window.h"
#include "tests/os/web/WebTestSupport.h"

namespace {

using os::ui::Driver;
using webtest::Log;

class AppLinks : public webtest::WebTest {
 protected:
  void SetUp() override {
    webtest::WebTest::SetUp();
    window = os::ui::Window::make();
    window->makeKeyAndVisible();
    window->addSubview(web);
  }
  void TearDown() override {
    window = nullptr;
    webtest::WebTest::TearDown();
  }
  // Taps the link and then a marker link: once the marker is offered, the first was handled.
  void tapThenMarker(const std::string& selector) {
    ASSERT_TRUE(Driver::tapWebElement(web.get(), selector));
    ASSERT_TRUE(Driver::tapWebElement(web.get(), "#marker"));
    ++markers;
    ASSERT_TRUE(os::RunLoop::main().runUntil(
        [&] { return std::count(recorder->log.begin(), recorder->log.end(), "should marker://x 0") == markers; }, 20));
  }
  os::Ref<os::ui::Window> window;
  long markers = 0;
};

TEST_F(AppLinks, ALinkWithAPortIsOfferedAsALinkClick) {
  web->loadHTMLString("<body style='margin:0'><a id='one' href='app://2:1'>one</a> <a id='seven' href='app://3:7'>seven</a>"
                      " <a id='plain' href='app://more'>more</a> <a id='marker' href='marker://x'>m</a></body>");
  ASSERT_TRUE(settle());
  recorder->log.clear();
  recorder->refuse = "://";  // every link is refused, the marker's too
  for (const char* link : {"#one", "#seven", "#plain"}) tapThenMarker(link);
  EXPECT_EQ(recorder->log, (Log{"should app://2:1 0", "should marker://x 0", "should app://3:7 0", "should marker://x 0",
                                "should app://more 0", "should marker://x 0"}));
  EXPECT_EQ(web->currentURL(), "about:blank");
}

}  // namespace
