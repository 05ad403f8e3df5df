// A player's touches and typing on a page: a tapped link is a link click and loads the next
// page, text typed goes to the focused field, and a tapped submit button sends the form.
#include <gtest/gtest.h>

#include "os/input/Keyboard.h"
#include "os/ui/Driver.h"
#include "os/ui/Responder.h"
#include "os/ui/Window.h"
#include "tests/os/web/WebTestSupport.h"

namespace {

using os::ui::Driver;
using webtest::Log;

class WebInput : public webtest::WebTest {
 protected:
  void SetUp() override {
    webtest::WebTest::SetUp();
    os::input::Keyboard::shared().reset();
    window = os::ui::Window::make();
    window->makeKeyAndVisible();
    // Away from the window's origin, so a tap lands on the page's point only when the view's
    // offset is taken into account.
    web->setFrame(os::ui::Rect(20, 40, 280, 400));
    window->addSubview(web);
  }
  void TearDown() override {
    os::ui::Responder::dropFirstResponder();
    os::input::Keyboard::shared().reset();
    window = nullptr;
    webtest::WebTest::TearDown();
  }
  os::Ref<os::ui::Window> window;
};

TEST_F(WebInput, ATappedLinkIsALinkClickAndTheNextPageShows) {
  peer.servePage("one", "<!DOCTYPE html><body style='margin:0'>"
                        "<a id='next' href='/page/two' style='position:absolute;left:150px;top:200px'>next</a></body>");
  peer.servePage("two", "<body>second page</body>");
  web->loadRequest(os::net::Request(url("/page/one")));
  ASSERT_TRUE(settle());
  recorder->log.clear();
  // By its point: (150, 200) of the page is the link's top left corner.
  Driver::tapWebPoint(web.get(), os::ui::Point{155, 206});
  ASSERT_TRUE(settle());
  EXPECT_EQ(recorder->log, (Log{"should /page/two 0", "start", "finish /page/two"}));
  EXPECT_EQ(Driver::webText(web.get()), "second page");
  EXPECT_NE(Driver::webHTML(web.get()).find("<body>second page</body>"), std::string::npos);
  EXPECT_FALSE(Driver::tapWebElement(web.get(), "#nothing"));
}

TEST_F(WebInput, TypedTextFillsTheFocusedFieldAndTheFormIsSent) {
  peer.servePage("form", "<!DOCTYPE html><body><form action='/page/sent' method='get'>"
                         "<input id='name' name='name'><input id='send' type='submit' value='Pay'></form></body>");
  peer.servePage("sent", "<body>thanks</body>");
  web->loadRequest(os::net::Request(url("/page/form")));
  ASSERT_TRUE(settle());
  ASSERT_TRUE(Driver::tapWebElement(web.get(), "#name"));
  // The engine takes the tap on its own time.
  EXPECT_TRUE(os::RunLoop::main().runUntil(
      [&] { return web->evaluateScript("document.activeElement.id") == "name"; }, 10));
  Driver::typeText("abd");
  os::input::Keyboard::shared().backspace();
  Driver::typeText("c");
  EXPECT_EQ(web->evaluateScript("document.getElementById('name').value"), "abc");
  recorder->log.clear();
  ASSERT_TRUE(Driver::tapWebElement(web.get(), "#send"));
  ASSERT_TRUE(settle());
  EXPECT_EQ(recorder->log, (Log{"should /page/sent?name=abc 1", "start", "finish /page/sent?name=abc"}));
  ASSERT_FALSE(peer.pageRequests().empty());
  EXPECT_EQ(peer.pageRequests().back().target, "/page/sent?name=abc");
  EXPECT_EQ(Driver::webText(web.get()), "thanks");
}

TEST_F(WebInput, ADragScrollsThePage) {
  web->loadHTMLString("<!DOCTYPE html><body style='margin:0'><div style='height:3000px'></div></body>");
  ASSERT_TRUE(settle());
  Driver::drag(os::ui::Point{150, 400}, os::ui::Point{150, 200}, 8);
  // The engine scrolls on its own time; the page reports where it came to.
  EXPECT_TRUE(os::RunLoop::main().runUntil([&] { return web->evaluateScript("window.scrollY") != "0"; }, 10));
}

}  // namespace
