// A delegate may run scripts in the page when it is told a load finished: the answer comes (the
// page is not stopped for a script that never answers).
#include <gtest/gtest.h>

#include <string>

#include "tests/os/web/WebTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

class Asking final : public os::Object, public os::ui::WebViewDelegate {
 public:
  void webViewDidFinishLoad(os::ui::WebView* web) override {
    answers.push_back(web->evaluateScript("document.title + ':' + document.querySelector('div').offsetHeight"));
  }
  void webViewDidFailLoad(os::ui::WebView*, const os::Ref<os::Error>&) override { answers.push_back("fail"); }
  std::vector<std::string> answers;
};

class DelegateScripts : public webtest::WebTest {};

TEST_F(DelegateScripts, ADelegateToldOfTheFinishGetsItsScriptsAnswer) {
  vorta::test::ScopedLogCapture logs;
  os::Ref<Asking> asking = os::make<Asking>();
  web->setDelegate(asking.get());
  const std::string page = "<title>T</title><body style='margin:0'><div style='height:50px'></div></body>";
  peer.servePage("asked", page);
  web->loadHTMLString(page);
  ASSERT_TRUE(os::RunLoop::main().runUntil([&] { return asking->answers.size() == 1; }, 20));
  web->loadRequest(os::net::Request(url("/page/asked")));
  ASSERT_TRUE(os::RunLoop::main().runUntil([&] { return asking->answers.size() == 2; }, 20));
  EXPECT_EQ(asking->answers, (std::vector<std::string>{"T:50", "T:50"}));
  EXPECT_FALSE(logs.contains("did not answer"));
}

}  // namespace
