// The maker's-account button of the older upgrade in the window of a temporary account: the
// account fake's sign-in page in the real web view with a cookie jar of its own, fitted to the
// view's width by the page's script, filled and sent through the driver; the landing completes the
// session and opens the my-account page, and a refusal shows its message and loads the page again.
#include "REZuzIravurev/UserCenter/Older/KYPerfectOlderPages.h"
#include "os/net/CookieJar.h"
#include "os/web/Web.h"
#include "tests/REZuzIravurev/OlderWindow/OlderWindowFixture.h"

namespace {

using olderwindow::OlderWindowTest;
using os::ui::Driver;

class OlderOAuth : public OlderWindowTest {
 protected:
  void SetUp() override {
    OlderWindowTest::SetUp();
    ASSERT_TRUE(os::web::install()) << "these tests need a display";
    logInAs(olderwindow::kGuest, true);
    overlay = overGame(KYSettingMainView::initWithMainView());
    box = overlay->theSettingView();
    ASSERT_NE(box, nullptr);
    auto* start = dynamic_cast<KYPerfectInfoViewController*>(box->topViewController());
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(Driver::tap(start->buttonPerfect()));
    Driver::advance(1);
    page = dynamic_cast<KYPerfectThirdViewController*>(box->topViewController());
    ASSERT_NE(page, nullptr);
  }
  static bool waitFor(const std::function<bool()>& done) {
    return settleUntil([&] {
      Driver::advance(0);
      return done();
    });
  }
  // Waits for a sign-in form not yet used, marks it used, fills it and sends it. After a refusal the
  // used form stays shown until the page's new load replaces it, and a form filled before that
  // would be lost with it.
  void signIn() {
    os::ui::WebView* web = page->webViewMain();
    ASSERT_TRUE(waitFor([&] {
      return Driver::webHTML(web).find("id=\"submit\"") != std::string::npos && !page->lock() &&
             web->evaluateScript("String(window.vortaFormUsed === undefined)") == "true";
    }));
    web->evaluateScript("window.vortaFormUsed = true");
    ASSERT_TRUE(Driver::tapWebElement(web, "#account"));
    ASSERT_TRUE(waitFor([&] { return web->evaluateScript("document.activeElement.id") == "account"; }));
    Driver::typeText("player one");
    ASSERT_TRUE(Driver::tapWebElement(web, "#submit"));
  }
  std::size_t startLoads() { return accountRequests("/moauth").size(); }

  os::Ref<KYSettingMainView> overlay;
  KYSettingMainViewController* box = nullptr;
  KYPerfectThirdViewController* page = nullptr;
};

TEST_F(OlderOAuth, TheMakersPageIsFittedToTheViewAndItsLandingCompletesTheSession) {
  const os::net::CookieJar::Policy shared = os::net::CookieJar::shared().policy();
  EXPECT_EQ(page->topViewMain()->labelTitle()->text(), "凯罗诺账号完善");
  EXPECT_EQ(page->typeMain(), 3);
  ASSERT_NE(page->cookieJar(), nullptr);
  EXPECT_EQ(page->webViewMain()->cookieJar(), page->cookieJar());
  EXPECT_EQ(page->cookieJar()->policy(), os::net::CookieJar::Policy::Always);
  EXPECT_TRUE(page->lock()) << "loading";
  signIn();
  // Fitted by the page's script to the web view's width.
  EXPECT_EQ(page->webViewMain()->evaluateScript("document.body.style.width"), "302px");
  ASSERT_TRUE(waitFor([&] { return dynamic_cast<KYMYAccountViewController*>(box->topViewController()) != nullptr; }));
  EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kFullAccount);
  EXPECT_EQ(ReZuzIravurev::getCurrentLoginType(), 3);
  EXPECT_EQ(ReZuzIravurev::userName(), std::optional<std::string>(olderwindow::kGuest.userName));
  EXPECT_EQ(posted, (std::vector<std::string>{KYUserPerfectSuccessNotice, kKyCPUserImproveAccount}));
  auto* account = dynamic_cast<KYMYAccountViewController*>(box->topViewController());
  EXPECT_FALSE(account->theType());
  EXPECT_EQ(box->viewControllers().size(), 1u);
  EXPECT_TRUE(accountRequests("/m/home").empty()) << "the landing page is never loaded";
  EXPECT_EQ(os::net::CookieJar::shared().policy(), shared);
}

TEST_F(OlderOAuth, ARefusedAccountShowsItsMessageOrTheDefaultAndLoadsThePageAgain) {
  struct Row {
    nlohmann::json landing;
    const char* shown;
  };
  for (const Row& row : {Row{{{"error", 2}, {"msg", "该账号已绑定"}}, "该账号已绑定"}, Row{{{"error", 1}}, "绑定失败"}}) {
    SCOPED_TRACE(row.shown);
    Driver::advance(4);
    const std::size_t loads = startLoads();
    account_->setSwitch("m/home", row.landing, 1);
    signIn();
    ASSERT_TRUE(waitFor([&] { return page->messageViewMain()->labelMessage()->text() == row.shown; }));
    EXPECT_TRUE(waitFor([&] { return startLoads() > loads; })) << "the page loads again";
    EXPECT_EQ(box->topViewController(), page);
    EXPECT_EQ(ReZuzIravurev::getCurrentLoginState(), ReZuzIravurev::kTemporaryAccount);
  }
  EXPECT_TRUE(posted.empty());
}

}  // namespace
