// The payment page over the game on the browser engine against the loopback account server's
// charge road: the signed charge query, each result the server can hand back, closing without a
// result, the result address recognised only on the server's own origin, failing cashier pages
// reloaded three times, and a cashier form filled and sent through the driver.
#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/KyBuyInfo.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Screens/Login/KYLoginViewController.h"
#include "REZuzIravurev/Screens/KYPayBasicViewController.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/values/Object.h"
#include "tests/REZuzIravurev/Pages/PageTestSupport.h"

namespace {

using os::Ref;

// A page that also writes down the navigation types it is offered.
class RecordingPayPage : public KYPayBasicViewController {
 public:
  using KYPayBasicViewController::KYPayBasicViewController;
  // The address is written down before the base class decides, so a navigation it refuses is
  // recorded as well. The base class's answer is passed on unchanged, which keeps the page's
  // behaviour the same as in the other tests.
  bool webViewShouldStartLoad(os::ui::WebView* web, const os::net::Request& request,
                              os::ui::WebNavigationType type) override {
    types.push_back({request.url, type});
    return KYPayBasicViewController::webViewShouldStartLoad(web, request, type);
  }
  std::vector<std::pair<std::string, os::ui::WebNavigationType>> types;
};

// Each test opens a payment and then reads what the two observers collected. The lists are emptied
// by nobody else, so a test that pays several times clears posted and closeNotices itself before
// counting again.
class PaymentPage : public pagetest::PageTest {
 protected:
  void SetUp() override {
    pagetest::PageTest::SetUp();
    // The notification's whole object is kept, so a test can check both how many results were
    // posted and what each one said.
    results = os::NotificationCenter::defaultCenter().observe(
        kKyCPBuyResultNotification, nullptr, [this](const os::Notification& n) { posted.push_back(n.object); });
    closes = os::NotificationCenter::defaultCenter().observe(KYCloseSettingViewNotice, nullptr,
                                                             [this](const os::Notification&) { ++closeNotices; });
  }
  // The default record has just a serial and a price of 600, counted in hundredths and therefore
  // shown as 6.00. The three optional entries are set together or left unset, so one flag covers
  // both forms of the charge query.
  static Ref<KyBuyInfo> purchase(bool withOptional = false) {
    Ref<KyBuyInfo> info = KyBuyInfo::make();
    info->setCooOrderSerial(std::string("ORD-2046"));
    info->setProductPrice(600);
    if (withOptional) {
      info->setPayDescription(std::string("60 钻石"));
      info->setServerId(std::string("s7"));
      info->setExt(std::string("role=9"));
    }
    return info;
  }
  // The page presented over the game through the facade's payment entry.
  os::ui::ViewController* pay(const Ref<KyBuyInfo>& info) {
    // An ASSERT macro returns from a void function and cannot be used in one that returns a
    // pointer, so a wrong answer is only noted here. Callers have to check the returned controller
    // for null before using it.
    EXPECT_EQ(ReZuzIravurev::defaultPlatform().KyUniPay(info), 0);
    return game->presentedViewController();
  }
  nlohmann::json chargeRequests() {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& request : server->log())
      if (request["path"] == "/m/charge/wap") out.push_back(request);
    return out;
  }
  // Counts the loads of cashier pages but not the sending of their form: "/cashier/ORD" adds one
  // and "/cashier/submit" adds nothing. Calling rfind with position 0 tests just the start of the
  // path.
  std::size_t cashierLoads() {
    std::size_t n = 0;
    for (const auto& request : server->log())
      n += request["path"].get<std::string>().rfind("/cashier/", 0) == 0 && request["path"] != "/cashier/submit";
    return n;
  }
  // Indexing a const json object with a missing key is undefined, so the key is looked for first.
  // A missing entry then shows up as "(none)" in the failed comparison, while an entry that is not
  // a string throws from get.
  static std::string field(const nlohmann::ordered_json& result, const char* key) {
    return result.contains(key) ? result[key].get<std::string>() : "(none)";
  }

  os::Subscription results, closes;
  std::vector<nlohmann::ordered_json> posted;
  // A count and not a flag, so that a second close of the SDK's pages does not go unnoticed.
  int closeNotices = 0;
};

TEST_F(PaymentPage, TheChargeQueryIsSignedAndCarriesOnlyTheEntriesThatAreSet) {
  for (bool withOptional : {false, true}) {
    // Without emptying the log, the second round would find two charge requests and fail the check
    // for exactly one.
    server->reset();
    posted.clear();
    os::ui::ViewController* page = pay(purchase(withOptional));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(runUntil([&] { return !posted.empty(); }));
    nlohmann::json charges = chargeRequests();
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(charges[0]["method"], "GET");
    EXPECT_TRUE(charges[0]["charge"]["accepted"]) << charges[0]["charge"].dump();
    nlohmann::json query = nlohmann::json::object();
    // The order of the query matters as well as its content. A nlohmann::json object sorts its
    // keys, so query serves for lookups by name and this list keeps the order in which the entries
    // were sent.
    std::vector<std::string> keys;
    for (const auto& p : charges[0]["params"]) {
      query[p["key"].get<std::string>()] = p["value"];
      keys.push_back(p["key"]);
    }
    // The entries run alphabetically up to userId, with ext and serverId in their sorted places
    // when they are set. The description comes after that run and the signature is last. Comparing
    // whole lists also catches an unset entry that is sent empty.
    std::vector<std::string> expected = {"amount", "appId", "appOrder", "channelId"};
    if (withOptional) expected.push_back("ext");
    expected.insert(expected.end(), {"payType", "platform"});
    if (withOptional) expected.push_back("serverId");
    expected.insert(expected.end(), {"t", "token", "userId"});
    if (withOptional) expected.push_back("desc");
    expected.push_back("sign");
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(query["amount"], "600");
    EXPECT_EQ(query["appId"], "1046");
    EXPECT_EQ(query["payType"], "6");
    EXPECT_EQ(query["platform"], "1");
    if (withOptional) {
      // The text must arrive as the very string set on the record, so its non-ASCII characters
      // have to survive the encoding in the query.
      EXPECT_EQ(query["desc"], "60 钻石");
    }
    // The page is taken down by the test so that the next round presents its own on a free game
    // controller.
    page->dismissViewController(false);
    os::ui::Driver::advance(1);
  }
}

TEST_F(PaymentPage, EachResultCodeIsReportedAsTheServerSaysIt) {
  // Here code is what the server hands back, result is what the game is told, and closes says
  // whether the page leaves by itself. "00" is a success although it differs from the text "0",
  // while "", "FAIL" and "0.5" are failures although a lenient integer parse would make 0 of each.
  // Neither shortcut would pass this table.
  struct Case {
    const char* code;
    const char* result;
    bool closes;
  } cases[] = {{"0", "1", false},     {"10004", "0", true}, {"10003", "0", true},
               // A code that is no verdict confirms no payment: the failure road.
               {"", "0", true},       {"FAIL", "0", true},  {"0.5", "0", true}, {"00", "1", false}};
  for (const Case& c : cases) {
    server->setSwitch("m/charge/wap", {{"result_code", c.code}}, 1);
    posted.clear();
    closeNotices = 0;
    os::ui::ViewController* page = pay(purchase());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(runUntil([&] { return !posted.empty(); })) << c.code;
    EXPECT_EQ(field(posted[0], "result"), c.result) << c.code;
    // The error repeats the server's code character for character: "00" is not tidied to "0", and
    // the empty code stays empty.
    EXPECT_EQ(field(posted[0], "error"), c.code) << c.code;
    EXPECT_EQ(posted[0]["buyInfo"]["cooOrderSerial"], "ORD-2046");
    if (!c.closes) {
      const std::vector<std::string> texts = os::ui::Driver::shownTexts();
      EXPECT_NE(std::find(texts.begin(), texts.end(), "您成功支付了6.00元。"), texts.end()) << c.code;
      // Three seconds is well past the delay after which a failed page closes, so a success page
      // still presented here stays until somebody dismisses it.
      os::ui::Driver::advance(3);
      EXPECT_EQ(game->presentedViewController(), page);
      page->dismissViewController(false);
    } else {
      // The result is posted at once but the page stays a moment longer. It must still be up 0.4
      // seconds later and be gone after 0.4 + 0.2 + 1 = 1.6 seconds, which leaves time for the
      // closing itself.
      os::ui::Driver::advance(0.4);
      EXPECT_EQ(game->presentedViewController(), page) << c.code;
      os::ui::Driver::advance(0.2);
      os::ui::Driver::advance(1);
      EXPECT_EQ(game->presentedViewController(), nullptr) << c.code;
      // Only the expired login closes the SDK's pages and starts a new login.
      EXPECT_EQ(closeNotices, std::string(c.code) == "10004" ? 1 : 0) << c.code;
    }
    // Delayed and queued work gets its turn before the results are counted, or a late second one
    // would slip past.
    os::ui::Driver::advance(3);
    os::RunLoop::main().runUntilIdle();
    // One result per page: the page's release posts nothing more.
    EXPECT_EQ(posted.size(), 1u) << c.code;
  }
  // The expired login started a new one: the login page is open.
  KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController();
  // The expired login was the second case, so its login page has to outlast the five payments made
  // after it.
  ASSERT_NE(container, nullptr);
  EXPECT_NE(dynamic_cast<KYLoginViewController*>(container->rootViewController()), nullptr);
}

TEST_F(PaymentPage, ClosingWithoutAResultReportsExactlyOneCancel) {
  // With this switch the charge leads to a cashier page that waits for the player and not straight
  // to a result.
  server->setSwitch("m/charge/wap", {{"html", true}}, 1);
  {
    os::ui::ViewController* page = pay(purchase());
    ASSERT_NE(page, nullptr);
    // From here to the end of the block this name hides the fixture's pay method, so the page has
    // to be opened before it. The raw pointers stay inside the block because closing may release
    // the page.
    auto* pay = dynamic_cast<KYPayBasicViewController*>(page);
    ASSERT_NE(pay, nullptr);
    // Both conditions are needed: the server logs the request before the page has finished
    // loading, and the view is also idle before its load starts.
    ASSERT_TRUE(runUntil([&] { return cashierLoads() == 1 && !pay->payView()->isLoadingState(); }));
    ASSERT_TRUE(os::ui::Driver::tap(pay->payView()->dismissButton()));
  }
  os::ui::Driver::advance(1);
  os::RunLoop::main().runUntilIdle();
  EXPECT_EQ(game->presentedViewController(), nullptr);
  // The count is taken once the page is gone, so a second cancel posted by its release would fail
  // here.
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(field(posted[0], "result"), "0");
  EXPECT_EQ(field(posted[0], "error"), "-18004");
}

// A logout, or the SDK's notice to close its pages, while the cashier waits for the player: the page
// closes as the player's close does, and its cancel goes out at once, while the session the
// payment was made in still holds (before the logout's leave notification).
TEST_F(PaymentPage, ALogoutOrTheCloseNoticeClosesThePageWithItsCancelFirst) {
  struct Case {
    const char* what;
    bool logout;
  } cases[] = {{"a logout", true}, {"the close notice", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first round logs out, so the session is set up anew for each round.
    ReZuzIravurev::setUserId(std::string(pagetest::kUserId));
    ReZuzIravurev::setSessionId(std::string(pagetest::kToken));
    ReZuzIravurev::setCurrentLoginState(2);
    server->setSwitch("m/charge/wap", {{"html", true}}, 1);
    posted.clear();
    std::vector<std::string> heard;
    bool loggedInAtTheCancel = false;
    // One observer hears both notifications, so their order in the list is the order of posting.
    // The login state has to be read inside the callback, because after a logout returns it would
    // say nothing about the moment of the cancel.
    os::Subscription order = os::NotificationCenter::defaultCenter().observe(
        "", nullptr, [&](const os::Notification& n) {
          if (n.name == kKyCPBuyResultNotification) loggedInAtTheCancel = ReZuzIravurev::isLogined();
          if (n.name == kKyCPBuyResultNotification || n.name == kKyCPLeavePlatformNotification) heard.push_back(n.name);
        });
    auto* page = dynamic_cast<KYPayBasicViewController*>(pay(purchase()));
    ASSERT_NE(page, nullptr);
    // The server's log is not emptied between the rounds, so the count is checked as at least one.
    ASSERT_TRUE(runUntil([&] { return cashierLoads() >= 1 && !page->payView()->isLoadingState(); }));
    if (c.logout)
      EXPECT_EQ(ReZuzIravurev::defaultPlatform().KyLogout(0), kKyResultDone);
    else
      ReZuzIravurev::defaultPlatform().KySendCloseSettingView();
    // Neither the clock nor the run loop is advanced before this check, so the cancel has to be
    // posted within the call itself.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(field(posted[0], "result"), "0");
    EXPECT_EQ(field(posted[0], "error"), "-18004");
    EXPECT_TRUE(loggedInAtTheCancel);
    if (c.logout) {
      // Comparing the whole list checks the order and also that each of the two was posted once.
      EXPECT_EQ(heard, (std::vector<std::string>{kKyCPBuyResultNotification, kKyCPLeavePlatformNotification}));
    }
    os::ui::Driver::advance(1);
    os::RunLoop::main().runUntilIdle();
    EXPECT_EQ(game->presentedViewController(), nullptr);
    EXPECT_EQ(posted.size(), 1u) << "the page's release posts nothing more";
    EXPECT_EQ(closeNotices, c.logout ? 0 : 1);
    closeNotices = 0;
  }
}

TEST_F(PaymentPage, OnlyTheServersOwnResultAddressIsAResult) {
  // The address ends in a slash, so the paths below are appended without one.
  const std::string base = server->url();
  const std::string other = "http://127.0.0.1:" + std::to_string(server->port() + 1) + "/";
  // Scheme, host and port must all match: localhost is refused although it names the same machine.
  // The path has to be the result path from its start, so neither a prefix nor a result address
  // carried inside a query counts. The code may stand anywhere in the query and have any value, as
  // 7 shows, but it must be there.
  struct Case {
    std::string url;
    bool result;
  } cases[] = {{base + "m/charge/ret?code=0", true},
               {base + "m/charge/ret?x=1&code=7", true},
               {other + "m/charge/ret?code=0", false},
               {"http://localhost:" + std::to_string(server->port()) + "/m/charge/ret?code=0", false},
               {"https://127.0.0.1:" + std::to_string(server->port()) + "/m/charge/ret?code=0", false},
               {base + "m/charge/return?code=0", false},
               {base + "x/m/charge/ret?code=0", false},
               {base + "cashier/ORD?next=" + base + "m/charge/ret?code=0", false},
               {base + "m/charge/ret", false},
               // Read as the web engine reads it: a backslash ends the host, "name@" is user info.
               {"http://evil.example\\@127.0.0.1:" + std::to_string(server->port()) + "/m/charge/ret?code=0", false},
               {"http://pay@127.0.0.1:" + std::to_string(server->port()) + "/m/charge/ret?code=0", false}};
  for (const Case& c : cases) EXPECT_EQ(KYPayBasicViewController::isResultAddress(c.url), c.result) << c.url;
  EXPECT_EQ(KYPayBasicViewController::successText(600), "您成功支付了6.00元。");
  EXPECT_EQ(KYPayBasicViewController::successText(1), "您成功支付了0.01元。");
  // This amount needs more digits than a 32-bit float holds: 1234567.89 would become 1234567.875
  // and print with a wrong last digit.
  EXPECT_EQ(KYPayBasicViewController::successText(123456789), "您成功支付了1234567.89元。");
}

TEST_F(PaymentPage, AFailingCashierPageIsReloadedThreeTimesAndThenLeft) {
  server->setSwitch("m/charge/wap", {{"drop_cashier", 10}}, 1);
  os::ui::ViewController* page = pay(purchase());
  auto* pay = dynamic_cast<KYPayBasicViewController*>(page);
  ASSERT_NE(pay, nullptr);
  // The web engine itself re-sends a request when a kept-alive connection drops (now and then
  // late), so the fake counts at least the page's four loads and sometimes more; the page's own
  // count is the one that must stop at three reloads.
  ASSERT_TRUE(runUntil([&] { return pay->retryCount() == 3 && cashierLoads() >= 4 && !pay->payView()->isLoadingState(); }));
  // A page that went on reloading would use this time for a fourth reload, which the checks below
  // would show.
  os::ui::Driver::advance(2);
  ASSERT_TRUE(runUntil([&] { return !pay->payView()->webView()->isLoading(); }));
  // The page makes one load and three reloads, four in all. Twice that leaves room for the
  // engine's own repeats and still catches a page that never stops.
  EXPECT_LE(cashierLoads(), 8u);
  EXPECT_EQ(pay->retryCount(), 3);
  // Giving up on the cashier is no verdict on the payment, so the game is told nothing while the
  // page is still open.
  EXPECT_TRUE(posted.empty());
}

TEST_F(PaymentPage, ACashierFormTypedAndSentThroughTheDriverEndsInTheResult) {
  server->setSwitch("m/charge/wap", {{"html", true}, {"result_code", "0"}}, 1);
  // The page is made and presented directly because the facade would create its own page and not
  // the recording one.
  Ref<RecordingPayPage> page = os::make<RecordingPayPage>(purchase());
  game->presentViewController(page, true);
  ASSERT_TRUE(runUntil([&] { return cashierLoads() == 1 && !page->payView()->isLoadingState(); }));
  os::ui::WebView* web = page->payView()->webView();
  ASSERT_TRUE(runUntil([&] { return os::ui::Driver::webHTML(web).find("id=\"card\"") != std::string::npos; }));
  ASSERT_TRUE(os::ui::Driver::tapWebElement(web, "#card"));
  // The engine takes the tap on its own time.
  ASSERT_TRUE(runUntil([&] { return web->evaluateScript("document.activeElement.id") == "card"; }));
  // The text goes to whichever element has the focus, which is why the test waited for the card
  // field to become active.
  os::ui::Driver::typeText("6222020200112233");
  // Reading the field back before sending separates lost typing from a fault in the form's
  // submission.
  EXPECT_EQ(web->evaluateScript("document.getElementById('card').value"), "6222020200112233");
  ASSERT_TRUE(os::ui::Driver::tapWebElement(web, "#submit"));
  ASSERT_TRUE(runUntil([&] { return !posted.empty(); }));
  EXPECT_EQ(field(posted[0], "result"), "1");
  nlohmann::json orders = server->orders();
  ASSERT_EQ(orders["submitted"].size(), 1u);
  EXPECT_EQ(orders["submitted"][0]["card"], "6222020200112233");
  bool formSubmitted = false;
  // Other navigations are recorded too, so one match is enough. The type shows that the engine saw
  // a real form submission and not a plain load of the same address.
  for (const auto& [url, type] : page->types)
    formSubmitted |= url.find("/cashier/submit") != std::string::npos && type == os::ui::WebNavigationType::FormSubmitted;
  EXPECT_TRUE(formSubmitted);
  page->dismissViewController(false);
}

TEST_F(PaymentPage, AFailedPageClosesOnceHoweverManyClosesComeIn) {
  // Both cases bring a second close while the first, started by the expired login, is still
  // waiting for its delay.
  struct Case {
    const char* what;
    bool playerCloses, secondFailure;
  } cases[] = {{"the player closes within the delay", true, false}, {"a second failure address", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server->setSwitch("m/charge/wap", {{"result_code", "10004"}}, 1);
    posted.clear();
    closeNotices = 0;
    auto* page = dynamic_cast<KYPayBasicViewController*>(pay(purchase()));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(runUntil([&] { return !posted.empty(); }));
    if (c.playerCloses) {
      // The page is known to stay for at least 0.4 seconds after its result, so at 0.2 the
      // player's tap still finds the button.
      os::ui::Driver::advance(0.2);
      ASSERT_TRUE(os::ui::Driver::tap(page->payView()->dismissButton()));
    }
    // The delegate method is called directly, as the engine would call it for another result
    // address, so the second failure is sure to arrive before the first one's close.
    if (c.secondFailure)
      page->webViewShouldStartLoad(page->payView()->webView(), os::net::Request(server->url() + "m/charge/ret?code=10004"),
                                   os::ui::WebNavigationType::Other);
    os::ui::Driver::advance(0.6);
    os::ui::Driver::advance(1);
    os::RunLoop::main().runUntilIdle();
    EXPECT_EQ(game->presentedViewController(), nullptr);
    // One expired-login road: one close of the SDK's pages, and the login page it opened stays.
    EXPECT_EQ(closeNotices, 1);
    KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController();
    ASSERT_NE(container, nullptr);
    EXPECT_NE(dynamic_cast<KYLoginViewController*>(container->rootViewController()), nullptr);
    // Left open, this login page would also satisfy the next round's check.
    container->dismiss();
    os::ui::Driver::advance(3);
    os::RunLoop::main().runUntilIdle();
  }
}

}  // namespace
