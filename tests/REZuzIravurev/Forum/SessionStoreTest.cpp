// The forum session store against the loopback forum server: the login and its cookies, the
// cookie merge, the page script's cache and the profile's 30-minute cache.
#include <sys/stat.h>

#include <filesystem>

#include "REZuzIravurev/Forum/KYBBSDatasources.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/Paths.h"
#include "tests/REZuzIravurev/Forum/ForumFixture.h"

namespace {

using forumtest::ForumTest;

int modeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

TEST_F(ForumTest, TheLoginSendsTheSignedGetAndOpensTheSessionFromTheReplysCookies) {
  KYCookieStore& store = KYCookieStore::sharedCookieStore();
  ASSERT_TRUE(store.requestForCookie());

  nlohmann::json logins = requests("login");
  ASSERT_EQ(logins.size(), 1u);
  const nlohmann::json& login = logins[0];
  EXPECT_EQ(login["method"], "GET");
  nlohmann::json query = paramsFrom(login, "query");
  EXPECT_EQ(query["module"], "login");
  EXPECT_EQ(query["sys"], "ios");
  EXPECT_EQ(query["sdk_version"], "2.0.5");
  EXPECT_EQ(query["channel_id"], "3");  // the transport's channel over the login's own "2"
  EXPECT_EQ(query["user_id"], forumtest::kTestUserId);
  EXPECT_EQ(query["t"], "1700000000");
  EXPECT_EQ(login["sign"]["matched"], true);
  EXPECT_EQ(login["sign"]["case"], "upper");
  ASSERT_TRUE(login["headers"].contains("Cookie"));
  EXPECT_EQ(login["headers"]["Cookie"], "");

  // The header: prefix + name=value; for each cookie, no spaces.
  os::Ref<os::Dictionary> cookies = store.dictionaryCookie();
  ASSERT_TRUE(cookies);
  std::string expected = "ky_auth=" + os::textOf(cookies->object("auth")) + ";ky_saltkey=" +
                         os::textOf(cookies->object("saltkey")) + ";";
  EXPECT_EQ(store.getCookie(), expected);
  EXPECT_EQ(store.stringCookiepre(), "ky_");
  EXPECT_EQ(os::intValue(store.stringFid()), 36);
  EXPECT_TRUE(os::as<os::Number>(store.stringFid()));  // as the server sent it
  EXPECT_EQ(os::intValue(store.stringCustomerFid()), 40);
  EXPECT_EQ(store.stringFormHash().value_or("").size(), 8u);

  // The next request carries the header, and the fake knows the player by it.
  os::Ref<KYBBSBaseDatasource> topics = KYBBSBaseDatasource::kyBBSDatasourceType(1, server_->entry());
  topics->startLoadWithDictionary(nullptr);
  settle();
  nlohmann::json mine = requests("mythread");
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0]["headers"]["Cookie"], expected);
  EXPECT_EQ(mine[0]["session_user"], forumtest::kTestUserId);
  EXPECT_EQ(mine[0]["sign"]["matched"], true);
}

TEST_F(ForumTest, ARefusedTokenAnswersNoAndChangesNothingAndAReplyWithoutCookieOpensNoSession) {
  KYCookieStore& store = KYCookieStore::sharedCookieStore();
  openForumSession();
  std::optional<std::string> header = store.getCookie(), formHash = store.stringFormHash();

  server_->setSwitch("login", {{"messageval", "login_error_is_token_10004"}}, 1);
  EXPECT_FALSE(store.requestForCookie());
  EXPECT_EQ(store.getCookie(), header);
  EXPECT_EQ(store.stringFormHash(), formHash);

  store.cleanCookies();
  EXPECT_FALSE(store.getCookie());
  EXPECT_EQ(os::intValue(store.stringCustomerFid()), 40);  // kept, like the script's version
  EXPECT_EQ(store.stringVersion(), "3");
  server_->setSwitch("login", {{"no_cookie", true}}, 1);
  EXPECT_TRUE(store.requestForCookie());
  EXPECT_FALSE(store.getCookie());
  EXPECT_EQ(os::intValue(store.stringFid()), 36);
  EXPECT_TRUE(store.stringFormHash());

  // A failed login (nothing answers) is a YES with nothing stored. Every attempt is dropped: a GET
  // whose reused connection dies unanswered is sent once more on a new one.
  store.cleanCookies();
  server_->setSwitch("login", {{"drop", true}});
  EXPECT_TRUE(store.requestForCookie());
  EXPECT_FALSE(store.getCookie());
}

TEST_F(ForumTest, CookiesMergeByNameAndCreditRuleNamesAreNeverSent) {
  KYCookieStore& store = KYCookieStore::sharedCookieStore();
  server_->setSwitch("login", {{"creditrule", true}}, 1);
  openForumSession();
  os::Ref<os::Dictionary> first = store.dictionaryCookie();
  EXPECT_TRUE(first->contains("creditrule_last"));
  EXPECT_EQ(store.getCookie()->find("creditrule"), std::string::npos);

  // A reply with rotated values replaces them; its missing names keep theirs.
  server_->setSwitch("mythread", {{"rotate", true}}, 1);
  auto delegate = os::make<forumtest::RecordingDelegate>();
  os::Ref<KYBBSBaseDatasource> topics = KYBBSBaseDatasource::kyBBSDatasourceType(1, server_->entry());
  topics->setDelegate(delegate.get());
  topics->startLoadWithDictionary(nullptr);
  settle();
  os::Ref<os::Dictionary> second = store.dictionaryCookie();
  EXPECT_NE(os::textOf(second->object("saltkey")), os::textOf(first->object("saltkey")));
  EXPECT_EQ(os::textOf(second->object("auth")), os::textOf(first->object("auth")));
  EXPECT_TRUE(second->contains("creditrule_last"));  // absent from that reply, kept
  for (const auto& request : requests()) {
    if (request.contains("headers") && request["headers"].contains("Cookie")) {
      EXPECT_EQ(request["headers"]["Cookie"].get<std::string>().find("creditrule"), std::string::npos);
    }
  }

  // The merge's own rules, one call each.
  const std::string header = *store.getCookie();
  EXPECT_FALSE(store.checkCookie(nullptr));
  EXPECT_FALSE(store.checkCookie(os::Array::make()));  // the server's empty []
  EXPECT_EQ(store.getCookie(), header);
  EXPECT_TRUE(store.checkCookie(os::Dictionary::make({{"extra", os::Number::integer(7)}})));
  EXPECT_EQ(store.getCookie(), header + "ky_extra=7;");
  EXPECT_TRUE(store.checkCookie(os::Dictionary::make({{"extra", os::String::make("7")}})));
  EXPECT_TRUE(os::as<os::Number>(store.dictionaryCookie()->object("extra")));  // same text: kept as it was
  // An entry of another kind stops the merge: what came before it stays, the header does not change.
  EXPECT_FALSE(store.checkCookie(os::Dictionary::make(
      {{"extra", os::String::make("8")}, {"bad", os::Array::make()}, {"late", os::String::make("x")}})));
  EXPECT_EQ(os::textOf(store.dictionaryCookie()->object("extra")), "8");
  EXPECT_FALSE(store.dictionaryCookie()->contains("late"));
  EXPECT_EQ(store.getCookie(), header + "ky_extra=7;");
}

// A cookie that could end or cut the Cookie line, or one that is no scalar, is never stored: the
// next request carries only the session's own header.
TEST_F(ForumTest, CookiesWithControlCharactersOrNestedValuesAreRefusedAndNeverReachAHeader) {
  KYCookieStore& store = KYCookieStore::sharedCookieStore();
  struct Case {
    const char* name;
    os::Ref<os::Dictionary> cookie;
  };
  auto one = [](const char* key, os::Ref<os::Object> value) { return os::Dictionary::make({{key, std::move(value)}}); };
  const Case cases[] = {
      {"CR LF in a value", one("inj", os::String::make("x\r\nX-Injected: 1"))},
      {"a lone LF in a value", one("inj", os::String::make("x\nX-Injected: 1"))},
      {"NUL in a value", one("inj", os::String::make(std::string("x\0y", 3)))},
      {"a tab in a value", one("inj", os::String::make("x\ty"))},
      {"CR LF in a name", one("inj\r\nX-Injected: 1", os::String::make("x"))},
      {"a nested value", one("inj", os::Dictionary::make({{"a", os::Array::make({os::String::make("b")})}}))},
  };
  for (bool first : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (first ? ", first object" : ", merged"));
      store.cleanCookies();
      if (!first) openForumSession();
      const std::optional<std::string> before = store.getCookie();
      EXPECT_FALSE(store.checkCookie(c.cookie));
      EXPECT_EQ(store.getCookie(), before);
      os::Ref<os::Dictionary> kept = store.dictionaryCookie();
      EXPECT_TRUE(!kept || !kept->contains(c.cookie->keys().front()));
    }
  }

  // Through the wire: a forum login whose reply carries such a cookie opens no session from it,
  // and the next request sends no header the cookie made.
  store.cleanCookies();
  server_->setSwitch("login", {{"cookie", {{"auth", "a1"}, {"inj", "x\r\nX-Injected: 1"}}}}, 1);
  EXPECT_TRUE(store.requestForCookie());
  EXPECT_FALSE(store.getCookie());
  openForumSession();
  KYUtil::loadDataFromUrl(server_->entry(), "GET", os::Dictionary::make({{"module", os::String::make("profile")}}).get(),
                          store.getCookie());
  nlohmann::json all = requests();
  ASSERT_FALSE(all.empty());
  for (const auto& request : all) {
    EXPECT_FALSE(request["headers"].contains("X-Injected"));
    if (request["headers"].contains("Cookie")) {
      EXPECT_EQ(request["headers"]["Cookie"].get<std::string>().find("inj"), std::string::npos);
    }
  }
}

TEST_F(ForumTest, ThePageScriptIsFetchedOncePerVersionAndOnlyAcceptableNamesAndTextAreWritten) {
  KYCookieStore& store = KYCookieStore::sharedCookieStore();
  openForumSession();  // the login's temp: version "3", code "a1b2"
  const std::string folder = os::Paths::instance().caches() + "/KYDiscuzJS";
  std::string script;
  ASSERT_TRUE(os::readFile(folder + "/3_a1b2.js", script));
  EXPECT_NE(script.find("function setdata("), std::string::npos);  // the bundle's page script
  EXPECT_EQ(modeOf(folder), 0700);
  EXPECT_EQ(modeOf(folder + "/3_a1b2.js"), 0600);
  EXPECT_EQ(store.jsFilePath(), folder + "/3_a1b2.js");
  nlohmann::json fetches = requests("viewthreadjs");
  ASSERT_EQ(fetches.size(), 1u);
  EXPECT_FALSE(fetches[0]["headers"].contains("Cookie"));
  EXPECT_EQ(paramsFrom(fetches[0], "query")["temp_version"], "3");

  // The same version again: no download. A new one adds a file beside the first.
  store.requestForCookie();
  EXPECT_EQ(requests("viewthreadjs").size(), 1u);
  store.checkJsWithVersion(os::String::make("4"), os::Number::integer(9));
  EXPECT_EQ(requests("viewthreadjs").size(), 2u);
  EXPECT_TRUE(os::fileExists(folder + "/4_9.js"));
  EXPECT_TRUE(os::fileExists(folder + "/3_a1b2.js"));

  // Names that would leave the folder are never used, and nothing is asked for.
  struct Case {
    os::Ref<os::Object> version, code;
  };
  for (const Case& c : {Case{os::String::make("../x"), os::String::make("1")}, Case{os::String::make("5"), os::String::make(".")},
                        Case{os::String::make(".."), os::String::make("2")}, Case{nullptr, os::String::make("2")},
                        Case{os::Null::null(), os::String::make("2")}}) {
    store.checkJsWithVersion(c.version, c.code);
    EXPECT_EQ(store.stringVersion(), "4");
  }
  EXPECT_EQ(requests("viewthreadjs").size(), 2u);

  // An empty body or one that is not UTF-8 writes nothing, so the next login tries again.
  for (const char* base64 : {"", "//4gYmFk"}) {  // nothing, and the bytes ff fe " bad"
    server_->setSwitch("viewthreadjs", {{"script_base64", base64}}, 1);
    store.checkJsWithVersion(os::String::make("6"), os::String::make("z"));
    EXPECT_FALSE(os::fileExists(folder + "/6_z.js"));
  }
  EXPECT_EQ(requests("viewthreadjs").size(), 4u);
}

// UTF-8 as the standard defines it: shortest forms only, no surrogates, nothing above U+10FFFF.
TEST_F(ForumTest, ThePageScriptIsCachedOnlyWhenItIsUtf8AsTheStandardDefinesIt) {
  KYCookieStore& store = KYCookieStore::sharedCookieStore();
  server_->setSwitch("viewthreadjs", {{"script_base64", ""}}, 1);
  store.checkJsWithVersion(os::String::make("8"), os::String::make("u"));  // an empty download: no file
  ASSERT_TRUE(store.jsFilePath());
  const std::string path = *store.jsFilePath();
  ASSERT_FALSE(os::fileExists(path));
  struct Case {
    const char* name;
    std::string bytes;
    bool kept;
  };
  const Case cases[] = {
      {"ASCII", "var a = 1;", true},
      {"two, three and four bytes", "\xC2\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80", true},
      {"the smallest of each length", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", true},
      {"either side of the surrogates", "\xED\x9F\xBF\xEE\x80\x80", true},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", true},
      {"a high surrogate", "\xED\xA0\x80", false},
      {"a low surrogate", "\xED\xBF\xBF", false},
      {"an overlong slash", "\xC0\xAF", false},
      {"an overlong two-byte lead C1", "\xC1\xBF", false},
      {"an overlong three-byte form", "\xE0\x9F\xBF", false},
      {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"lead F5", "\xF5\x80\x80\x80", false},
      {"lead F7", "\xF7\xBF\xBF\xBF", false},
      {"lead FF", "a\xFF", false},
      {"a lone continuation byte", "\x80", false},
      {"a sequence cut at the end", "a\xE4\xB8", false},
      {"a sequence cut by a letter", "\xE4\xB8" "a", false},
      {"a four-byte sequence with a letter last", "\xF0\x9F\x98" "a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.storeJs(c.bytes);
    std::string written;
    EXPECT_EQ(os::readFile(path, written), c.kept);
    if (c.kept) {
      EXPECT_EQ(written, c.bytes);
    }
    std::filesystem::remove(path);
  }
}

// A cookie prefix that would end or cut the Cookie line, or one that is no token, is not stored:
// the store keeps the prefix it had, the header is built with it as before, and the server sees
// no line of the prefix's.
TEST_F(ForumTest, ACookiePrefixThatIsNoTokenIsNotStoredAndTheHeaderIsBuiltAsBefore) {
  KYCookieStore& store = KYCookieStore::sharedCookieStore();
  const std::string prefixes[] = {"pre_\r\nX-Injected: 1\r\nX-Pad: ", "pre_\nX-Injected: 1", "pre_\x7f",
                                  std::string("pre_\0X", 6), "pre _", "pre;x=1;"};
  for (bool first : {true, false}) {
    for (const std::string& prefix : prefixes) {
      SCOPED_TRACE(nlohmann::json(prefix).dump() + (first ? ", no prefix before" : ", after ky_"));
      store.cleanCookies();
      if (!first) openForumSession();
      const std::size_t before = requests().size();
      const std::optional<std::string> kept = store.stringCookiepre();
      server_->setSwitch("login", {{"variables", {{"cookiepre", prefix}}}}, 1);
      ASSERT_TRUE(store.requestForCookie());
      EXPECT_EQ(store.stringCookiepre(), kept);
      os::Ref<os::Dictionary> cookies = store.dictionaryCookie();
      ASSERT_TRUE(cookies);
      const std::string pre = kept.value_or("");
      EXPECT_EQ(store.getCookie(), pre + "auth=" + os::textOf(cookies->object("auth")) + ";" + pre + "saltkey=" +
                                       os::textOf(cookies->object("saltkey")) + ";");

      auto topics = KYBBSBaseDatasource::kyBBSDatasourceType(1, server_->entry());
      topics->startLoadWithDictionary(nullptr);
      settle();
      nlohmann::json all = requests();
      ASSERT_GE(all.size(), before + 2);  // the login (with the script's download) and the list
      const nlohmann::json& mine = all.back();
      EXPECT_EQ(mine["module"], "mythread");
      EXPECT_EQ(mine["headers"]["Cookie"], *store.getCookie());
      EXPECT_EQ(mine["session_user"], forumtest::kTestUserId);
      for (std::size_t i = before; i < all.size(); ++i) {
        EXPECT_FALSE(all[i]["headers"].contains("X-Injected"));
        EXPECT_FALSE(all[i]["headers"].contains("X-Pad"));
      }
    }
  }
  // A prefix that is a token is taken as it comes.
  server_->setSwitch("login", {{"variables", {{"cookiepre", "ky-2.x_"}}}}, 1);
  ASSERT_TRUE(store.requestForCookie());
  EXPECT_EQ(store.stringCookiepre(), "ky-2.x_");
  EXPECT_EQ(store.getCookie()->rfind("ky-2.x_auth=", 0), 0u);
}

TEST_F(ForumTest, TheProfileIsCachedForHalfAnHourUnlessItHasNoUserName) {
  KYCookieStore& store = KYCookieStore::sharedCookieStore();
  openForumSession();
  os::Ref<KYDiscuzPersonalStore> profile = store.getStore();
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->stringUserName, "沃塔玩家");
  EXPECT_EQ(profile->stringCredits, "88");
  EXPECT_EQ(profile->stringCoupon, "5");
  EXPECT_EQ(profile->stringWoZhua, "0");  // the count "null"
  EXPECT_EQ(profile->stringCoin, "300");
  ASSERT_EQ(profile->arrayGolds->count(), 5u);  // four credits, then the total
  auto gold = [&](std::size_t i, const char* key) {
    return os::textOf(os::as<os::Dictionary>(profile->arrayGolds->at(i))->object(key));
  };
  EXPECT_EQ(gold(3, "keyName"), "声望");
  EXPECT_EQ(gold(4, "keyName"), "积分");
  EXPECT_EQ(gold(4, "keyCredit"), "88");
  nlohmann::json asked = requests("profile");
  ASSERT_EQ(asked.size(), 1u);
  nlohmann::json form = paramsFrom(asked[0], "form");
  EXPECT_EQ(form["uid"], forumtest::kTestUserId);
  EXPECT_EQ(form["app_id"], "1046");
  EXPECT_EQ(asked[0]["session_user"], forumtest::kTestUserId);

  EXPECT_EQ(store.getStore(), profile);
  clock_.clock().advance(1800);
  EXPECT_EQ(store.getStore(), profile);
  EXPECT_EQ(requests("profile").size(), 1u);
  clock_.clock().advance(1);
  EXPECT_NE(store.getStore(), profile);
  EXPECT_EQ(requests("profile").size(), 2u);

  // A profile without a user name is asked for at every call.
  server_->setSwitch("profile", {{"json", {{"Variables", nlohmann::json::object()}}}}, 2);
  store.cleanPersonalStore();
  for (int i = 0; i < 2; ++i) {
    os::Ref<KYDiscuzPersonalStore> empty = store.getStore();
    EXPECT_FALSE(empty->stringUserName);
    EXPECT_EQ(empty->stringCredits, "0");
    EXPECT_EQ(empty->stringOnlineTime, "0");
    EXPECT_EQ(empty->arrayGolds->count(), 1u);
  }
  EXPECT_EQ(requests("profile").size(), 4u);
}

// The store's own requests of a session that ends while they are out (as a login after an account
// change runs on a background queue): the login's answer, also a refusal of the old token, and the
// profile's are the last player's and change nothing.
TEST_F(ForumTest, ALoginOrProfileAnsweredAfterTheSessionEndedStoresNothing) {
  KYCookieStore& store = KYCookieStore::sharedCookieStore();
  struct Case {
    const char* module;
    nlohmann::json sw;
  };
  for (const Case& c : {Case{"login", {{"hold", true}}},
                        Case{"login", {{"hold", true}, {"messageval", "login_error_is_token_10004"}}},
                        Case{"profile", {{"hold", true}}}}) {
    SCOPED_TRACE(c.sw.dump());
    ReZuzIravurev::setUserId(std::string(forumtest::kTestUserId));
    ReZuzIravurev::setSessionId(std::string(forumtest::kTestToken));
    const bool profile = std::string(c.module) == "profile";
    if (profile) openForumSession();
    const std::size_t asked = requests(c.module).size();
    server_->setSwitch(c.module, c.sw, 1);
    bool answer = false;
    os::Ref<KYDiscuzPersonalStore> got;
    os::detachThread([&] {
      if (profile)
        got = store.getStore();
      else
        answer = store.requestForCookie();
    });
    ASSERT_TRUE(seen(c.module, asked + 1));
    nextPlayerSignsIn();
    EXPECT_EQ(server_->release(c.module), 1);
    ASSERT_TRUE(os::waitForDetachedThreads(20));
    os::RunLoop::main().runUntilIdle();
    EXPECT_EQ(store.getCookie(), std::nullopt);
    EXPECT_EQ(store.stringFormHash(), std::nullopt);
    EXPECT_EQ(store.personalStoreMain(), nullptr);
    if (profile) {
      ASSERT_TRUE(got);
      EXPECT_FALSE(got->stringUserName);
    } else {
      EXPECT_TRUE(answer);
    }
  }
}

TEST_F(ForumTest, AfterThePlatformLogoutARequestSendsNothingAndReportsTheNetworkError) {
  openForumSession();
  ReZuzIravurev::setCurrentLoginState(ReZuzIravurev::kFullAccount);
  ReZuzIravurev::defaultPlatform().KyLogout(0);
  EXPECT_FALSE(KYCookieStore::sharedCookieStore().getCookie());
  std::size_t before = requests().size();

  auto delegate = os::make<forumtest::RecordingDelegate>();
  os::Ref<KYBBSBaseDatasource> topics = KYBBSBaseDatasource::kyBBSDatasourceType(1, server_->entry());
  topics->setDelegate(delegate.get());
  topics->startLoadWithDictionary(nullptr);
  settle();
  ASSERT_EQ(delegate->results.size(), 1u);
  EXPECT_FALSE(delegate->results[0].success);
  EXPECT_EQ(delegate->results[0].error, "网络连接错误");
  EXPECT_EQ(requests().size(), before);
}

}  // namespace
