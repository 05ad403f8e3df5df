// The kit server's encrypted client against the loopback kit server, whose own AES reads what the
// client sends and encrypts what it answers.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "KyUniversalPlatformKit/KYUAES.h"
#include "KyUniversalPlatformKit/KYUEncryptionHTTPClient.h"
#include "KyUniversalPlatformKit/KYUEncryptionHelper.h"
#include "os/crypto/Base64.h"
#include "os/values/ValueConversion.h"
#include "tests/KyUniversalPlatformKit/KitFixture.h"
#include "tests/support/OwnProcess.h"

namespace vorta::test {
namespace {

// Sends through the shared client as the kit does, and turns its callbacks into a plain return
// value the cases can check.
class KitClientTest : public KitServerTest {
 protected:
  // A missing body means the failure callback ran. Status 0 then says that no response arrived, as
  // opposed to one with an error status.
  struct Reply {
    bool done = false;
    std::optional<std::string> body;
    int status = 0;
  };

  // Both callbacks write into the local reply, which is why the method runs the loop until one of
  // them has set done.
  Reply post(const std::string& path, const os::Ref<os::Dictionary>& parameters) {
    Reply reply;
    KYUEncryptionHTTPClient::sharedClient().postPath(
        path, parameters,
        [&](const os::net::Response& response, const std::string& body) {
          reply = {true, body, response.status};
        },
        [&](const os::net::Response* response, const os::Ref<os::Error>&) {
          reply = {true, std::nullopt, response ? response->status : 0};
        });
    EXPECT_TRUE(runUntil([&] { return reply.done; }));
    return reply;
  }

  // The value kinds matter because the server's decrypted body is compared as JSON: channelId must
  // arrive as the number 9, not as "9", and extraJson as the text "{}", not as an object.
  static os::Ref<os::Dictionary> loginBody() {
    return os::Dictionary::make({{"platUid", os::String::make(kTestUserId)},
                                 {"platToken", os::String::make(kTestToken)},
                                 {"channelId", os::Number::integer(9)},
                                 {"extraJson", os::String::make("{}")},
                                 {"platform", os::String::make("2")}});
  }
};

// Covers the whole round trip: the client encrypts the body, the server decrypts it and encrypts
// an answer, and the helper decrypts that answer before it is parsed.
TEST_F(KitClientTest, APostCarriesTheHeadersAndABodyTheServerDecryptsAndItsReplyDecrypts) {
  Reply reply = post("user/login", loginBody());
  ASSERT_TRUE(reply.body);
  std::optional<std::string> text = KYUEncryptionHelper::sharedInstance().decryptResponseData(*reply.body);
  ASSERT_TRUE(text);
  nlohmann::json answer = nlohmann::json::parse(*text);
  EXPECT_EQ(answer["code"], 0);
  EXPECT_TRUE(answer["uid"].is_string());
  kitTokens_.push_back(answer["token"]);

  // Reads the request back from the server's side, so the checks below see what really went over
  // the connection.
  std::vector<nlohmann::json> requests = kitRequests("/sdkapi/user/login");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["method"], "POST");
  EXPECT_EQ(requests[0]["problems"], nlohmann::json::array());
  EXPECT_EQ(requests[0]["headers"]["appId"], kKitAppId);
  EXPECT_EQ(requests[0]["headers"]["Accept"], "application/json;");
  EXPECT_EQ(requests[0]["body"],
            (nlohmann::json{{"platUid", kTestUserId}, {"platToken", kTestToken}, {"channelId", 9}, {"extraJson", "{}"},
                            {"platform", "2"}}));
}

TEST_F(KitClientTest, TheAESKeyIsTheKitKeysLastSixteenCharactersFixedAtFirstUse) {
  // substr(16) skips the first sixteen characters, which equals the last sixteen for a key of 32
  // characters.
  KYUEncryptionHelper& helper = KYUEncryptionHelper::sharedInstance();
  EXPECT_EQ(helper.fetchAESKey(), std::string(kKitKey).substr(16));
  // The first fetch has already fixed the AES key, so this later kit key must have no effect on
  // it.
  helper.setKYUAppKey("another-kit-key-that-came-too-late");
  EXPECT_EQ(helper.fetchAESKey(), std::string(kKitKey).substr(16));
  // The channel still speaks the server's key.
  Reply reply = post("user/login", loginBody());
  ASSERT_TRUE(reply.body);
  ASSERT_TRUE(helper.decryptResponseData(*reply.body));
  kitTokens_.push_back(nlohmann::json::parse(*helper.decryptResponseData(*reply.body))["token"]);
  EXPECT_EQ(kitRequests("/sdkapi/user/login")[0]["problems"], nlohmann::json::array());
}

TEST_F(KitClientTest, AGetAppendsTheUnescapedBase64OfItsEncryptedQuery) {
  KYUEncryptionHTTPClient& client = KYUEncryptionHTTPClient::sharedClient();
  // Values whose cipher text's Base64 holds "+" or "/" show that nothing is escaped.
  os::Ref<os::Dictionary> parameters = os::Dictionary::make({{"order", os::String::make("a b&c")}, {"n", os::Number::integer(7)}});
  // The values are percent-encoded before encryption: the space becomes %20 and the ampersand %26,
  // so that it cannot be read as the start of another pair. The pairs keep the order in which the
  // dictionary was made.
  std::string query = "order=a%20b%26c&n=7";
  // The expected text can be computed on its own because equal text and key give equal cipher text
  // here.
  std::string expected = os::crypto::base64Encode(*KYUAES::kyu_AES128EncryptWithKeyString(query, std::string(kKitKey).substr(16)));
  // The joiner depends on whether the path already holds a question mark: "bill/query" gets "?",
  // while "bill/query?x=1" and even the bare "bill/query?y" get "&".
  struct Case {
    const char* method;
    const char* path;
    const char* joiner;
  } cases[] = {{"GET", "bill/query", "?"}, {"GET", "bill/query?x=1", "&"}, {"HEAD", "bill/query", "?"}, {"DELETE", "bill/query?y", "&"}};
  for (const Case& c : cases) {
    os::net::Request request = client.requestWith(c.method, c.path, parameters);
    EXPECT_EQ(request.url, kit_->api() + c.path + c.joiner + expected) << c.method << " " << c.path;
    // These methods carry their parameters in the URL, so nothing may be left in the body.
    EXPECT_TRUE(request.body.empty());
    EXPECT_EQ(request.header("appId"), std::string(kKitAppId));
  }
  // Only the method differs between these two requests, so it decides whether pipelining is
  // allowed.
  EXPECT_TRUE(client.requestWith("GET", "bill/query", parameters).allowsPipelining);
  EXPECT_FALSE(client.requestWith("POST", "bill/query", parameters).allowsPipelining);
}

// A null dictionary must not be encrypted as an empty object: there is no body at all, and so no
// content type to announce.
TEST_F(KitClientTest, APostWithoutParametersHasNoBodyAndNoContentType) {
  os::net::Request request = KYUEncryptionHTTPClient::sharedClient().requestWith("POST", "user/login", nullptr);
  EXPECT_TRUE(request.body.empty());
  EXPECT_FALSE(request.header("Content-Type"));
  os::net::Request withBody = KYUEncryptionHTTPClient::sharedClient().requestWith("POST", "user/login", loginBody());
  EXPECT_EQ(withBody.header("Content-Type"), std::string("application/json; charset=utf-8"));
  // Plain JSON would fail here, since its braces and quotes are not Base64 characters. The body is
  // encoded cipher text even though the content type says JSON.
  EXPECT_TRUE(os::crypto::base64Decode(withBody.body));
}

// The HTTP exchange itself succeeds in these cases, so post returns a body. The failure shows up
// only when the helper decrypts it.
TEST_F(KitClientTest, AReplyThatIsNoBase64OrUsesAnotherKeyGivesNothing) {
  KYUEncryptionHelper& helper = KYUEncryptionHelper::sharedInstance();
  for (const char* undecodable : {"base64", "key"}) {
    kit_->setSwitch("sdkapi/user/login", {{"undecodable", undecodable}}, 1);
    Reply reply = post("user/login", loginBody());
    ASSERT_TRUE(reply.body) << undecodable;
    EXPECT_FALSE(helper.decryptResponseData(*reply.body)) << undecodable;
  }
  // Bytes that are no whole number of blocks, and an empty reply.
  EXPECT_FALSE(helper.decryptResponseData(os::crypto::base64Encode("short")));
  EXPECT_FALSE(helper.decryptResponseData(""));
}

TEST_F(KitClientTest, AKitKeyUnderSixteenCharactersSendsNothingAndFailsAsTransport) {
  // The key is made at first use: in a process of its own, where this use is the first.
  vorta::test::inProcessOfItsOwn([&] {
    // The key text has exactly fifteen characters, one fewer than an AES-128 key needs, so it
    // tests the edge of the length rule.
    KYUInitialConfigure("1046", kTestAppKey, kKitAppId, "only-15-chars!!");
    EXPECT_FALSE(KYUEncryptionHelper::sharedInstance().fetchAESKey());
    Reply reply = post("user/login", loginBody());
    // An empty body here means the failure callback was reached, so callers hear of a bad key in
    // the same way as of a lost connection.
    EXPECT_FALSE(reply.body);
    EXPECT_TRUE(kit_->log().empty());
    EXPECT_TRUE(KYUEncryptionHTTPClient::sharedClient().requestWith("POST", "user/login", loginBody()).body.empty());
    // The key is asked for by the direct fetch, the post and the built request, yet the message
    // may appear once only.
    int lines = 0;
    for (const std::string& line : logs_.lines())
      if (line.find("shorter than 16 characters") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
  });
}

TEST(KitAESTest, TheByteAndTextKeyFormsAgreeAndBadInputGivesNothing) {
  std::string key = "0123456789abcdef";
  // The key bytes are longer than sixteen on purpose: the appended "ignored" must not change the
  // result. The sample text is six bytes in UTF-8, so it does not fill a block and the round trip
  // also covers padding.
  std::optional<std::string> cipher = KYUAES::kyu_AES128EncryptWithKeyData("支付", key + "ignored");
  ASSERT_TRUE(cipher);
  EXPECT_EQ(cipher, KYUAES::kyu_AES128EncryptWithKeyString("支付", key));
  EXPECT_EQ(KYUAES::kyu_AES128DecryptWithKeyData(*cipher, key), std::string("支付"));
  EXPECT_EQ(KYUAES::kyu_AES128DecryptStringWithKeyData(*cipher, key + "ignored"), std::string("支付"));
  EXPECT_EQ(KYUAES::kyu_AES128DecryptStringWithKeyString(*cipher, key), std::string("支付"));
  // Five key bytes are refused, not filled up, so a wrong key cannot pass for a usable one.
  EXPECT_FALSE(KYUAES::kyu_AES128DecryptStringWithKeyData(*cipher, "short"));
  // A short key text is filled with zero bytes; short key bytes give nothing.
  EXPECT_EQ(KYUAES::kyu_AES128EncryptWithKeyString("x", "abc"), KYUAES::transformData(KYUAES::kEncrypt, "x", std::string("abc") + std::string(13, '\0')));
  EXPECT_FALSE(KYUAES::kyu_AES128EncryptWithKeyData("x", "abc"));
  // Eleven bytes are not a whole number of 16-byte blocks, so they cannot be decrypted.
  EXPECT_FALSE(KYUAES::transformData(KYUAES::kDecrypt, "not sixteen", key));
  // The explicit length keeps the zero byte and the two letters after it; built from the bare
  // literal, the string would end after "ab".
  EXPECT_EQ(KYUAES::kyu_md5(std::string("ab\0cd", 5)), "187ef4436122d1cc2f40dc2b92f0eba0");
}

}  // namespace
}  // namespace vorta::test
