/*
 * Drives the built-in statistics and sharing plugins through their protocol objects and compares
 * what reaches the client behind each. Both clients keep a record of their calls as text, and each
 * test checks the whole list, so a missing, extra or reordered call fails. The plugins have to be
 * registered before the manager can load them by name. Since the clients are shared by the
 * process, their records are emptied before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/services/StatisticsClient.h"
#include "os/services/WeChatClient.h"
#include "plugin/plugins/BuiltInPlugins.h"
#include "plugin/protocols/PluginManager.h"
#include "plugin/protocols/PluginParam.h"
#include "plugin/protocols/ProtocolAnalytics.h"
#include "plugin/protocols/ProtocolShare.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace tessera::plugin;
using os::services::StatisticsClient;
using os::services::WeChatClient;

class BuiltInPluginsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerBuiltInPlugins();
    StatisticsClient::shared().reset();
    WeChatClient::shared().reset();
  }
  // Ends the manager after each test, so the next one asks a new manager for its plugin.
  void TearDown() override { PluginManager::end(); }

  std::vector<std::string> statistics() const { return StatisticsClient::shared().record().texts(); }
  std::vector<std::string> wechat() const { return WeChatClient::shared().record().texts(); }

  vorta::test::ScopedLogCapture logs_;
};

TEST_F(BuiltInPluginsTest, TheStatisticsPluginConfiguresTheClientInOrderAndLogsItsEvents) {
  auto* analytics = dynamic_cast<ProtocolAnalytics*>(PluginManager::getInstance()->loadPlugin("AnalyticsBaidu"));
  ASSERT_NE(analytics, nullptr);
  EXPECT_EQ(analytics->getSDKVersion(), "v3.2");
  EXPECT_EQ(analytics->getPluginVersion(), "v1.0");
  analytics->startSession("stat-key-1");
  // Neither this nor logError leaves an entry in the record: the start is followed directly by the
  // resume interval.
  analytics->stopSession();
  analytics->logError("e", "m");
  analytics->setSessionContinueMillis(30000);
  analytics->setCaptureUncaughtException(false);
  // Without parameters the label is empty and the duration 0.
  analytics->logEvent("open");
  // The label and the duration are picked out by these two keys; the duration is given as text and
  // reaches the client as the number 1500.
  StringMap params{{"eventLabel", "lvl"}, {"duration", "1500"}};
  analytics->logEvent("level", &params);
  analytics->logTimedEventBegin("fight");
  analytics->logTimedEventEnd("fight");
  PluginParam channel("appstore");
  // Methods are found by their name as text, so the spelling here has to be exactly the plugin's.
  analytics->callFuncWithParam("setChannle", {&channel});
  PluginParam event("tap");
  analytics->callFuncWithParam("logEvent", {&event});
  // The six settings come ahead of startWithAppKey. The record says only that a key was set, and
  // the check below the list makes sure that the log doesn't show it either.
  EXPECT_EQ(statistics(), (std::vector<std::string>{
                              "setEnableExceptionLog(on)",
                              "setLogStrategy(2)",
                              "setLogSendInterval(1)",
                              "setLogSendWifiOnly(on)",
                              "setSessionResumeInterval(60)",
                              "setEnableDebug(off)",
                              "startWithAppKey(set)",
                              "setSessionResumeInterval(30000)",
                              "setEnableExceptionLog(on)",
                              "logEventWithDuration(open, , 0)",
                              "logEventWithDuration(level, lvl, 1500)",
                              "eventStart(fight, )",
                              "eventEnd(fight, )",
                              "setChannelId(appstore)",
                              "logEvent(tap, )",
                          }));
  EXPECT_FALSE(logs_.contains("stat-key-1"));
}

TEST_F(BuiltInPluginsTest, TheSharingPluginSendsTextOnlyMessagesAndReportsNothing) {
  auto* share = dynamic_cast<ProtocolShare*>(PluginManager::getInstance()->loadPlugin("ShareWeixin"));
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->getSDKVersion(), "1.4.2");
  EXPECT_EQ(share->getPluginVersion(), "1.0");
  // An empty map sends nothing, so the record begins with the next call. A map that has entries
  // but no SharedText, as in the third call, still sends a message with empty text.
  share->share({});
  share->share({{"SharedText", "level 3 cleared"}});
  share->share({{"title", "no text"}});
  PluginParam text("hello");
  share->callFuncWithParam("shareText", {&text});
  // Messages from share() end in 1, the one from shareText in 0.
  EXPECT_EQ(wechat(), (std::vector<std::string>{"sendReq(level 3 cleared, textOnly, 1)", "sendReq(, textOnly, 1)",
                                                "sendReq(hello, textOnly, 0)"}));
  EXPECT_FALSE(share->callBoolFuncWithParam("isWXAppInstalled", {}));
  {
    // The answer follows the setting at the time of each call; the plugin does not keep the
    // earlier one.
    vorta::test::ScopedSetting installed("services.wechatInstalled", true);
    EXPECT_TRUE(share->callBoolFuncWithParam("isWXAppInstalled", {}));
  }
  // The calls above ran without debug mode and left no such line; the same calls are logged once
  // it is on.
  EXPECT_FALSE(logs_.contains("share invoked"));
  share->setDebugMode(true);
  share->share({{"SharedText", "x"}});
  share->callFuncWithParam("shareText", {&text});
  EXPECT_TRUE(logs_.contains("share invoked ("));
  EXPECT_TRUE(logs_.contains("shareText invoked (hello)"));
}

}  // namespace
