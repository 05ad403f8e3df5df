// Which addresses the outside-account page takes as the account server's landing, and the login
// reply a landing's query stands for.
#include <gtest/gtest.h>

#include "REZuzIravurev/Screens/Login/KYThirdPartyLoginViewController.h"
#include "tests/support/ScopedSetting.h"

namespace {

// Checks two static functions of the outside-account page that need neither a window nor a running
// server. The first compares an address with the configured account server by scheme, host, port
// and whole path; the second turns the query of such an address into a dictionary keyed like a
// login reply. They are tested independently, and replyFromLanding does not itself check the host,
// as its examples use one that is not configured.
TEST(OutsideLanding, OnlyTheAccountServersOwnHomeAddressIsALanding) {
  vorta::test::ScopedSetting base("platform.accountServer", "http://127.0.0.1:8123/sdk/");
  struct Case {
    const char* url;
    bool landing;
  };
  // The accepted address is the base plus m/home: homepage fails although it begins alike, and
  // localhost is not equated with 127.0.0.1. User info before the host is refused, yet an @ or
  // backslash after the question mark does no harm.
  const Case cases[] = {
      {"http://127.0.0.1:8123/sdk/m/home?token=t&userId=1", true},
      {"http://127.0.0.1:8123/sdk/m/home", true},
      {"http://localhost:8123/sdk/m/home?token=t", false},
      {"http://127.0.0.1:8124/sdk/m/home?token=t", false},
      {"https://127.0.0.1:8123/sdk/m/home?token=t", false},
      {"http://127.0.0.1:8123/sdk/m/homepage?token=t", false},
      {"http://127.0.0.1:8123/m/home?token=t", false},
      {"http://evil.example/?next=http://127.0.0.1:8123/sdk/m/home", false},
      {"http://127.0.0.1:8123/sdk/qqLogin?QSDK:APPID:1046&code=ab12", false},
      // A browser ends the host at the backslash: this one lands on evil.example.
      {"http://evil.example\\@127.0.0.1:8123/sdk/m/home?token=x&userId=1", false},
      {"http://evil.example\\127.0.0.1:8123/sdk/m/home?token=x", false},
      {"http://player@127.0.0.1:8123/sdk/m/home?token=x&userId=1", false},
      {"http://127.0.0.1:8123/sdk/m/home?token=x&next=a@b\\c", true},
  };
  for (const Case& c : cases) EXPECT_EQ(KYThirdPartyLoginViewController::isLandingAddress(c.url), c.landing) << c.url;
}

TEST(OutsideLanding, TheQueryBecomesALoginReply) {
  auto reply = KYThirdPartyLoginViewController::replyFromLanding(
      "http://h/m/home?token=oa-1&userId=700001&username=qq%20player&nickname=%E5%BE%AE%E5%8D%9A&flag=-1");
  // Values are percent-decoded, so %20 becomes a space. Flag -1 gives source -1 and temp_account
  // 1.
  EXPECT_EQ(os::stringOf(reply->object("access_token")), "oa-1");
  EXPECT_EQ(os::stringOf(reply->object("user_id")), "700001");
  EXPECT_EQ(os::stringOf(reply->object("user_account")), "qq player");
  EXPECT_EQ(os::stringOf(reply->object("user_name")), "微博");
  EXPECT_EQ(os::integerValue(reply->object("source")), -1);
  EXPECT_EQ(os::stringOf(reply->object("temp_account")), "1");

  // Missing names both fall back to 游客, and flag 2 gives temp_account 0.
  reply = KYThirdPartyLoginViewController::replyFromLanding("http://h/m/home?token=oa-2&userId=7&flag=2");
  EXPECT_EQ(os::stringOf(reply->object("user_account")), "游客");
  EXPECT_EQ(os::stringOf(reply->object("user_name")), "游客");
  EXPECT_EQ(os::stringOf(reply->object("temp_account")), "0");

  // An error leaves code as the only key; the token beside it is dropped.
  reply = KYThirdPartyLoginViewController::replyFromLanding("http://h/m/home?error=1&token=oa-3");
  EXPECT_EQ(reply->keys(), std::vector<std::string>{"code"});
  EXPECT_EQ(os::stringOf(reply->object("code")), "1");
}

}  // namespace
