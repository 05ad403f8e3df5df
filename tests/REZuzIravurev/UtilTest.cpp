/*
 * Checks the KYUtil helpers in two ways. The server-based tests send real requests to a loopback
 * fake, then compare what it recorded (address, headers, body, its own verdict on the sign) with
 * fixed expectations. The others call a helper directly, with the clock, settings, app home or
 * interface table replaced for the length of a scope. Signing reads the session and configuration
 * held by the shared ReZuzIravurev facade, so tests that change either put it back before they
 * end. Expected signs and stored bytes depend on the clock standing at 1700000000.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>
#include <string>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/crypto/Aes.h"
#include "os/crypto/Base64.h"
#include "os/crypto/Md5.h"
#include "os/device/Interfaces.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/Paths.h"
#include "os/net/CookieJar.h"
#include "os/foundation/UserDefaults.h"
#include "os/values/ValueConversion.h"
#include "tests/REZuzIravurev/AccountServerFixture.h"
#include "tests/support/ScopedSetting.h"

namespace {

using vorta::test::AccountServerTest;
using vorta::test::kTestAppId;
using vorta::test::kTestAppKey;
using vorta::test::kTestToken;
using vorta::test::kTestUserId;
using vorta::test::ScopedSetting;

// Header names are compared without regard to case, as HTTP requires. The "<absent>" text keeps a
// header that was not sent apart from one sent with an empty value; the wire-form cases expect
// both.
std::string headerOf(const nlohmann::json& request, const std::string& name) {
  for (const auto& [key, value] : request["headers"].items())
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  return "<absent>";
}

// The fake logs bodies as Base64 so that arbitrary bytes survive the JSON log. A body that cannot
// be decoded comes back as "", the same as an empty one.
std::string base64Decoded(const nlohmann::json& request) {
  return os::crypto::base64Decode(request["body_base64"].get<std::string>()).value_or("");
}

using KYUtilServerTest = AccountServerTest;

TEST_F(KYUtilServerTest, TheCommonSetIsEmptyLoggedOutAndSignedInUpperCaseLoggedIn) {
  EXPECT_EQ(KYUtil::getSign()->count(), 0u);

  logIn();
  os::Ref<os::Dictionary> set = KYUtil::getSign();
  // The comparison covers order as well as names, so a reordered set fails here even if its sign
  // is right.
  EXPECT_EQ(set->keys(), (std::vector<std::string>{"user_id", "app_id", "access_token", "t", "sign", "channel_id"}));
  EXPECT_EQ(os::textOf(set->object("t")), "1700000000");
  EXPECT_EQ(os::textOf(set->object("channel_id")), "3");

  // The fake recomputes the sign with its own MD5.
  os::Ref<os::Object> reply = KYUtil::loadDataFromUrl(server_->url("api/profile"), "GET", nullptr, std::nullopt);
  // This stops the test when the reply is no dictionary, before the request log is read.
  ASSERT_TRUE(os::as<os::Dictionary>(reply));
  nlohmann::json request = requests().at(0);
  EXPECT_EQ(request["sign"], (nlohmann::json{{"recipe", "getSign"}, {"case", "upper"}, {"matched", true}}));
}

// Workers sign while the main thread logs two users in and out: every set a worker gets is one
// whole session (a user's id with that user's token and the sign of both), or a set cut short
// where the session had no token yet; never a torn or mixed text.
TEST_F(KYUtilServerTest, WorkersSignWithOneWholeSessionWhileTheMainThreadLogsInAndOut) {
  struct User {
    std::string id, token;
  };
  // Ids of different lengths, so a copy torn between two of them shows.
  const User users[] = {{"10000000000000000", "tok-a1"}, {"100000000000000000", "tok-b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2"}};
  std::atomic<bool> stop{false};
  std::atomic<int> signedSets{0}, bad{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&] {
      while (!stop) {
        os::Ref<os::Dictionary> set = KYUtil::getSign();
        // A logged-out moment gives an empty set. It is skipped and not counted, so signedSets
        // grows only with sets that were fully compared.
        if (set->count() == 0) continue;
        const std::string id = os::textOf(set->object("user_id"));
        // The whole id must match one user. The shorter id is a prefix of the longer, so a prefix
        // test would let a cut copy pass.
        const User* user = id == users[0].id ? &users[0] : id == users[1].id ? &users[1] : nullptr;
        if (!user) {
          ++bad;
          continue;
        }
        if (!set->contains("access_token")) continue;  // between the id and the token of a login
        const std::string token = os::textOf(set->object("access_token"));
        // The sign is worked out again from the set's own values, in the order user id, app id,
        // token, time, key. A sign made from another moment's token therefore differs even when
        // each field looks valid by itself.
        const std::string sign = KYUtil::UtilMD5(id + os::textOf(set->object("app_id")) + token +
                                                 os::textOf(set->object("t")) + kTestAppKey);
        if (token != user->token || os::textOf(set->object("sign")) != sign) ++bad;
        ++signedSets;
      }
    });
  }
  // The loop ends early once a worker has found a bad set, since more rounds would add nothing.
  for (int i = 0; i < 20000 && bad == 0; ++i) {
    const User& user = users[i % 2];
    // The order of these four calls matters: the id is set before the token, and the token is
    // cleared before the id. The id so changes only while there is no token, and one user's id
    // beside the other's token is never a state the main thread made.
    ReZuzIravurev::setUserId(user.id);
    ReZuzIravurev::setSessionId(user.token);
    ReZuzIravurev::setSessionId(std::nullopt);
    ReZuzIravurev::setUserId(std::nullopt);
  }
  // The workers sign at least once more while a session holds.
  ReZuzIravurev::setUserId(users[0].id);
  // The session has to stand before the wait below, because a worker that sees no token skips its
  // set without counting it and the count would not move.
  ReZuzIravurev::setSessionId(users[0].token);
  const int before = signedSets;
  while (signedSets < before + 4) std::this_thread::yield();
  // The flag has to be raised before the joins, or the workers would loop on. They hold references
  // to this test's locals, so they must end before it returns.
  stop = true;
  for (auto& t : workers) t.join();
  ReZuzIravurev::setSessionId(std::nullopt);
  ReZuzIravurev::setUserId(std::nullopt);
  // Workers only count failures, and the checks wait until every thread is joined. A fatal
  // assertion before that would return with joinable threads, and destroying one of those ends the
  // process.
  EXPECT_EQ(bad, 0);
  // This guards against a pass in which no worker compared a complete set.
  EXPECT_GT(signedSets, 0);
}

// Workers sign while the main thread configures the facade again and again, as every
// configuration of the kit does: each sign a worker makes is whole, with one of the two keys and
// channels as they were set (the keys differ in length, so a torn copy shows; a key freed under a
// worker is the sanitizer build's to see).
TEST_F(KYUtilServerTest, WorkersSignWithWholeKeysWhileTheMainThreadConfiguresAgain) {
  struct Configuration {
    std::int32_t appId;
    std::string key, channel;
  };
  const Configuration configurations[] = {{kTestAppId, kTestAppKey, "3"},
                                          {2046, "Zx8Wq2Lm4Np6Rt0Vb3Hc5Jd7Kf9Gs1Ay3Eu5Io7", "31-long-channel-text"}};
  logIn();
  std::atomic<bool> stop{false};
  std::atomic<int> signedSets{0}, bad{0};
  // Tries both keys, since a worker cannot know which one was set when it signed. Any text that
  // matches neither key was signed with something that was never configured.
  auto signedWithOne = [&](const std::string& text, const std::string& sign, bool upper) {
    const os::crypto::HexCase hexCase = upper ? os::crypto::HexCase::Upper : os::crypto::HexCase::Lower;
    for (const Configuration& c : configurations)
      if (os::crypto::md5HexOfText(text + c.key, hexCase) == sign) return true;
    return false;
  };
  // Key and channel are checked apart: the facade takes them in separate calls, so a set may
  // rightly carry one configuration's key and the other's channel.
  auto knownChannel = [&](const std::string& channel) {
    return channel == configurations[0].channel || channel == configurations[1].channel;
  };
  // The list is built before the threads start and the test does not change it afterwards, so the
  // workers can share it.
  os::Ref<os::Array> list = os::Array::make();
  list->add(os::Dictionary::make({{"userId", os::String::make(kTestUserId)}}));
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    // The worker number is captured by value, because the loop variable changes and goes out of
    // scope while the thread runs.
    workers.emplace_back([&, w] {
      while (!stop) {
        // Workers 0 and 2 take the session's set, with an upper-case sign; workers 1 and 3 sign
        // the one-entry list, with a lower-case sign. Both signing paths thus run against the same
        // changes of configuration.
        if (w % 2 == 0) {
          os::Ref<os::Dictionary> set = KYUtil::getSign();
          // The app id is taken from the set itself, so either configured id passes as long as the
          // sign was made over that same id.
          const std::string text = os::textOf(set->object("user_id")) + os::textOf(set->object("app_id")) +
                                   os::textOf(set->object("access_token")) + os::textOf(set->object("t"));
          if (!signedWithOne(text, os::textOf(set->object("sign")), true) ||
              !knownChannel(os::textOf(set->object("channel_id"))))
            ++bad;
        } else {
          os::Ref<os::Dictionary> set = KYUtil::signParameter(*list);
          if (!signedWithOne(std::string(kTestUserId) + os::textOf(set->object("t")), os::textOf(set->object("sign")),
                             false) ||
              !knownChannel(os::textOf(set->object("channel_id"))))
            ++bad;
        }
        // Every round counts here, unlike in the login test, because the session stays in place
        // for the whole run.
        ++signedSets;
      }
    });
  }
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  for (int i = 0; i < 20000 && bad == 0; ++i) {
    const Configuration& c = configurations[i % 2];
    facade.setAppId(c.appId);
    facade.setAppKey(c.key);
    facade.setChannelId(c.channel);
  }
  // The count is taken after the last change, so the wait asks for eight further sets before the
  // workers are stopped.
  const int before = signedSets;
  while (signedSets < before + 8) std::this_thread::yield();
  stop = true;
  for (auto& t : workers) t.join();
  // The facade is shared, so the test's own values go back. After a full run the last round is i =
  // 19999, and 19999 % 2 = 1 leaves the second configuration, with app id 2046, in force.
  facade.setAppId(kTestAppId);
  facade.setAppKey(kTestAppKey);
  facade.setChannelId("3");
  ReZuzIravurev::setSessionId(std::nullopt);
  ReZuzIravurev::setUserId(std::nullopt);
  EXPECT_EQ(bad, 0);
  EXPECT_GT(signedSets, 0);
}

// Only values go into the signed text, in list order: "1" and 2 give "12", followed by the time
// and the key. The names "a" and "b" and the channel id are not part of it, so the order of the
// list decides the sign.
TEST_F(KYUtilServerTest, OrderedSigningSignsTheValuesThenTimeAndKeyInLowerCase) {
  os::Ref<os::Array> list = os::Array::make({os::Dictionary::make({{"a", os::String::make("1")}}),
                                             os::Dictionary::make({{"b", os::Number::integer(2)}})});
  os::Ref<os::Dictionary> signedSet = KYUtil::signParameter(*list);
  EXPECT_EQ(signedSet->keys(), (std::vector<std::string>{"a", "b", "t", "sign", "channel_id"}));
  EXPECT_EQ(os::textOf(signedSet->object("sign")),
            os::crypto::md5Hex(std::string("12") + "1700000000" + kTestAppKey, os::crypto::HexCase::Lower));

  // With no values the signed text is just the time and the key; the set still gets a sign.
  os::Ref<os::Dictionary> empty = KYUtil::signParameter(*os::Array::make());
  EXPECT_EQ(os::textOf(empty->object("sign")), os::crypto::md5Hex(std::string("1700000000") + kTestAppKey));

  KYUtil::loadLoginDataFromUrl(server_->url("m/api/check"), "POST", signedSet.get(), std::nullopt);
  EXPECT_EQ(requests().at(0)["sign"], (nlohmann::json{{"recipe", "signParameter"}, {"case", "lower"}, {"matched", true}}));
}

TEST_F(KYUtilServerTest, TheLoadersWireForms) {
  // A cookie is put in the shared jar on purpose. A loader that fell back on the jar would send
  // jar=1 and fail the cookie comparison.
  os::net::CookieJar::shared().storeFromHeaders({{"Set-Cookie", "jar=1; Path=/"}}, server_->url(), server_->url());
  // One value for each encoding rule: "a b&c" must arrive as a%20b%26c, the number 7 as plain
  // text, and the Data entry must be left out of the form.
  os::Ref<os::Dictionary> forum = os::Dictionary::make({{"module", os::String::make("forum")},
                                                        {"q", os::String::make("a b&c")},
                                                        {"n", os::Number::integer(7)},
                                                        {"skip", os::Data::make("bytes")}});
  // One loader call and the exact request it must put on the wire; the name is printed when a
  // comparison fails.
  struct Case {
    const char* name;
    std::function<void()> send;
    std::string target;  // path and raw query
    std::string cookie;  // the Cookie header, "<absent>" when none is sent
    std::string body;    // the form body
  };
  // No user is logged in here, so the forms hold just the caller's parameters. The data loader
  // leaves a bare "?" when there is nothing to put in the address and, on POST, repeats the module
  // there as well as in the body. The file loader's POST leaves the address as given, while its
  // GET moves the whole form into it.
  std::vector<Case> cases = {
      {"data GET, logged out, no parameters",
       [&] { KYUtil::loadDataFromUrl(server_->url("forum"), "GET", nullptr, std::nullopt); }, "/forum?", "", ""},
      {"data POST with a module and a cookie",
       [&] { KYUtil::loadDataFromUrl(server_->url("forum"), "post", forum.get(), std::string("sid=9")); },
       "/forum?module=forum", "sid=9", "module=forum&q=a%20b%26c&n=7"},
      {"login POST: no signed set, no cookie",
       [&] { KYUtil::loadLoginDataFromUrl(server_->url("forum"), "POST", forum.get(), std::string("sid=9")); },
       "/forum?module=forum", "<absent>", "module=forum&q=a%20b%26c&n=7"},
      {"file POST: no module in the address, no cookie",
       [&] { KYUtil::loadFileContentFromUrl(server_->url("forum"), "POST", forum.get()); }, "/forum", "<absent>",
       "module=forum&q=a%20b%26c&n=7"},
      {"file GET", [&] { KYUtil::loadFileContentFromUrl(server_->url("forum"), "GET", forum.get()); },
       "/forum?module=forum&q=a%20b%26c&n=7", "<absent>", ""},
  };
  for (const Case& c : cases) {
    // Clearing the log makes entry 0 the request of this case and not that of an earlier one.
    server_->reset();
    c.send();
    nlohmann::json request = requests().at(0);
    EXPECT_EQ(request["raw_target"], c.target) << c.name;
    EXPECT_EQ(headerOf(request, "Cookie"), c.cookie) << c.name;
    EXPECT_EQ(base64Decoded(request), c.body) << c.name;
  }
}

// The three paths stand for the outcomes a loader has to tell apart: a JSON reply, a reply that is
// not JSON, and a connection dropped without a reply.
TEST_F(KYUtilServerTest, TheLoadersResults) {
  server_->setSwitch("json", {{"json", {{"code", 3}, {"msg", "m"}}}});
  server_->setSwitch("text", {{"body", "not json"}});
  server_->setSwitch("drop", {{"drop", true}});
  EXPECT_EQ(os::toJson(KYUtil::loadDataFromUrl(server_->url("json"), "GET", nullptr, std::nullopt).get()),
            nlohmann::ordered_json({{"code", 3}, {"msg", "m"}}));
  // An unreadable reply gives null, while a lost connection gives a dictionary with an "error"
  // text. Callers have to handle both forms.
  EXPECT_FALSE(KYUtil::loadDataFromUrl(server_->url("text"), "GET", nullptr, std::nullopt));
  EXPECT_EQ(os::toJson(KYUtil::loadDataFromUrl(server_->url("drop"), "GET", nullptr, std::nullopt).get()),
            nlohmann::ordered_json({{"error", "加载失败,请重试"}}));
  // The login loader reports the same dropped connection with a different text from the data
  // loader's.
  EXPECT_EQ(os::toJson(KYUtil::loadLoginDataFromUrl(server_->url("drop"), "GET", nullptr, std::nullopt).get()),
            nlohmann::ordered_json({{"error", "网络连接错误"}}));
  // The file loader hands the body back unparsed, so text that is not JSON is a success here; its
  // failure is an empty optional.
  EXPECT_EQ(KYUtil::loadFileContentFromUrl(server_->url("text"), "GET", nullptr), "not json");
  EXPECT_EQ(KYUtil::loadFileContentFromUrl(server_->url("drop"), "GET", nullptr), std::nullopt);
  EXPECT_FALSE(KYUtil::loadImageDataFormUrl(server_->url("drop"), nullptr, std::nullopt, "head"));
}

TEST_F(KYUtilServerTest, TheUploadBodyIsTheFixtureAndTheServerSplitsIt) {
  logIn();
  os::net::CookieJar::shared().storeFromHeaders({{"Set-Cookie", "jar=1; Path=/"}}, server_->url(), server_->url());
  // The length is given because the first byte is zero and would otherwise end the text at once.
  // The literal is split after \x01 since the "a" of "avatar" would be read as another hex digit.
  // The line break and dashes inside check that file content is not mistaken for a part boundary.
  std::string file("\x00\x01" "avatar\r\n--not a boundary\xff", 27);
  os::Ref<os::Dictionary> params =
      os::Dictionary::make({{"type", os::String::make("avatar")}, {"avatar", os::Data::make(file)}});
  server_->setSwitch("upload", {{"json", {{"code", 0}, {"url", "x"}}}});
  os::Ref<os::Data> reply = KYUtil::loadImageDataFormUrl(server_->url("upload"), params.get(), std::string("sid=9"), "head");
  ASSERT_TRUE(reply);
  EXPECT_EQ(os::toJson(KYUtil::ParseJSONData(reply.get(), false, {}).get()), nlohmann::ordered_json({{"code", 0}, {"url", "x"}}));

  nlohmann::json request = requests().at(0);
  std::string expected;
  ASSERT_TRUE(os::readFile(vorta::test::fixturePath("sdk/upload-body.bin"), expected));
  // The body is compared byte for byte, so the fixture file is tied to the test user, app id, key,
  // channel, clock, boundary and order of parts. Changing any of them means making the fixture
  // anew.
  EXPECT_EQ(base64Decoded(request), expected);
  EXPECT_EQ(headerOf(request, "Content-Type"), "multipart/form-data; boundary=KYUtilUpload7c3F9aQ2mZ8xW4");
  // The caller's cookie (the forum's session), never the shared jar's.
  EXPECT_EQ(headerOf(request, "Cookie"), "sid=9");
  // Eight parts are the six entries of the signed common set plus the caller's "type" and
  // "avatar". The file comes last, at index 7.
  ASSERT_EQ(request["parts"].size(), 8u);
  const nlohmann::json& filePart = request["parts"][7];
  EXPECT_EQ(filePart["name"], "avatar");
  EXPECT_EQ(filePart["filename"], "head.png");
  EXPECT_EQ(filePart["content_type"], "content/unknown");
  // The hash of the received part equals that of all 27 bytes, so nothing was cut or altered on
  // the way.
  EXPECT_EQ(filePart["md5"], os::crypto::md5Hex(file));
  EXPECT_EQ(request["sign"]["matched"], true);
}

TEST_F(KYUtilServerTest, AnExpiredLoginClosesThePageAtOnceAndToastsLater) {
  int closes = 0;
  os::Subscription closing = os::NotificationCenter::defaultCenter().observe(
      KYCloseSettingViewNotice, nullptr, [&](const os::Notification&) { ++closes; });
  // The code is held as a general object because a reply may carry it as text or as a number, and
  // both must be recognised.
  struct Case {
    os::Ref<os::Object> code;
    bool expired;
  };
  for (const Case& c : {Case{os::String::make("10004"), true}, Case{os::Number::integer(10004), true},
                        Case{os::Number::integer(10005), false}}) {
    // Both records are emptied for each case, or a toast or close from the case before would be
    // counted again.
    screens_.clear();
    closes = 0;
    KYUtil::checkErrorCode(c.code.get());
    // The count is read before the run loop moves, which shows that the close notice is posted
    // within the call itself.
    EXPECT_EQ(closes, c.expired ? 1 : 0) << os::textOf(c.code);
    // The two steps bracket the toast's delay: nothing at 0.29 seconds, shown by 0.29 + 0.02 =
    // 0.31.
    os::RunLoop::main().advance(0.29);
    EXPECT_TRUE(screens_.toasts().empty());
    os::RunLoop::main().advance(0.02);
    EXPECT_EQ(screens_.toasts(), c.expired ? std::vector<std::string>{"本次登录失效，请重新登录"} : std::vector<std::string>{});
  }
}

TEST(KYUtilTest, TheEncryptionHelperNeedsItsSeparatorSettingAndNeverLogsIt) {
  vorta::test::ScopedManualClock clock;
  vorta::test::ScopedLogCapture logs;
  // This call has to come before the setting is made: it shows that a missing separator gives null
  // and a log line naming the setting, not encryption with some default.
  EXPECT_FALSE(KYUtil::encryptData("plain", "key"));
  EXPECT_TRUE(logs.contains("platform.ivSeparator"));

  ScopedSetting separator("platform.ivSeparator", "#q!");
  std::string key = "0123456789abcdef0123456789abcdef";
  // A hundred bytes fill at least seven 16-byte blocks, 112 bytes, which make 152 Base64
  // characters. That is long enough for the line break checked below.
  os::Ref<os::Dictionary> result = KYUtil::encryptData(std::string(100, 'x'), key);
  ASSERT_TRUE(result);
  // The "iv" entry carries the time, not the IV itself; the receiver has to derive the IV from it.
  EXPECT_EQ(os::textOf(result->object("iv")), "1700000000");
  std::string data = os::textOf(result->object("data"));
  EXPECT_EQ(data.substr(64, 2), "\r\n");  // Base64 in lines of 64
  // The receiver rebuilds the IV from the time, the separator and the key.
  std::string iv = os::crypto::md5Hex("1700000000#q!" + key).substr(16);
  EXPECT_EQ(os::crypto::aes256CbcDecrypt(*os::crypto::base64Decode(data), os::crypto::aes256Key(key), iv),
            std::string(100, 'x'));
  EXPECT_FALSE(logs.contains("#q!"));
}

TEST(KYUtilTest, Validators) {
  struct Case {
    bool (*check)(const std::optional<std::string>&);
    std::optional<std::string> text;
    bool valid;
  };
  // 38 letters and the 12 characters of "@example.com" make exactly 50, the longest address
  // accepted; the case with one more "a" has 51 and is refused.
  const std::string local50 = std::string(38, 'a') + "@example.com";  // 50 characters
  // The phone cases pin the accepted prefixes from both sides: 147 passes and 146 fails, 155
  // passes and 154 fails, 180 passes and 181 fails. The two numbers with a comma have the right
  // length, so they catch a pattern that takes a comma as a valid third character. A missing text
  // is invalid for the validators tried with it, yet counts as empty for isEmptyOrNull.
  const Case cases[] = {
      {KYUtil::validateEmail, "first.last-x@mail.example.com", true},
      {KYUtil::validateEmail, local50, true},
      {KYUtil::validateEmail, "a" + local50, false},
      {KYUtil::validateEmail, "no-at.example.com", false},
      {KYUtil::validateEmail, std::nullopt, false},
      {KYUtil::validateTel, "13012345678", true},
      {KYUtil::validateTel, "13912345678", true},
      {KYUtil::validateTel, "14712345678", true},
      {KYUtil::validateTel, "15012345678", true},
      {KYUtil::validateTel, "15312345678", true},
      {KYUtil::validateTel, "15512345678", true},
      {KYUtil::validateTel, "15912345678", true},
      {KYUtil::validateTel, "18012345678", true},
      {KYUtil::validateTel, "18512345678", true},
      {KYUtil::validateTel, "18912345678", true},
      {KYUtil::validateTel, "15412345678", false},
      {KYUtil::validateTel, "14612345678", false},
      {KYUtil::validateTel, "18112345678", false},
      {KYUtil::validateTel, "18,12345678", false},
      {KYUtil::validateTel, "15,12345678", false},
      {KYUtil::validateTel, "1301234567", false},
      {KYUtil::validateTel, "", false},
      {KYUtil::validateNickname, "玩家_01", true},
      {KYUtil::validateNickname, "玩 家", false},
      {KYUtil::validateNickname, "player-1", false},
      {KYUtil::validateNickname, "", false},
      {KYUtil::validateSecurityCode, "1234", true},
      {KYUtil::validateSecurityCode, "12a4", false},
      {KYUtil::validateSecurityCode, "", false},
      {KYUtil::validateSecurityCode, std::nullopt, false},
      {KYUtil::isPureInt, "42", true},
      {KYUtil::isPureInt, "-7", true},
      {KYUtil::isPureInt, " 42 ", true},
      {KYUtil::isPureInt, "4.2", false},
      {KYUtil::isPureInt, "42a", false},
      {KYUtil::isPureInt, "", false},
      {KYUtil::isEmptyOrNull, " \n\t", true},
      {KYUtil::isEmptyOrNull, std::nullopt, true},
      {KYUtil::isEmptyOrNull, " x ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.check(c.text), c.valid) << c.text.value_or("<none>");
}

TEST(KYUtilTest, DisplayLengthCountsTheNonZeroBytesOfEachUnit) {
  // Counted over UTF-16 units: "a" and "b" have one non-zero byte each and U+73A9 has two, so 1 +
  // 1 + 2 = 4.
  EXPECT_EQ(KYUtil::convertToInt(std::string("ab玩")), 4);
  EXPECT_EQ(KYUtil::convertToInt(std::nullopt), 0);
  EXPECT_EQ(KYUtil::convertToInt(std::string("")), 0);
  EXPECT_EQ(KYUtil::convertToInt(std::string("一")), 1);  // U+4E00: its low byte is zero
}

// Makes the input for the inflation test. By zlib's convention a windowBits of 15 writes a zlib
// stream and 15 + 16 a gzip one.
std::string compress(const std::string& text, int windowBits) {
  z_stream stream{};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives the most a single finishing call can need, so one deflate with Z_FINISH
  // completes the stream and no loop is required.
  std::string out(deflateBound(&stream, text.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  // The buffer was made for the worst case; cutting it to total_out removes the unused zero bytes
  // that would otherwise trail the stream.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

TEST(KYUtilTest, InflationTakesZlibAndGzipAndRefusesJunk) {
  // A text that inflates to many times its compressed size, so the output buffer must grow.
  std::string text;
  // Each line is 7 bytes, so the text is 14000 bytes long and highly repetitive.
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i % 10) + "\n";
  os::Ref<os::Data> fromZlib = KYUtil::uncompressData(os::Data::make(compress(text, 15)).get());
  os::Ref<os::Data> fromGzip = KYUtil::uncompressData(os::Data::make(compress(text, 15 + 16)).get());
  ASSERT_TRUE(fromZlib && fromGzip);
  EXPECT_EQ(fromZlib->bytes(), text);
  EXPECT_EQ(fromGzip->bytes(), text);

  // The fixed seed gives the same junk bytes on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string junk(256, '\0');
  for (char& c : junk) c = static_cast<char>(random());
  EXPECT_FALSE(KYUtil::uncompressData(os::Data::make(junk).get()));
  EXPECT_FALSE(KYUtil::uncompressData(os::Data::make("").get()));
  // Half a stream starts with a valid header and inflates for a while. It must still give null,
  // not the part recovered so far.
  std::string cut = compress(text, 15);
  EXPECT_FALSE(KYUtil::uncompressData(os::Data::make(cut.substr(0, cut.size() / 2)).get()));
}

TEST(KYUtilTest, JsonParsing) {
  // Null data, empty data and broken JSON all give null, so a caller cannot tell them apart by the
  // result.
  EXPECT_FALSE(KYUtil::ParseJSONData(nullptr, false, {}));
  EXPECT_FALSE(KYUtil::ParseJSONData(os::Data::make("").get(), false, {}));
  EXPECT_FALSE(KYUtil::ParseJSONData(os::Data::make("{oops").get(), false, {}));
  os::Ref<os::Array> one = os::cast<os::Array>(KYUtil::ParseJSONData(os::Data::make("[5]").get(), false, {}));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->count(), 1u);
  // This is "[5]" in little-endian UTF-16 behind its byte order mark, 2 + 3 * 2 = 8 bytes. The
  // length is explicit because of the zero bytes, and the literal is split so that "5" is not read
  // as part of \x00.
  std::string utf16("\xFF\xFE[\x00" "5\x00]\x00", 8);
  EXPECT_TRUE(os::as<os::Array>(KYUtil::ParseJSONData(os::Data::make(utf16).get(), true, {})));
}

TEST(KYUtilTest, TheFileStoreTakesPlainNamesOnly) {
  vorta::test::ScopedAppHome home;
  os::Ref<os::Object> value = os::fromJson(nlohmann::ordered_json{{"a", 1}, {"b", {"x"}}});
  KYUtil::StorageInfo(value.get(), "draft");
  EXPECT_EQ(os::toJson(KYUtil::RemoveInfoFrom("draft").get()), nlohmann::ordered_json({{"a", 1}, {"b", {"x"}}}));
  EXPECT_TRUE(KYUtil::RemoveInfoFrom("draft"));  // reading removes nothing
  EXPECT_FALSE(KYUtil::RemoveInfoFrom("missing"));

  // Each name is stored first and then read, so a null result means the pair refused it and not
  // merely that nothing had been saved.
  for (const char* name : {"../escape", "sub/draft", "..", "", ".hidden"}) {
    KYUtil::StorageInfo(value.get(), name);
    EXPECT_FALSE(KYUtil::RemoveInfoFrom(name)) << name;
  }
  // The read might refuse a name that the write had accepted, so the place outside the store is
  // looked at directly.
  EXPECT_FALSE(os::fileExists(os::Paths::instance().appHome() + "/escape"));
}

TEST(KYUtilTest, TheDeviceAddressIsTheSecondUpInterfaceOfTheTable) {
  using os::device::Ipv4Interface;
  using os::device::InterfaceList;
  struct Case {
    const char* name;
    InterfaceList list;
    std::string address;
  };
  // The up loopback entry leads the filled tables, which makes the next up interface with another
  // name the second one, whose address is returned.
  Ipv4Interface lo{"lo", "127.0.0.1", 0x0100007F, true};
  // In the alias case lo counts, lo:1 is dropped, and en0 becomes second, giving 10.0.0.5. With no
  // second entry, or when the table cannot be read, the result is the text "(null)" and not an
  // empty string.
  const Case cases[] = {
      {"loopback only", {{lo}}, "(null)"},
      {"loopback and en0", {{lo, {"en0", "192.168.1.20", 0, true}}}, "192.168.1.20"},
      {"an alias of the same name is skipped",
       {{lo, {"lo:1", "127.0.0.2", 0, true}, {"en0", "10.0.0.5", 0, true}}}, "10.0.0.5"},
      {"a down interface is left out",
       {{lo, {"en1", "10.0.0.9", 0, false}, {"en0", "10.0.0.5", 0, true}}}, "10.0.0.5"},
      {"no socket", {{}, InterfaceList::Failure::Socket}, "(null)"},
  };
  for (const Case& c : cases) {
    os::device::ScopedInterfaces interfaces(c.list);
    EXPECT_EQ(KYUtil::getDeviceIPAdress(), c.address) << c.name;
    // The repeated call shows that nothing is carried over from the first one that would shift
    // which entry is second.
    EXPECT_EQ(KYUtil::getDeviceIPAdress(), c.address) << c.name << ", second call";
  }
  // At most 32 entries: the 33rd up interface is not taken.
  InterfaceList many;
  for (int i = 0; i < 40; ++i) many.interfaces.push_back({"if" + std::to_string(i), "10.1.0." + std::to_string(i), 0, true});
  os::device::ScopedInterfaces interfaces(many);
  EXPECT_EQ(KYUtil::getDeviceIPAdress(), "10.1.0.1");
}

TEST(KYUtilTest, TheCameraCheckToastsOnlyForAMissingCamera) {
  vorta::test::ScreensRecorder screens;
  ScopedSetting camera("device.camera", false);
  // Source 0 passes although the device has no camera. It is checked first because the recorder is
  // not cleared in between, so its empty toast list would no longer hold after the call with 1.
  EXPECT_TRUE(KYUtil::checkDeviceValid(0));
  EXPECT_TRUE(screens.toasts().empty());
  EXPECT_FALSE(KYUtil::checkDeviceValid(1));
  EXPECT_EQ(screens.toasts(), std::vector<std::string>{"您的设备没有照相机功能，请选择其它方式"});
}

TEST(KYUtilTest, TheFallbackUuidIsMadeOnceAndKept) {
  vorta::test::ScopedAppHome home;
  // The version is replaced before the first call, since this test is about the identifier made
  // for such a system.
  ScopedSetting version("device.systemVersion", "5.1");
  std::string first = KYUtil::uuid();
  // 36 characters are the usual written form of a UUID: 32 hex digits and 4 hyphens.
  EXPECT_EQ(first.size(), 36u);
  EXPECT_EQ(KYUtil::uuid(), first);
  // The value is also looked up in the user defaults, which shows that it is stored there and not
  // merely remembered by the helper.
  EXPECT_EQ(os::UserDefaults::standard().stringForKey("SELFUUID"), first);
}

}  // namespace
