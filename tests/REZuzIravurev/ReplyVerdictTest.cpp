/*
 * Runs one table of JSON replies through both overloads of KYReplyVerdict::of, first as parsed
 * JSON and then as the os values made from it, so the two readers cannot drift apart. The second
 * test checks which verdicts count as a result and which of those count as a success.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/KYReplyVerdict.h"
#include "os/values/ValueConversion.h"

namespace {

struct VerdictRow {
  const char* reply;  // JSON text of the whole reply
  // An empty optional stands for a reply that holds no readable code, which is different from code
  // 0.
  KYReplyVerdict::Verdict verdict;
};

// Both forms of a reply (the transport's values and the screens' JSON) read alike.
TEST(ReplyVerdictTest, ANumberOrADecimalTextIsAVerdictAndNothingElseIs) {
  const VerdictRow rows[] = {
      {R"({"code":0})", 0},
      {R"({"code":"0"})", 0},
      {R"({"code":10004})", 10004},
      {R"({"code":"10004"})", 10004},
      {R"({"code":-3})", -3},
      {R"({"code":"-3"})", -3},
      {R"({"code":1.0})", 1},
      {R"({"code":9223372036854775807})", INT64_MAX},
      {R"({"code":-9223372036854775808})", INT64_MIN},
      // Above the signed 64-bit range: no code at all, not a wrapped negative one.
      {R"({"code":9223372036854775808})", std::nullopt},
      {R"({"code":18446744073709551615})", std::nullopt},
      {R"({})", std::nullopt},
      {R"({"code":null})", std::nullopt},
      {R"({"code":""})", std::nullopt},
      {R"({"code":" 0"})", std::nullopt},
      {R"({"code":"0x10"})", std::nullopt},
      {R"({"code":"-"})", std::nullopt},
      {R"({"code":"99999999999999999999"})", std::nullopt},
      {R"({"code":0.5})", std::nullopt},
      {R"({"code":1e300})", std::nullopt},
      {R"({"code":true})", std::nullopt},
      {R"({"code":false})", std::nullopt},
      {R"({"code":[0]})", std::nullopt},
      {R"({"code":{"v":0}})", std::nullopt},
      {R"([0])", std::nullopt},
      {R"("0")", std::nullopt},
  };
  for (const VerdictRow& row : rows) {
    SCOPED_TRACE(row.reply);
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(row.reply);
    EXPECT_EQ(KYReplyVerdict::of(json), row.verdict);
    // The text is parsed once and converted, so both overloads see the same reply. The rows [0]
    // and "0" are not dictionaries and still must yield no verdict.
    os::Ref<os::Object> value = os::fromJson(json);
    EXPECT_EQ(KYReplyVerdict::of(os::cast<os::Dictionary>(value).get()), row.verdict);
  }
  EXPECT_EQ(KYReplyVerdict::of(static_cast<const os::Dictionary*>(nullptr)), std::nullopt);
}

TEST(ReplyVerdictTest, TheTransportsResultsAndASuccess) {
  for (KYReplyVerdict::Verdict result : {KYReplyVerdict::Verdict{}, KYReplyVerdict::Verdict{0},
                                         KYReplyVerdict::Verdict{1}, KYReplyVerdict::Verdict{10001},
                                         KYReplyVerdict::Verdict{10010}}) {
    EXPECT_TRUE(KYReplyVerdict::isResultVerdict(result));
  }
  // These values sit just outside the accepted set of none, 0, 1 and 10001 to 10010: -1 and 2
  // around the low pair, 10000 and 10011 around the range, and 200 in the gap between.
  for (std::int64_t error : {-1, 2, 200, 10000, 10011}) EXPECT_FALSE(KYReplyVerdict::isResultVerdict(error));
  EXPECT_TRUE(KYReplyVerdict::isSuccess(0));
  // A missing verdict passes as a result above, yet it is no success, so a caller that needs a
  // confirmed action must ask isSuccess.
  EXPECT_FALSE(KYReplyVerdict::isSuccess(std::nullopt));
  EXPECT_FALSE(KYReplyVerdict::isSuccess(1));
}

}  // namespace
