// The setting requests against the account fake: each type's path, fields and signature recipe,
// the answer rules as one table, a copy sharing the account information, and replies that bring
// no answer clearing the progress overlay.
#include <algorithm>
#include <functional>
#include <map>

#include "os/foundation/NotificationCenter.h"
#include "os/ui/Application.h"
#include "os/ui/ProgressOverlay.h"
#include "os/ui/Window.h"
#include "tests/REZuzIravurev/AccountSettings/SettingsFixture.h"

namespace {

using os::Ref;
using settingstest::AnswerLog;
using Keys = std::vector<std::string>;

// Fields that most signed requests carry besides their own. The check without login and the
// nick-name change send fewer of them, so their lists in the table below are written out in full.
const Keys kCommon = {"access_token", "app_id", "channel_id", "sign", "t", "user_id"};
// Takes the list by value, adds the common fields and sorts. keysOf() reads the names from a JSON
// object, which keeps its keys in order, and the vectors are compared element by element.
// {"mobile_number"} becomes access_token, app_id, channel_id, mobile_number, sign, t, user_id. A
// list written out by hand has to be alphabetical as well.
Keys common(Keys own) {
  own.insert(own.end(), kCommon.begin(), kCommon.end());
  std::sort(own.begin(), own.end());
  return own;
}

class SettingRequests : public settingstest::SettingsTest {
 protected:
  // Uses a manager of its own beside the fixture's `parent`, so that its delegate can be the
  // answer log. Each posted information change is kept by its object, which lets a test compare
  // both the number and the content.
  void SetUp() override {
    SettingsTest::SetUp();
    manager = KYMYSettingDataManager::make();
    manager->setDelegate(answers.get());
    infoChanges = os::NotificationCenter::defaultCenter().observe(
        kKyCPUserInfoDidChange, nullptr, [this](const os::Notification& n) { changes.push_back(n.object); });
  }
  // Declared before the manager, which gets it as a raw pointer: members are destroyed in reverse
  // order, so the log outlives this reference to the manager.
  Ref<AnswerLog> answers = os::make<AnswerLog>();
  Ref<KYMYSettingDataManager> manager;
  os::Subscription infoChanges;
  std::vector<nlohmann::ordered_json> changes;
};

// The steps share one manager and depend on their order. A captcha request stores the address that
// the following check sends, so moving a check ahead of its captcha changes what it sends. The
// number ending each answer is the request type; both email checks answer as type 4.
TEST_F(SettingRequests, EachTypeSendsItsPathFieldsAndRecipeAndTheCodeChecksReadTheStoredSubject) {
  struct Step {
    std::function<void()> send;
    std::string path;
    Keys keys;
    std::string recipe, signCase, answer;
  };
  // The lambdas below capture these by reference and run later, in the loop. codeFor() is
  // therefore called after the captcha step was answered, when the fake's outbox already holds the
  // code.
  const std::string phone = "13800000001", mail = "new.mail@vorta.example";
  std::vector<Step> steps = {
      {[&] { manager->bangingNewMoblie(phone); }, "/m/api/sendPhoneCaptcha", common({"mobile_number"}), "getSign",
       "upper", "yes reply - 1"},
      {[&] { EXPECT_TRUE(manager->sendMobileCode(codeFor(phone), true, std::string("13900000000"))); },
       "/m/api/checkPhoneCaptcha", common({"bind_flag", "mobile_number", "old_mobile_number", "verification_code"}),
       "getSign", "upper", "yes " + phone + " - 2"},
      {[&] { manager->bangingNewEmail(mail); }, "/m/api/sendEmailCaptcha", common({"email"}), "getSign", "upper",
       "yes reply - 3"},
      {[&] { EXPECT_TRUE(manager->sendEmailCode(codeFor(mail), true, std::nullopt)); }, "/m/api/checkEmailCaptcha",
       common({"email", "verification_code"}), "getSign", "upper", "yes " + mail + " - 4"},
      {[&] { EXPECT_TRUE(manager->sendEmailCode(codeFor(mail), false, std::string("old@vorta.example"))); },
       "/m/api/checkEmailCaptchaWithOutLogin", {"app_id", "email", "sign", "t", "verification_code"}, "emailCode",
       "lower", "yes " + mail + " - 4"},
      {[&] { manager->changePasswordOld("pw-31415", "pw-27182"); }, "/m/api/updatePwd",
       common({"new_password", "old_password"}), "getSign", "upper", "yes reply - 5"},
      {[&] { manager->registerWithMain("p2@vorta.example", "新星", "pw-1"); }, "/m/api/completeUserInfo",
       common({"user_account", "user_name", "user_password"}), "getSign", "upper", "yes reply - 6"},
      {[&] { manager->changeNickname("新星"); }, "/m/api/changeOtherNickName",
       {"access_token", "app_id", "nick_name", "sign", "t", "user_id"}, "getSign", "upper", "yes 新星 - 7"},
      {[&] { manager->checkUsername("free.name"); }, "/m/checkUsername", {"username"}, "", "", "yes reply - 8"},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(steps[i].path);
    steps[i].send();
    // The log is not cleared between steps, so step i is finished once i + 1 answers are there.
    // Waiting here also keeps the next send from overtaking this reply.
    ASSERT_TRUE(answered(*answers, i + 1));
    EXPECT_EQ(answers->lines.back(), steps[i].answer);
    nlohmann::json sent = accountRequests(steps[i].path);
    ASSERT_FALSE(sent.empty());
    // The latest request on this path, which is the one this step sent.
    const nlohmann::json& request = sent.back();
    EXPECT_EQ(request["method"], "POST");
    nlohmann::json params = paramsOf(request);
    EXPECT_EQ(keysOf(params), steps[i].keys);
    // The user-name check goes out unsigned, with `username` as its single field; the fake then
    // records a null signature.
    if (steps[i].recipe.empty()) {
      EXPECT_TRUE(request["sign"].is_null());
    } else {
      EXPECT_EQ(request["sign"]["recipe"], steps[i].recipe);
      EXPECT_EQ(request["sign"]["case"], steps[i].signCase);
      EXPECT_TRUE(request["sign"]["matched"]);
    }
    // The call passed the code, the flag and the old number, but not the new one: `mobile_number`
    // can match here just because bangingNewMoblie() stored it in the step before. The flag `true`
    // travels as the text "1".
    if (steps[i].path == "/m/api/checkPhoneCaptcha") {
      EXPECT_EQ(params["bind_flag"], "1");
      EXPECT_EQ(params["mobile_number"], phone);
    }
  }
  // The three successful checks and the nick name told the process, with the dictionary as object.
  EXPECT_EQ(changes, std::vector<nlohmann::ordered_json>(4, {{"result", "1"}}));
  // The user-name check stores its subject too, replacing the nick name of the step before, and
  // the type of the last request stays readable after its answer.
  EXPECT_EQ(manager->stringInfo(), "free.name");
  EXPECT_EQ(manager->nowloadingType(), KYMYSettingDataManager::kCheckUsername);

  // The binding check without a binding sends "0" and no old number.
  manager->setStringInfo(phone);
  // Forces code 0 for one call, so "000000" passes although the fake did not send that code.
  account_->setSwitch("m/api/checkPhoneCaptcha", {{"code", 0}}, 1);
  EXPECT_TRUE(manager->sendMobileCode("000000", false, std::nullopt));
  ASSERT_TRUE(answered(*answers, steps.size() + 1));
  nlohmann::json last = paramsOf(accountRequests("/m/api/checkPhoneCaptcha").back());
  EXPECT_EQ(last["bind_flag"], "0");
  EXPECT_FALSE(last.contains("old_mobile_number"));
}

// The manager is fresh and nothing has stored a subject, so both calls return false at once. The
// delegate hears nothing either: a caller has to act on the return value, as no answer will
// follow.
TEST_F(SettingRequests, ACodeCheckWithoutAStoredSubjectAnswersNoAndSendsNothing) {
  EXPECT_FALSE(manager->sendMobileCode("123456", true, std::nullopt));
  EXPECT_FALSE(manager->sendEmailCode("123456", false, std::nullopt));
  // Gives a wrongly sent request time to reach the fake before the empty log is checked.
  settle();
  EXPECT_TRUE(accountRequests().empty());
  EXPECT_TRUE(answers->lines.empty());
}

// Each row forces one reply and expects one answer. Code 10003 with a message hands the reply on
// as the result, while 40001, a missing message or an unusable body gives "none". A 404 counts as
// a network error even though its body says code 0.
TEST_F(SettingRequests, TheAnswersFollowTheReplyCodeAndMessageRules) {
  struct Row {
    // The request type: it selects the call in `sends` and is the last number of the answer.
    int type;
    nlohmann::json reply;  // switch on the type's path
    std::string answer;
    // Whether exactly one kKyCPUserInfoDidChange is expected; the failing rows post none.
    bool infoChanged;
  };
  const Row rows[] = {
      {1, {{"code", 0}}, "yes reply - 1", false},
      {2, {{"code", 0}}, "yes 13800000002 - 2", true},
      {4, {{"code", 0}}, "yes x@vorta.example - 4", true},
      {7, {{"code", 0}}, "yes 星 - 7", true},
      {6, {{"code", 10010}, {"msg", "账号已完善"}}, "yes reply - 6", false},
      {5, {{"code", 10010}, {"msg", "已完善"}}, "no reply 已完善 5", false},
      {3, {{"code", 10003}, {"msg", "邮箱不可用"}}, "no reply 邮箱不可用 3", false},
      {1, {{"no_msg", true}}, "no none 发送失败 1", false},
      {2, {{"code", 10003}, {"no_msg", true}}, "no none 发送失败 2", false},
      {8, {{"json", {{"code", 0}, {"message", "可用"}}}}, "yes reply - 8", false},
      {1, {{"code", 40001}, {"msg", "服务繁忙"}}, "no none 服务繁忙 1", false},
      {5, {{"status", 404}, {"body", "{\"code\":0,\"msg\":\"ok\"}"}}, "no none 网络连接错误 5", false},
      {6, {{"json", nlohmann::json::array()}}, "no none 网络连接错误 6", false},
      {3, {{"body", "not json"}}, "no none 网络连接错误 3", false},
      {1, {{"drop", true}}, "no none 网络连接错误 1", false},
  };
  // Switch path and call for each type. Switch paths have no leading slash, unlike the recorded
  // ones. The code "1" is good enough for the checks because the switch decides the reply.
  const std::map<int, std::pair<std::string, std::function<void()>>> sends = {
      {1, {"m/api/sendPhoneCaptcha", [&] { manager->bangingNewMoblie("13800000002"); }}},
      {2, {"m/api/checkPhoneCaptcha", [&] { manager->sendMobileCode("1", true, std::nullopt); }}},
      {3, {"m/api/sendEmailCaptcha", [&] { manager->bangingNewEmail("x@vorta.example"); }}},
      {4, {"m/api/checkEmailCaptcha", [&] { manager->sendEmailCode("1", true, std::nullopt); }}},
      {5, {"m/api/updatePwd", [&] { manager->changePasswordOld("pw-31415", "pw-2"); }}},
      {6, {"m/api/completeUserInfo", [&] { manager->registerWithMain("a@vorta.example", "n", "pw"); }}},
      {7, {"m/api/changeOtherNickName", [&] { manager->changeNickname("星"); }}},
      {8, {"m/checkUsername", [&] { manager->checkUsername("someone"); }}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reply.dump());
    // Emptied for each row, so that waiting for one answer below means this row's answer.
    answers->lines.clear();
    changes.clear();
    // The code checks read the subject the send before them stored.
    manager->setStringInfo(row.type == 4 ? "x@vorta.example" : "13800000002");
    account_->setSwitch(sends.at(row.type).first, row.reply, 1);
    sends.at(row.type).second();
    ASSERT_TRUE(answered(*answers, 1));
    // Time for a second answer to turn up; comparing the whole list afterwards shows that there
    // was just one.
    os::ui::Driver::advance(1);
    EXPECT_EQ(answers->lines, std::vector<std::string>{row.answer});
    EXPECT_EQ(changes.size(), row.infoChanged ? 1u : 0u);
    // Whatever the answer, no progress overlay stays on the first window.
    EXPECT_TRUE(os::ui::ProgressOverlay::overlaysOf(os::ui::Application::shared().windows().front()).empty());
  }
  // None of the failures above closes the settings; code 10004 below does.
  EXPECT_EQ(closings_, 0);

  // An expired session is reported, then closes the settings.
  answers->lines.clear();
  account_->setSwitch("m/api/sendEmailCaptcha", {{"code", 10004}, {"msg", "登录已失效"}}, 1);
  manager->bangingNewEmail("x@vorta.example");
  ASSERT_TRUE(answered(*answers, 1));
  EXPECT_EQ(answers->lines, std::vector<std::string>{"no reply 登录已失效 3"});
  EXPECT_EQ(closings_, 1);
  os::ui::Driver::advance(1);
}

TEST_F(SettingRequests, ACopySharesTheAccountInformationSubjectAndDelegateAndSendsOnItsOwn) {
  Ref<os::Dictionary> info = os::Dictionary::make();
  manager->setAccountInfoDict(info);
  manager->setStringInfo(std::string("13800000003"));
  Ref<KYMYSettingDataManager> child = manager->copy();
  EXPECT_EQ(child->accountInfoDict().get(), info.get());
  EXPECT_EQ(child->stringInfo(), "13800000003");
  EXPECT_EQ(child->delegate(), manager->delegate());
  // Written through the copy and read through the original: the dictionary is one shared object,
  // not two equal ones.
  child->accountInfoDict()->setText("mobile_number", "13800000003");
  EXPECT_EQ(os::textOf(manager->accountInfoDict()->object("mobile_number")), "13800000003");

  Ref<AnswerLog> own = os::make<AnswerLog>();
  // Subject and delegate start out equal but belong to each manager. Replacing them in the copy
  // leaves the original's log empty and its stored number unchanged.
  child->setDelegate(own.get());
  child->checkUsername("child.name");
  ASSERT_TRUE(answered(*own, 1));
  EXPECT_EQ(own->lines, std::vector<std::string>{"yes reply - 8"});
  EXPECT_TRUE(answers->lines.empty());
  EXPECT_EQ(manager->stringInfo(), "13800000003");
}

}  // namespace
