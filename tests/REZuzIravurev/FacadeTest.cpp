/*
 * Checks the parts of the platform facade that need no account server: its settings, the single
 * instance, session token, login type and notification names, along with the bundle information
 * and the screens' fallback. The facade and the bundle information take their start values once
 * per process, so tests of those values run in a process of their own, with the settings put in
 * place before the first use. The others share one process and its static session and cookie
 * store, so they have to leave those as later tests expect them.
 */
#include <gtest/gtest.h>

#include <string>

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "os/foundation/BundleInfo.h"
#include "os/foundation/UserDefaults.h"
#include <nlohmann/json.hpp>
#include "REZuzIravurev/KYScreens.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/OwnProcess.h"
#include "tests/support/ScreensRecorder.h"
#include "tests/support/TestSupport.h"

namespace {

using vorta::test::ScopedSetting;

// A setter answers true when it took the value and false when it refused it, and after a refusal
// the getter must still give the earlier value. The id, key and channel can each be read under two
// names, and both names give the same value.
TEST(PlatformFacadeTest, SettersRefuseEmptyAndNonPositiveValuesAndKeepTheOldOnes) {
  // The facade's values as it is first made: in a process of its own.
  vorta::test::inProcessOfItsOwn([&] {
    ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
    EXPECT_EQ(facade.appId(), 0);
    EXPECT_EQ(facade.appKey(), "");
    EXPECT_EQ(facade.ChannelId(), "2");
    EXPECT_EQ(facade.appName(), "塔沃游戏平台");
    EXPECT_FALSE(facade.KYShouldPostKeyboardDismissNotification());

    EXPECT_TRUE(facade.setAppId(1001));
    EXPECT_FALSE(facade.setAppId(0));
    EXPECT_FALSE(facade.setAppId(-5));
    EXPECT_EQ(facade.appId(), 1001);
    EXPECT_EQ(facade.KYAppId(), 1001);

    EXPECT_TRUE(facade.setAppKey("first-key"));
    EXPECT_FALSE(facade.setAppKey(""));
    EXPECT_EQ(facade.KYAppKey(), "first-key");

    EXPECT_TRUE(facade.setChannelId("3"));
    EXPECT_FALSE(facade.setChannelId(""));
    EXPECT_EQ(facade.KYChannelId(), "3");

    // setAppName ignores none; setKYAppName stores it, and the default name answers again.
    facade.setAppName("战棋");
    // The two name setters differ on none: this one keeps the old name, while setKYAppName clears
    // it and so brings the default back.
    facade.setAppName(std::nullopt);
    EXPECT_EQ(facade.appName(), "战棋");
    facade.setKYAppName(std::nullopt);
    EXPECT_EQ(facade.appName(), "塔沃游戏平台");

    facade.setKyShouldPostKeyboardDismissNotification(true);
    EXPECT_TRUE(facade.KYShouldPostKeyboardDismissNotification());
    // This setter's name differs from the one above in the case of a single letter; both change
    // the same value.
    facade.setKYShouldPostKeyboardDismissNotification(false);
    EXPECT_FALSE(facade.KYShouldPostKeyboardDismissNotification());
  });
}

TEST(PlatformFacadeTest, OnlyOneFacadeExists) {
  // Only while no facade was made: in a process of its own.
  vorta::test::inProcessOfItsOwn([&] {
    // This has to be the first use of the facade in the process. It makes the instance that
    // defaultPlatform then returns; a second allocation gives null instead of another object.
    os::Ref<ReZuzIravurev> first = ReZuzIravurev::allocWithZone();
    ASSERT_TRUE(first);
    EXPECT_EQ(&ReZuzIravurev::defaultPlatform(), first.get());
    EXPECT_FALSE(ReZuzIravurev::allocWithZone());
    EXPECT_EQ(&ReZuzIravurev::defaultPlatform(), first.get());
  });
}

TEST(PlatformFacadeTest, AutoRotationStartsOnForATabletOnly) {
  // The facade made on this device: in a process of its own.
  vorta::test::inProcessOfItsOwn([&] {
    // The start value is taken from the device when the facade is made, so the setting must be in
    // place before defaultPlatform is first called.
    ScopedSetting idiom("device.idiom", "pad");
    EXPECT_TRUE(ReZuzIravurev::defaultPlatform().KyShouldAutoRotation());
  });
}

TEST(PlatformFacadeTest, AutoRotationStartsOffForAPhone) {
  // The facade made on this device: in a process of its own.
  vorta::test::inProcessOfItsOwn([&] {
    ScopedSetting idiom("device.idiom", "phone");
    EXPECT_FALSE(ReZuzIravurev::defaultPlatform().KyShouldAutoRotation());
  });
}

// The forum session belongs to the token it was opened under. setSessionId compares the new token
// with the old one and empties the cookie store if they differ; setting the same token again must
// not log the player out of the forum.
TEST(PlatformFacadeTest, ANewSessionTokenDropsTheForumSessionAndTheSameOneDoesNot) {
  KYCookieStore& store = KYCookieStore::sharedCookieStore();
  EXPECT_EQ(&store, &KYCookieStore::sharedCookieStore());
  // Needs a process in which no earlier test has left a session token behind.
  EXPECT_FALSE(ReZuzIravurev::isLogined());
  // Fills the cookie, form hash and forum id. The cookie entry sid with the value 1 reads back as
  // "sid=1;".
  auto openForumSession = [&store] {
    store.checkCookie(os::Dictionary::make({{"sid", os::String::make("1")}}));
    store.setStringFormHash("abc");
    store.setStringFid(os::String::make("2"));
  };

  ReZuzIravurev::setSessionId("token-a");
  EXPECT_TRUE(ReZuzIravurev::isLogined());
  openForumSession();
  ReZuzIravurev::setSessionId("token-a");
  EXPECT_EQ(store.getCookie(), "sid=1;");

  struct Case {
    std::optional<std::string> token;
    bool logined;
  };
  // The token goes from a to b and then to none, a change each time. The store is filled again in
  // each pass because the change before emptied it, and the last pass leaves no session for later
  // tests.
  for (const Case& c : {Case{"token-b", true}, Case{std::nullopt, false}}) {
    openForumSession();
    ReZuzIravurev::setSessionId(c.token);
    EXPECT_EQ(ReZuzIravurev::sessionId(), c.token);
    EXPECT_EQ(ReZuzIravurev::isLogined(), c.logined);
    EXPECT_FALSE(store.dictionaryCookie());
    EXPECT_FALSE(store.getCookie());
    EXPECT_FALSE(store.stringCookiepre());
    EXPECT_FALSE(store.personalStoreMain());
    EXPECT_FALSE(store.stringFormHash());
    EXPECT_FALSE(store.stringFid());
  }

  // The profile alone goes, the session stays.
  openForumSession();
  store.cleanPersonalStore();
  EXPECT_FALSE(store.personalStoreMain());
  EXPECT_EQ(store.getCookie(), "sid=1;");
}

TEST(PlatformFacadeTest, EachNotificationNameIsItsOwnText) {
  const std::pair<const char*, const char*> names[] = {
      {kKyCPLoginNotification, "kKyCPLoginNotification"},
      {kKyCPLeavePlatformNotification, "kKyCPLeavePlatformNotification"},
      {kKyCPBuyResultNotification, "kKyCPBuyResultNotification"},
      {kKyCPLeaveGameHelpNotification, "kKyCPLeaveGameHelpNotification"},
      {kKyCPLeaveSettingNotification, "kKyCPLeaveSettingNotification"},
      {kKyCPUserPortraitDidChange, "kKyCPUserPortraitDidChange"},
      {kKyCPUserInfoDidChange, "kKyCPUserInfoDidChange"},
      {kKyCPUserImproveAccount, "kKyCPUserImproveAccount"},
      {kKyKeyboardNeedDismissNotification, "kKyKeyboardNeedDismissNotification"},
      {kKyCPCheckNotification, "kKyCPCheckNotification"},
      {kKyCPResetPasswordNotification, "kKyCPResetPasswordNotification"},
      {kKyCPRegisterNotification, "kKyCPRegisterNotification"},
      {KYCloseSettingViewNotice, "KYCloseSettingViewNotice"},
      {KYSessionWillEndNotice, "KYSessionWillEndNotice"},
  };
  // Compares the characters; a plain equality on these pointers would compare addresses.
  for (const auto& [name, text] : names) EXPECT_STREQ(name, text);
}

// A login type as the stores and replies hold it, read by every reader alike: saturated to 32
// bits, never wrapped (4294967295 wrapped is -1, the temporary account).
TEST(PlatformFacadeTest, ALoginTypeIsReadSaturatedToThirtyTwoBits) {
  // A stored value and the type it must read as. 2147483648 is one past the largest value and
  // stays at that limit, -4294967297 wrapped would be -1, and the twenty-digit text does not even
  // fit 64 bits. 2.9 loses its fraction; text without a number, a null object and a missing value
  // all read as 0.
  struct Row {
    os::Ref<os::Object> value;
    std::int32_t type;
  } rows[] = {
      {os::String::make("3"), 3},
      {os::String::make("-1"), -1},
      {os::String::make("4294967295"), INT32_MAX},
      {os::String::make("2147483648"), INT32_MAX},
      {os::String::make("-4294967295"), INT32_MIN},
      {os::String::make("99999999999999999999"), INT32_MAX},
      {os::Number::integer(4294967295LL), INT32_MAX},
      {os::Number::integer(-4294967297LL), INT32_MIN},
      {os::Number::real(1e300), INT32_MAX},
      {os::Number::real(2.9), 2},
      {os::String::make("abc"), 0},
      {os::Null::null(), 0},
      {nullptr, 0},
  };
  for (const Row& row : rows) {
    // A missing value has no description to ask for, so it gets a label of its own.
    SCOPED_TRACE(row.value ? row.value->description() : "(missing)");
    EXPECT_EQ(ReZuzIravurev::loginTypeOf(row.value.get()), row.type);
  }
}

TEST(PlatformFacadeTest, AutoLoginIsTheDefaultsFlag) {
  vorta::test::ScopedAppHome home;
  // The defaults are reset once the home is in place, so that the first read finds no flag from
  // earlier tests, and again at the end, so that the flag set here does not reach later ones.
  os::UserDefaults::resetStandard();
  EXPECT_FALSE(ReZuzIravurev::isAutoLogin());
  os::UserDefaults::standard().setBool("autoLogin", true);
  EXPECT_TRUE(ReZuzIravurev::isAutoLogin());
  os::UserDefaults::resetStandard();
}

TEST(PlatformFacadeTest, TheBundleInformationComesFromTheAppSettingsOnce) {
  // Read at first use: in a process of its own, where this use is the first.
  vorta::test::inProcessOfItsOwn([&] {
    // All three settings must stand before the first call of mainBundleInfo, which keeps what it
    // reads.
    ScopedSetting shortVersion("app.shortVersion", "2.0.1");
    ScopedSetting version("app.version", "201");
    ScopedSetting identifier("app.bundleId", "com.example.game");
    const nlohmann::ordered_json& info = os::mainBundleInfo();
    // The dump is compared as text, so the order of the keys counts as well.
    EXPECT_EQ(info.dump(),
              R"({"CFBundleShortVersionString":"2.0.1","CFBundleVersion":"201","CFBundleIdentifier":"com.example.game"})");
    // A change after the first use must not show: the version stays 201.
    ScopedSetting later("app.version", "999");
    EXPECT_EQ(os::mainBundleInfo()["CFBundleVersion"], "201");
  });
}

}  // namespace

namespace {

// KYScreens::current() can be called with no screens installed: the toast then becomes a log line
// that names the operation but leaves out its text.
TEST(PlatformScreensSeamTest, WithoutScreensAToastIsOneLogLineAndARecorderHearsIt) {
  vorta::test::ScopedLogCapture log;
  KYScreens::current().toast("网络连接错误");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"KYScreens: toast (no screens installed)"}));
  {
    // The recorder takes the calls for as long as it lives; after this block the toast goes to the
    // log again.
    vorta::test::ScreensRecorder recorder;
    KYScreens::current().toast("a");
    KYScreens::current().toast("b");
    EXPECT_EQ(recorder.toasts(), (std::vector<std::string>{"a", "b"}));
  }
  // Drops the line of the first toast, so that the count of 1 below stands for "c" alone.
  log.clear();
  KYScreens::current().toast("c");
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
