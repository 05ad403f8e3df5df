/*
 * Drives the plugin protocol objects from both ends. Calls made on a protocol object are checked
 * against the lines the test plugins record, and results sent through the wrappers are checked at
 * recorder listeners and in the captured log. The fixture loads plugins by name from the one
 * PluginManager and can reach the native object behind each protocol object, which is what the
 * wrappers look up. The recorded calls and the manager outlive a single test, so SetUp clears the
 * first and TearDown ends the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/protocols/PluginFactory.h"
#include "plugin/protocols/PluginManager.h"
#include "plugin/protocols/PluginUtilsIOS.h"
#include "plugin/protocols/ProtocolAds.h"
#include "plugin/protocols/ProtocolAnalytics.h"
#include "plugin/protocols/ProtocolIAP.h"
#include "plugin/protocols/ProtocolShare.h"
#include "plugin/protocols/ProtocolUser.h"
#include "plugin/protocols/ResultWrappers.h"
#include "tests/plugin/support/TestPlugins.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace tessera::plugin;

class PluginProtocolsTest : public ::testing::Test {
 protected:
  // Registration takes effect once per process, so repeating it for each test costs nothing. The
  // call list is static and would otherwise still hold the previous test's lines.
  void SetUp() override {
    plugin_test::registerTestPlugins();
    plugin_test::calls().clear();
  }
  // Without this, a plugin loaded by one test would be handed to the next one with its listener
  // still set.
  void TearDown() override { PluginManager::end(); }

  PluginProtocol* load(const char* name) { return PluginManager::getInstance()->loadPlugin(name); }
  // Gives a borrowed pointer, and p must not be null. A test that needs the native after an unload
  // has to wrap it in a Ref first.
  os::Object* nativeOf(PluginProtocol* p) { return PluginUtilsIOS::nativeDataOf(p)->obj.get(); }
  // Returns a copy, so a stored result does not grow with later calls.
  std::vector<std::string> calls() const { return plugin_test::calls(); }

  // Capturing starts when the fixture is built, before SetUp. Tests that compare the whole of
  // lines() therefore clear it after loading their plugins.
  vorta::test::ScopedLogCapture logs_;
};

// Flattens each result into one string so that code, message and payment info are compared
// together. Code 0, "ok" and productId p1 become "0 ok {productId=p1;}", and an empty info map
// leaves "{}".
struct PayRecorder : PayResultListener {
  std::vector<std::string> results;
  void onPayResult(std::int32_t ret, const char* msg, StringMap info) override {
    std::string line = std::to_string(ret) + " " + msg + " {";
    for (const auto& [k, v] : info) line += k + "=" + v + ";";
    results.push_back(line + "}");
  }
};

struct ShareRecorder : ShareResultListener {
  std::vector<std::string> results;
  void onShareResult(std::int32_t ret, const char* msg) override { results.push_back(std::to_string(ret) + " " + msg); }
};

struct UserRecorder : UserActionListener {
  std::vector<std::string> results;
  // The plugin's name goes into the line to show which protocol object the result arrived with.
  void onActionResult(ProtocolUser* plugin, std::int32_t code, const char* msg) override {
    results.push_back(std::string(plugin->getPluginName()) + " " + std::to_string(code) + " " + msg);
  }
};

// Both callbacks write to one list, so a test also checks the order in which points and results
// arrive.
struct AdsRecorder : AdsListener {
  std::vector<std::string> results;
  void onAdsResult(std::int32_t code, const char* msg) override { results.push_back(std::to_string(code) + " " + msg); }
  void onPlayerGetPoints(ProtocolAds* plugin, std::int32_t points) override {
    results.push_back(std::string(plugin->getPluginName()) + " points " + std::to_string(points));
  }
};

TEST_F(PluginProtocolsTest, TheManagerKeepsOnePluginPerNameUntilItIsUnloaded) {
  PluginProtocol* first = load("TestUserPlugin");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(load("TestUserPlugin"), first);
  // The Ref must be taken before the unload to keep the native alive. A retain count of 1
  // afterwards means this Ref is the last owner.
  os::Ref<os::Object> native(nativeOf(first));
  PluginManager::getInstance()->unloadPlugin("TestUserPlugin");
  // The plugin was released with its protocol object.
  EXPECT_EQ(native->retainCount(), 1);
  EXPECT_EQ(PluginUtilsIOS::protocolOf(native.get()), nullptr);
  PluginProtocol* again = load("TestUserPlugin");
  ASSERT_NE(again, nullptr);
  // The old native is still held here, so its address cannot be reused and a different pointer
  // proves a new object. Comparing with first would prove nothing, because that memory may have
  // been given out again.
  EXPECT_NE(nativeOf(again), native.get());

  EXPECT_EQ(load(""), nullptr);
  EXPECT_EQ(load(nullptr), nullptr);
  // Unloading an unknown or null name has nothing to check afterwards; it only has to return.
  PluginManager::getInstance()->unloadPlugin("NeverLoaded");
  PluginManager::getInstance()->unloadPlugin(nullptr);
}

// TestPayUserPlugin adopts the user interface before the payment one, so getting a ProtocolIAP for
// it shows that the factory's own order decides, not the order of adoption.
TEST_F(PluginProtocolsTest, TheFactoryWrapsByTheFirstAdoptedInterfaceInItsOrder) {
  EXPECT_NE(dynamic_cast<ProtocolUser*>(load("TestUserPlugin")), nullptr);
  EXPECT_NE(dynamic_cast<ProtocolShare*>(load("TestSharePlugin")), nullptr);
  EXPECT_NE(dynamic_cast<ProtocolAds*>(load("TestAdsPlugin")), nullptr);
  EXPECT_NE(dynamic_cast<ProtocolAnalytics*>(load("TestAnalyticsPlugin")), nullptr);
  // Payment is tried before user.
  EXPECT_NE(dynamic_cast<ProtocolIAP*>(load("TestPayUserPlugin")), nullptr);

  logs_.clear();
  // An unknown class gives null without a log line, while a class that exists but adopts no
  // interface the factory wraps gives null and a message.
  EXPECT_EQ(load("NoSuchClass"), nullptr);
  EXPECT_TRUE(logs_.lines().empty());
  EXPECT_EQ(load("TestSocialPlugin"), nullptr);
  EXPECT_EQ(load("TestPlainObject"), nullptr);
  EXPECT_TRUE(logs_.contains("Plugin-x: Plugin TestSocialPlugin not implements a right protocol"));
  EXPECT_TRUE(logs_.contains("Plugin-x: Plugin TestPlainObject not implements a right protocol"));
  // A name that failed is tried again on the next load.
  logs_.clear();
  // Null alone would not tell a new attempt from a remembered failure. With the log just cleared,
  // the message can only come from this load.
  EXPECT_EQ(load("TestSocialPlugin"), nullptr);
  EXPECT_TRUE(logs_.contains("not implements a right protocol"));
}

TEST_F(PluginProtocolsTest, EndDestroysEveryPluginAndTheNextManagerStartsEmpty) {
  // These Refs keep both natives alive past end(), so their retain counts and their missing
  // protocol objects can still be examined.
  os::Ref<os::Object> user(nativeOf(load("TestUserPlugin")));
  os::Ref<os::Object> share(nativeOf(load("TestSharePlugin")));
  PluginManager::end();
  EXPECT_EQ(user->retainCount(), 1);
  EXPECT_EQ(share->retainCount(), 1);
  EXPECT_EQ(PluginUtilsIOS::protocolOf(user.get()), nullptr);
  // Loading after end() starts a new manager, which TearDown ends in turn.
  PluginProtocol* fresh = load("TestUserPlugin");
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(nativeOf(fresh), user.get());
}

TEST_F(PluginProtocolsTest, OnePaymentAtATimeAndTheResultCarriesThatPaymentsInfo) {
  auto* iap = dynamic_cast<ProtocolIAP*>(load("TestPayUserPlugin"));
  ASSERT_NE(iap, nullptr);
  PayRecorder listener;
  iap->setResultListener(&listener);
  // The test plugin only records payForProduct: and reports nothing, so the first payment stays
  // open. The second is refused with a log line and never reaches the plugin, which leaves p1 as
  // the single recorded call.
  iap->payForProduct({{"productId", "p1"}});
  iap->payForProduct({{"productId", "p2"}});
  EXPECT_EQ(calls(), std::vector<std::string>{"TestPayUserPlugin.payForProduct:({productId: \"p1\"})"});
  EXPECT_TRUE(logs_.contains("Plugin-x: Now is paying"));

  // The result closes the open payment and carries its info, p1, not that of the refused p2.
  IAPWrapper::onPayResult(nativeOf(iap), 0, "ok");
  // A second result without a payment carries no info.
  IAPWrapper::onPayResult(nativeOf(iap), 3, "again");
  EXPECT_EQ(listener.results, (std::vector<std::string>{"0 ok {productId=p1;}", "3 again {}"}));
  EXPECT_TRUE(logs_.contains("Plugin-x: Pay result of TestPayUserPlugin is : 0(ok)"));

  // With the earlier payment closed by its result, a new one is accepted again.
  iap->payForProduct({{"productId", "p3"}});
  EXPECT_EQ(calls().back(), "TestPayUserPlugin.payForProduct:({productId: \"p3\"})");
  // This result goes straight to the protocol object instead of through IAPWrapper, while the
  // listener is still in scope.
  iap->onPayResult(0, "done");
}

TEST_F(PluginProtocolsTest, AnEmptyProductInfoIsAFailedPaymentThatNeverReachesThePlugin) {
  auto* iap = dynamic_cast<ProtocolIAP*>(load("TestPayUserPlugin"));
  PayRecorder listener;
  iap->setResultListener(&listener);
  // The whole log is compared below, so lines written while loading must go first.
  logs_.clear();
  iap->payForProduct({});
  EXPECT_EQ(listener.results, std::vector<std::string>{"1 Product info error {}"});
  // The order matters: the failed result is logged before the line about the empty info.
  EXPECT_EQ(logs_.lines(), (std::vector<std::string>{"Plugin-x: Pay result of TestPayUserPlugin is : 1(Product info error)",
                                                     "Plugin-x: The product info is empty for TestPayUserPlugin!"}));
  // The flag stayed clear: the next payment goes through.
  iap->payForProduct({{"productId", "p1"}});
  EXPECT_EQ(calls(), std::vector<std::string>{"TestPayUserPlugin.payForProduct:({productId: \"p1\"})"});
  // A null listener is allowed. The result is then logged instead of delivered.
  iap->setResultListener(nullptr);
  iap->onPayResult(0, "done");
  EXPECT_TRUE(logs_.contains("Plugin-x: Pay result listener of TestPayUserPlugin is null!"));
}

TEST_F(PluginProtocolsTest, EmptyDeveloperOrShareInfoNeverReachesThePlugin) {
  auto* share = dynamic_cast<ProtocolShare*>(load("TestSharePlugin"));
  auto* user = dynamic_cast<ProtocolUser*>(load("TestUserPlugin"));
  logs_.clear();
  share->configDeveloperInfo({});
  user->configDeveloperInfo({});
  // No listener is set yet, so an empty share only leaves its log line.
  share->share({});
  EXPECT_EQ(logs_.lines(), (std::vector<std::string>{"Plugin-x: The developer info is empty for TestSharePlugin!",
                                                     "Plugin-x: The developer info is empty for TestUserPlugin!",
                                                     "Plugin-x: The Share info of TestSharePlugin is empty!"}));
  EXPECT_TRUE(calls().empty());

  ShareRecorder listener;
  share->setResultListener(&listener);
  // The same empty share now also reports code 1 to the listener. The filled one below reaches the
  // plugin, which records it without reporting, so the listener ends up with one result.
  share->share({});
  share->configDeveloperInfo({{"appId", "a"}});
  share->share({{"SharedText", "hi"}});
  EXPECT_EQ(listener.results, std::vector<std::string>{"1 Share info error"});
  EXPECT_EQ(calls(), (std::vector<std::string>{"TestSharePlugin.configDeveloperInfo:({appId: \"a\"})",
                                               "TestSharePlugin.share:({SharedText: \"hi\"})"}));
}

TEST_F(PluginProtocolsTest, WrappersFindTheReportingPluginsProtocolOfTheirOwnKindOnly) {
  auto* user = dynamic_cast<ProtocolUser*>(load("TestUserPlugin"));
  auto* share = dynamic_cast<ProtocolShare*>(load("TestSharePlugin"));
  auto* iap = dynamic_cast<ProtocolIAP*>(load("TestPayUserPlugin"));
  auto* ads = dynamic_cast<ProtocolAds*>(load("TestAdsPlugin"));
  UserRecorder users;
  ShareRecorder shares;
  AdsRecorder adsResults;

  // No listener is set, so this result is logged and dropped. It is not kept for later:
  // users.results holds only the login result further down.
  UserWrapper::onActionResult(nativeOf(user), 0, "success");
  EXPECT_TRUE(logs_.contains("Plugin-x: Listener of plugin TestUserPlugin not set correctly"));
  user->setActionListener(&users);
  share->setResultListener(&shares);
  ads->setAdsListener(&adsResults);
  // The plugin reports from inside login, so the listener has its result as soon as the call
  // returns.
  user->login();
  ShareWrapper::onShareResult(nativeOf(share), 0, "shared");
  // The parameter is passed by address and has to live through the call. The plugin's
  // reportPoints: sends the 7 as points and then a fixed ads result with code 1, hence the two
  // lines in that order.
  PluginParam seven(7);
  ads->callFuncWithParam("reportPoints", {&seven});
  EXPECT_EQ(adsResults.results, (std::vector<std::string>{"TestAdsPlugin points 7", "1 ads"}));
  EXPECT_EQ(users.results, std::vector<std::string>{"TestUserPlugin 0 success"});
  EXPECT_EQ(shares.results, std::vector<std::string>{"0 shared"});
  EXPECT_TRUE(logs_.contains("Plugin-x: Share result of TestSharePlugin is : 0(shared)"));

  logs_.clear();
  // A payment plugin (also a user plugin by interface) is no user protocol object.
  UserWrapper::onActionResult(nativeOf(iap), 0, "x");
  // Each wrapper looks for a protocol object of its own kind behind the native. The user plugin
  // has a ProtocolUser, which neither the share nor the ads wrapper accepts, and a null native
  // ends in the same kind of message.
  ShareWrapper::onShareResult(nativeOf(user), 0, "x");
  AdsWrapper::onAdsResult(nativeOf(user), 0, "x");
  IAPWrapper::onPayResult(nullptr, 0, "x");
  SocialWrapper::onSocialResult(nativeOf(ads), 0, "x");
  EXPECT_EQ(logs_.lines(), (std::vector<std::string>{"Plugin-x: Can't find the C++ object of the User plugin",
                                                     "Plugin-x: Can't find the C++ object of the Share plugin",
                                                     "Plugin-x: Can't find the C++ object of the ads plugin",
                                                     "Plugin-x: Can't find the C++ object of the IAP plugin",
                                                     "Plugin-x: Can't find the C++ object of the Social plugin"}));
  // Still just the login result, so none of the mismatched reports leaked through to the user
  // listener.
  EXPECT_EQ(users.results.size(), 1u);
}

TEST_F(PluginProtocolsTest, AdsAndAnalyticsForwardTheirOperationsWithTheirArguments) {
  auto* ads = dynamic_cast<ProtocolAds*>(load("TestAdsPlugin"));
  auto* analytics = dynamic_cast<ProtocolAnalytics*>(load("TestAnalyticsPlugin"));
  AdsRecorder listener;
  ads->setAdsListener(&listener);
  EXPECT_EQ(ads->getAdsListener(), &listener);
  ads->showAds({{"type", "banner"}}, 4);
  ads->hideAds({{"type", "banner"}});
  ads->queryPoints();
  ads->spendPoints(12);
  PluginParam three(3);
  ads->callFuncWithParam("reportPoints", {&three});
  // The entries are written with eventLabel first, but the recorded line shows duration first: the
  // order here is not preserved.
  StringMap params{{"eventLabel", "l"}, {"duration", "5"}};
  analytics->startSession("key");
  analytics->stopSession();
  analytics->setSessionContinueMillis(30000);
  analytics->setCaptureUncaughtException(false);
  analytics->logError("e1", "boom");
  // Without parameters the call still goes to the two-argument selector, with nil as the second
  // argument, and not to the plugin's logEvent: method.
  analytics->logEvent("ev");
  analytics->logEvent("ev2", &params);
  analytics->logTimedEventBegin("t");
  analytics->logTimedEventEnd("t");
  // reportPoints is missing from this list because the plugin's method for it does not record
  // itself. Its effect shows in the listener's results instead.
  EXPECT_EQ(calls(), (std::vector<std::string>{
                         "TestAdsPlugin.showAds:position:({type: \"banner\"}, int 4)",
                         "TestAdsPlugin.hideAds:({type: \"banner\"})",
                         "TestAdsPlugin.queryPoints()",
                         "TestAdsPlugin.spendPoints:(int 12)",
                         "TestAnalyticsPlugin.startSession:(\"key\")",
                         "TestAnalyticsPlugin.stopSession()",
                         "TestAnalyticsPlugin.setSessionContinueMillis:(int 30000)",
                         "TestAnalyticsPlugin.setCaptureUncaughtException:(bool 0)",
                         "TestAnalyticsPlugin.logError:withMsg:(\"e1\", \"boom\")",
                         "TestAnalyticsPlugin.logEvent:withParam:(\"ev\", nil)",
                         "TestAnalyticsPlugin.logEvent:withParam:(\"ev2\", {duration: \"5\", eventLabel: \"l\"})",
                         "TestAnalyticsPlugin.logTimedEventBegin:(\"t\")",
                         "TestAnalyticsPlugin.logTimedEventEnd:(\"t\")",
                     }));
  EXPECT_EQ(listener.results, (std::vector<std::string>{"TestAdsPlugin points 3", "1 ads"}));
}

}  // namespace
