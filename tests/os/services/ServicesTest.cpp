/*
 * Drives the process-wide push, statistics, WeChat, notification and link clients through their
 * public calls and compares the text each one leaves in its record(). Two kinds of effect arrive
 * late: push completions wait for the main run loop to be drained, and delayed notifications wait
 * for the manual clock to be advanced. Because the clients are singletons, what one test leaves
 * behind would show in the next unless the fixture resets them. Several tests also check that
 * tokens, keys, codes or message bodies stay out of the captured log.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "os/services/LocalNotifications.h"
#include "os/services/PushClient.h"
#include "os/services/StatisticsClient.h"
#include "os/services/UrlOpener.h"
#include "os/services/WeChatClient.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace os;
using namespace os::services;

// The clock and the log capture are members, so they are in place before SetUp runs and outlive
// the test body. A client added to these tests needs its own reset in SetUp, or its record would
// carry over and break the exact comparisons.
class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PushClient::shared().reset();
    StatisticsClient::shared().reset();
    WeChatClient::shared().reset();
    LocalNotifications::shared().reset();
    UrlOpener::shared().reset();
  }
  vorta::test::ScopedManualClock clock_;
  vorta::test::ScopedLogCapture logs_;
};

// The length matters: these 32 characters are what the push test expects to see as "32 bytes" in
// the record.
const std::string kDeviceToken = "9f3c2a7be01d44c8a1b2c3d4e5f60718";
const std::string kStatisticsKey = "stat-key-5f1e9c0d";
const std::string kWeChatId = "wx0d1e2f3a4b5c6d7e";
const std::string kOauthCode = "code-7731aa";

TEST_F(ServicesTest, PushCallsAreRecordedInOrderAndTagCompletionsComeOnMain) {
  auto& push = PushClient::shared();
  push.registerForRemoteNotificationTypes(7);
  push.setupWithOptions(Dictionary::make({{"launchKey", String::make("v")}}));
  push.registerDeviceToken(kDeviceToken);
  push.handleRemoteNotification(Dictionary::make({{"aps", Dictionary::make()}}));
  std::vector<std::string> results;
  // The scripted code serves one call only: setTags reports 6002, and setAlias after it is back to
  // 0.
  push.setNextResultCode(6002);
  push.setTags({"vip", "s1"}, [&](int code, const std::vector<std::string>& tags, const std::string& alias) {
    EXPECT_TRUE(RunLoop::main().isMainThread());
    results.push_back(std::to_string(code) + ":" + std::to_string(tags.size()) + ":" + alias);
  });
  push.setAlias("player42", [&](int code, const std::vector<std::string>& tags, const std::string& alias) {
    results.push_back(std::to_string(code) + ":" + std::to_string(tags.size()) + ":" + alias);
  });
  // Both completions are queued rather than called inside setTags and setAlias, so nothing has
  // arrived until the run loop is drained.
  EXPECT_TRUE(results.empty());
  RunLoop::main().runUntilIdle();
  // Each entry is code:tag count:alias. The tag call gives two tags and an empty alias, "6002:2:",
  // and the alias call gives no tags, "0:0:player42".
  EXPECT_EQ(results, (std::vector<std::string>{"6002:2:", "0:0:player42"}));
  auto texts = push.record().texts();
  // Six client calls leave six lines; setNextResultCode is test scripting and leaves none. ASSERT
  // stops here on a mismatch, since the indexing below would run past the end.
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[0], "registerForRemoteNotificationTypes(7)");
  EXPECT_EQ(texts[1], "setupWithOptions({launchKey})");
  // rfind with position 0 tests for a prefix, so the digest that follows "md5 " is left open.
  EXPECT_EQ(texts[2].rfind("registerDeviceToken(32 bytes, md5 ", 0), 0u);
  EXPECT_EQ(texts[4], "setTags([vip,s1])");
  EXPECT_EQ(texts[5], "setAlias(player42)");
  EXPECT_TRUE(logs_.contains("push: setTags([vip,s1])"));
}

TEST_F(ServicesTest, StatisticsRecordKeepsTheOrderAndValuesOfTheSettings) {
  auto& stats = StatisticsClient::shared();
  stats.setEnableExceptionLog(true);
  stats.setLogStrategy(2);
  stats.setLogSendInterval(1);
  stats.setLogSendWifiOnly(true);
  stats.setSessionResumeInterval(30000);
  stats.setEnableDebug(false);
  stats.startWithAppKey(kStatisticsKey);
  stats.logEventWithDuration("level", "boss", 1200);
  stats.eventStart("shop", "");
  stats.eventEnd("shop", "");
  // The whole list is compared, so order counts as well as values. Booleans are written as on or
  // off, an empty label stays as an empty argument, and the application key shows only as "set".
  EXPECT_EQ(stats.record().texts(),
            (std::vector<std::string>{"setEnableExceptionLog(on)", "setLogStrategy(2)", "setLogSendInterval(1)",
                                      "setLogSendWifiOnly(on)", "setSessionResumeInterval(30000)",
                                      "setEnableDebug(off)", "startWithAppKey(set)",
                                      "logEventWithDuration(level, boss, 1200)", "eventStart(shop, )",
                                      "eventEnd(shop, )"}));
}

// Keeps requests and responses apart, so a test can tell which callback a handled link led to.
class RecordingDelegate final : public WeChatDelegate {
 public:
  void onReq(const Ref<Dictionary>&) override { ++requests; }
  void onResp(const WeChatResponse& r) override { codes.push_back(r.errorCode); }
  int requests = 0;
  std::vector<int> codes;
};

TEST_F(ServicesTest, WeChatAnswersFromItsSettingAndScriptedResponses) {
  auto& wechat = WeChatClient::shared();
  RecordingDelegate delegate;
  EXPECT_TRUE(wechat.registerApp(kWeChatId, "Sorvane"));
  EXPECT_FALSE(wechat.isWXAppInstalled());
  // With WeChat not installed the request is refused, yet it is still recorded, which is why
  // sendReq appears twice in the expected list.
  EXPECT_FALSE(wechat.sendReq({"hello", true, 1}));
  {
    // The setting holds only inside this block; the client reads it at each call, so no reset is
    // needed to see the change.
    vorta::test::ScopedSetting installed("services.wechatInstalled", true);
    EXPECT_TRUE(wechat.isWXAppInstalled());
    EXPECT_TRUE(wechat.sendReq({"hello", true, 1}));
  }
  // No response has been scripted yet, so the link is not handled and the delegate hears nothing.
  // The next link is handled because -2 is waiting.
  EXPECT_FALSE(wechat.handleOpenURL("wx0d1e://oauth?code=" + kOauthCode, &delegate));
  wechat.scriptResponse({-2, "cancelled"});
  EXPECT_TRUE(wechat.handleOpenURL("wx0d1e://pay?code=" + kOauthCode, &delegate));
  EXPECT_EQ(delegate.codes, (std::vector<int>{-2}));
  EXPECT_EQ(delegate.requests, 0);
  EXPECT_EQ(wechat.record().texts(),
            (std::vector<std::string>{"registerApp(set, Sorvane)", "isWXAppInstalled(NO)", "sendReq(hello, textOnly, 1)",
                                      "isWXAppInstalled(YES)", "sendReq(hello, textOnly, 1)",
                                      "handleOpenURL(wx0d1e://oauth)", "handleOpenURL(wx0d1e://pay)"}));
}

// Gathers the log and three records into one string and searches it for the raw values handed in,
// so a leak by either route fails the test.
TEST_F(ServicesTest, NoRecordOrLogLineCarriesATokenKeyOrCode) {
  PushClient::shared().registerDeviceToken(kDeviceToken);
  StatisticsClient::shared().startWithAppKey(kStatisticsKey);
  WeChatClient::shared().registerApp(kWeChatId, "Sorvane");
  WeChatClient::shared().handleOpenURL("wx0d1e://oauth?code=" + kOauthCode + "#state=x", nullptr);
  std::string everything = logs_.text();
  for (auto* r : {&PushClient::shared().record(), &StatisticsClient::shared().record(), &WeChatClient::shared().record()})
    for (const auto& t : r->texts()) everything += "\n" + t;
  // Without this the searches below would pass on empty text and prove nothing.
  ASSERT_FALSE(everything.empty());
  for (const auto& secret : {kDeviceToken, kStatisticsKey, kWeChatId, kOauthCode}) {
    EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
  }
}

TEST_F(ServicesTest, LocalNotificationsFireWhenTheClockReachesThemAndCancelAllDropsThem) {
  auto& centre = LocalNotifications::shared();
  LocalNotification now;
  now.fireAfter = 0;
  now.alertBody = "体力已回满";
  now.alertAction = "打开";
  // Copies the text and action, so the two notifications differ in their delay alone.
  LocalNotification later = now;
  later.fireAfter = 5;
  EXPECT_TRUE(centre.schedule(now));
  EXPECT_TRUE(centre.schedule(later));
  // NaN compares false with every number, so a plain range check could let it through; schedule
  // refuses it, and pending() below still counts one.
  later.fireAfter = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(centre.schedule(later));
  // A delay of 0 fires during schedule, without the clock moving.
  ASSERT_EQ(centre.fired().size(), 1u);
  EXPECT_EQ(centre.fired()[0].alertBody, "体力已回满");
  EXPECT_EQ(centre.fired()[0].alertAction, "打开");
  EXPECT_EQ(centre.pending().size(), 1u);
  // 4.9 s leaves the 5 s notification pending; the further 0.1 s reaches its time exactly and
  // moves it from pending to fired.
  clock_.clock().advance(4.9);
  EXPECT_EQ(centre.pending().size(), 1u);
  clock_.clock().advance(0.1);
  EXPECT_EQ(centre.pending().size(), 0u);
  EXPECT_EQ(centre.fired().size(), 2u);

  centre.setApplicationBadgeNumber(3);
  centre.setApplicationBadgeNumber(0);
  centre.cancelAll();
  EXPECT_EQ(centre.applicationBadgeNumber(), 0);
  // cancelAll empties the fired list too, not just what is still waiting.
  EXPECT_TRUE(centre.fired().empty() && centre.pending().empty());
  EXPECT_EQ(centre.record().texts(),
            (std::vector<std::string>{"scheduleLocalNotification(0 s, badge 0, once, default sound)",
                                      "scheduleLocalNotification(5 s, badge 0, once, default sound)",
                                      "scheduleLocalNotification(refused: the delay is no number)",
                                      "setApplicationIconBadgeNumber(3)", "setApplicationIconBadgeNumber(0)",
                                      "cancelAllLocalNotifications()"}));
  EXPECT_FALSE(logs_.contains("体力已回满"));
}

TEST_F(ServicesTest, OpenedLinksAreKeptWholeAndShownWithoutQueryOrUser) {
  auto& opener = UrlOpener::shared();
  EXPECT_TRUE(opener.openUrl("https://forum.example/thread?tid=9&auth=" + kOauthCode));
  EXPECT_TRUE(opener.openUrl("https://player:" + kOauthCode + "@forum.example/a.JPG"));
  EXPECT_FALSE(opener.openUrl("no scheme here"));
  EXPECT_FALSE(opener.openUrl(""));
  // Refused links are missing here but present in the record, so the two lists have different
  // lengths: two against four.
  EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://forum.example/thread?tid=9&auth=" + kOauthCode,
                                                       "https://player:" + kOauthCode + "@forum.example/a.JPG"}));
  EXPECT_EQ(opener.record().texts(),
            (std::vector<std::string>{"openURL(https://forum.example/thread, opened)",
                                      "openURL(https://forum.example/a.JPG, opened)", "openURL(no scheme here, refused)",
                                      "openURL(, refused)"}));
  EXPECT_FALSE(logs_.contains(kOauthCode));
}

}  // namespace
