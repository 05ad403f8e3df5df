// The facade's screen entries and utilities: the account-centre entries logged in and out, the
// help page without a login, the nick-name change against the loopback account server (the
// session and the remembered entry change before the handler, a refusal leaves both), the avatar
// upload, a view's capture, local notifications and the floating icon.
#include "REZuzIravurev/Screens/KYGameHelpView.h"
#include "REZuzIravurev/Screens/KYSDKRootViewController.h"
#include "REZuzIravurev/UserCenter/KYMYSettingDataManager.h"
#include "REZuzIravurev/UserCenter/KYUserCenterViewController.h"
#include "os/services/LocalNotifications.h"
#include "os/ui/Application.h"
#include "os/ui/Driver.h"
#include "os/ui/Image.h"
#include "os/ui/Window.h"
#include "tests/REZuzIravurev/AccountServerFixture.h"
#include "tests/REZuzIravurev/Screens/ScreenTestSupport.h"
#include "tests/support/ScopedSetting.h"

namespace {

using os::Ref;
using os::ui::Rect;

// Joins the account server of the base fixture to a window whose root is a game controller, which
// gives the entries under test a view to lie over. The session is set through static calls and the
// facade is shared, so TearDown has to undo what a test leaves in them.
class FacadeEntries : public vorta::test::AccountServerTest {
 protected:
  void SetUp() override {
    AccountServerTest::SetUp();
    os::ui::Application::shared().reset();
    os::services::LocalNotifications::shared().reset();
    // This setting needs the running server's url, so it is made after the base SetUp and held by
    // pointer, unlike the device sizes, which are plain members. It is destroyed with the fixture,
    // after TearDown, so the address stays in force while containers are still being closed.
    accountServer_ = std::make_unique<vorta::test::ScopedSetting>("platform.accountServer", server_->url());
    window_ = os::ui::Window::make();
    window_->makeKeyAndVisible();
    game_ = os::make<screentest::GameController>();
    // A container lies inside this controller's view, and the help page is presented by this
    // controller; without a root controller neither test would have anything to look at.
    window_->setRootViewController(game_);
  }
  void TearDown() override {
    // Closing takes effect through queued work, so the clock is advanced before dismissCurrent,
    // which deals with a container that is still current. All of this comes before the base
    // TearDown, while the window is still there.
    if (KYSDKRootViewController* current = KYSDKRootViewController::currentSDKRootViewController()) current->dismiss();
    os::ui::Driver::advance(1);
    KYSDKRootViewController::dismissCurrent();
    // Back to logged out: a state of 2 left behind would make the next test's logged-out entries
    // open their pages instead of returning -11.
    ReZuzIravurev::setCurrentLoginState(0);
    ReZuzIravurev::setNickname(std::nullopt);
    AccountServerTest::TearDown();
    os::ui::Application::shared().reset();
  }
  // Builds on the base fixture's login and gives the session a state, type, user name and
  // nickname. The account list is updated last, when the name and nickname are already in the
  // session.
  void logInFully() {
    logIn();
    ReZuzIravurev::setCurrentLoginState(2);
    ReZuzIravurev::setCurrentLoginType(0);
    ReZuzIravurev::setUserName(std::string("player"));
    ReZuzIravurev::setNickname(std::string("旧名"));
    ReZuzIravurev::defaultPlatform().updateAccountList();
  }
  // Reads the list afresh on each call, so a handler that calls it sees what is stored at that
  // moment. An empty list, or a first entry that is not a dictionary, gives an empty string, which
  // shows up as a mismatch in the compared text rather than a crash.
  std::string rememberedNick() {
    Ref<os::Array> list = ReZuzIravurev::defaultPlatform().readAccountList();
    if (list->count() == 0) return "";
    auto* entry = os::as<os::Dictionary>(list->at(0));
    return entry ? os::textOf(entry->object("KR_Platform_NickName")) : "";
  }

  // 640 x 960 pixels at scale 2 make a phone of 320 x 480 points. As members these are set before
  // SetUp creates the window.
  vorta::test::ScopedSetting width_{"device.width", 640};
  vorta::test::ScopedSetting height_{"device.height", 960};
  vorta::test::ScopedSetting scale_{"device.scale", 2.0};
  std::unique_ptr<vorta::test::ScopedSetting> accountServer_;
  Ref<os::ui::Window> window_;
  Ref<screentest::GameController> game_;
};

TEST_F(FacadeEntries, TheAccountCentreEntriesOpenTheirPagesLoggedInAndTheAccountManagerLoggedOut) {
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  EXPECT_EQ(facade.KyEnterUserSetting(), -11);
  EXPECT_EQ(facade.KyEnterDiscuzPage(), -11);
  EXPECT_EQ(facade.KyEnterCustomerService(), -11);
  // One login page request for each of the three refused calls.
  EXPECT_EQ(screens_.argumentsOf("showLoginPage"), (std::vector<std::string>{"none", "none", "none"}));
  // Runs the queued work first; otherwise a container shown from the queue would be missed and the
  // null check would pass too early.
  os::ui::Driver::advance(0);
  EXPECT_EQ(KYSDKRootViewController::currentSDKRootViewController(), nullptr);

  logInFully();
  // Replaces the 0 from logInFully, so a page reporting 3 must have taken its type from the
  // session and not from a default.
  ReZuzIravurev::setCurrentLoginType(3);
  // The forum and customer service entries open the same page type, 1, and differ in the service
  // flag alone, so each row needs both values.
  struct Entry {
    int (ReZuzIravurev::*enter)();
    int type;
    bool service;
  } entries[] = {{&ReZuzIravurev::KyEnterUserSetting, 0, false},
                 {&ReZuzIravurev::KyEnterDiscuzPage, 1, false},
                 {&ReZuzIravurev::KyEnterCustomerService, 1, true}};
  for (const Entry& e : entries) {
    EXPECT_EQ((facade.*e.enter)(), 0);
    os::ui::Driver::advance(0);
    // The container of the previous pass has not been dismissed, so this also checks that each
    // entry replaces it: the second pass would otherwise still find type 0 where 1 is wanted.
    KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController();
    ASSERT_NE(container, nullptr);
    auto* page = dynamic_cast<KYUserCenterViewController*>(container->rootViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->userCenterType(), e.type);
    EXPECT_EQ(page->isBBSService(), e.service);
    EXPECT_EQ(page->loginType(), 3);
    EXPECT_FALSE(container->dismissButton()->isHidden());
    EXPECT_EQ(container->view()->superview(), game_->view());
  }
}

// No login is made here, yet the entry returns 0. The page is presented by the game's controller,
// so it is looked up there and not through the current container.
TEST_F(FacadeEntries, TheHelpPageOpensWhileLoggedOut) {
  EXPECT_EQ(ReZuzIravurev::defaultPlatform().kyEnterGameHelpWithUrlString(server_->url("m/help")), 0);
  auto* page = dynamic_cast<KYGameHelpWebViewController*>(game_->presentedViewController());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->loadingUrl(), server_->url("m/help"));
}

TEST_F(FacadeEntries, ANickNameChangeUpdatesTheSessionAndTheRememberedEntryBeforeTheHandler) {
  logInFully();
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  std::vector<std::string> calls;
  // Records the session's nickname and the remembered one from inside the callback, which is what
  // proves the order: had either been updated after the handler, its old name would stand in the
  // line. The fields are success, result, error or a dash, session name, remembered name.
  auto handler = [&](bool success, const Ref<os::Object>& result, const std::optional<std::string>& error) {
    // A string result is shown as its text, a dictionary as "reply" and anything else, null
    // included, as "none".
    const std::string shown = os::as<os::String>(result) ? os::textOf(result) : os::as<os::Dictionary>(result) ? "reply" : "none";
    calls.push_back(std::string(success ? "yes " : "no ") + shown + " " + error.value_or("-") + " " +
                    ReZuzIravurev::nickName().value_or("") + " " + rememberedNick());
  };
  std::vector<nlohmann::ordered_json> changed;
  os::Subscription info = os::NotificationCenter::defaultCenter().observe(
      kKyCPUserInfoDidChange, nullptr, [&](const os::Notification& n) { changed.push_back(n.object); });
  facade.changeNickName(std::string("新名"), handler);
  ASSERT_TRUE(runUntil([&] { return !calls.empty(); }));
  EXPECT_EQ(calls, (std::vector<std::string>{"yes 新名 - 新名 新名"}));
  // The notice is posted once and is already there when the handler has run; its result is the
  // text "1", not a number.
  EXPECT_EQ(changed, (std::vector<nlohmann::ordered_json>{{{"result", "1"}}}));
  nlohmann::json log = requests();
  // A single logged request also shows that logInFully added none of its own, so log[0] is the
  // nickname change.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0]["path"], "/m/api/changeOtherNickName");
  EXPECT_EQ(log[0]["sign"]["recipe"], "getSign");
  EXPECT_EQ(log[0]["sign"]["case"], "upper");
  EXPECT_TRUE(log[0]["sign"]["matched"]);
  nlohmann::json sent = paramsFrom(log[0], "query");
  EXPECT_EQ(sent["nick_name"], "新名");
  EXPECT_FALSE(sent.contains("channel_id"));

  // Refused: both stay, the handler still hears it.
  calls.clear();
  server_->setSwitch("m/api/changeOtherNickName", {{"json", {{"code", 10003}, {"msg", "昵称不可用"}}}}, 1);
  facade.changeNickName(std::string("再改"), handler);
  ASSERT_TRUE(runUntil([&] { return !calls.empty(); }));
  // The refusal hands on the reply dictionary and the server's message, and both names are still
  // the one from the first change, not the one just asked for.
  EXPECT_EQ(calls, (std::vector<std::string>{"no reply 昵称不可用 新名 新名"}));

  // None is only logged.
  calls.clear();
  facade.changeNickName(std::nullopt, handler);
  EXPECT_TRUE(logs_.contains("nickname is nil"));
  EXPECT_TRUE(calls.empty());

  // The handler can be replaced on its own: a later answer goes to the new one.
  std::vector<std::string> later;
  facade.setChangeNickNameCompletion(
      [&](bool success, const Ref<os::Object>&, const std::optional<std::string>&) { later.push_back(success ? "yes" : "no"); });
  // Calls the facade's delegate method directly with the nickname type, so the answer reaches the
  // stored handler without a request to the server.
  facade.loadingSuccess(true, os::String::make("第三"), std::nullopt, KYMYSettingDataManager::kChangeNickname);
  EXPECT_EQ(later, (std::vector<std::string>{"yes"}));
  EXPECT_TRUE(calls.empty());
  // With a null handler the next answer is dropped, so the count stays at 1. It also releases the
  // closure, which refers to the local vector and must not stay in the shared facade after the
  // test ends.
  facade.setChangeNickNameCompletion(nullptr);
  facade.loadingSuccess(true, os::String::make("第四"), std::nullopt, KYMYSettingDataManager::kChangeNickname);
  EXPECT_EQ(later.size(), 1u);
}

TEST_F(FacadeEntries, AnAvatarUploadSendsThePngAndHandsBackTheReply) {
  logInFully();
  std::vector<std::string> calls;
  std::vector<std::uint8_t> red(4 * 4 * 4, 0);
  // Four bytes a pixel: the first (red) and the fourth (alpha) become 255, giving an opaque red 4
  // x 4 image.
  for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
  ReZuzIravurev::defaultPlatform().changeAvator(
      os::ui::Image::fromPixels(4, 4, red), [&](bool success, const Ref<os::Object>& result, const std::optional<std::string>&) {
        auto* reply = os::as<os::Dictionary>(result);
        calls.push_back(std::string(success ? "yes " : "no ") + (reply ? os::textOf(reply->object("avatar")) : ""));
      });
  ASSERT_TRUE(runUntil([&] { return !calls.empty(); }));
  EXPECT_EQ(calls, (std::vector<std::string>{"yes http://127.0.0.1/avatar/27183.png"}));
  nlohmann::json log = requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0]["path"], "/m/api/uploadHeadImg");
  EXPECT_TRUE(log[0]["sign"]["matched"]);
  ReZuzIravurev::defaultPlatform().changeAvator(nullptr, nullptr);
  EXPECT_TRUE(logs_.contains("avator is nil"));
  std::vector<bool> later;
  ReZuzIravurev::defaultPlatform().setChangeAvatorCompletion(
      [&](bool success, const Ref<os::Object>&, const std::optional<std::string>&) { later.push_back(success); });
  // An answer given directly under the upload type goes to the replacement handler; the first one
  // stays at its single call.
  ReZuzIravurev::defaultPlatform().loadingSuccess(false, nullptr, std::string("失败"), KYMYSettingDataManager::kUploadAvatar);
  EXPECT_EQ(later, (std::vector<bool>{false}));
  EXPECT_EQ(calls.size(), 1u);
  // The closure refers to a local vector, so it is taken out of the shared facade before that
  // vector goes.
  ReZuzIravurev::defaultPlatform().setChangeAvatorCompletion(nullptr);
}

TEST_F(FacadeEntries, AViewsCaptureIsTheRectanglesSizeFromTheViewsOwnOrigin) {
  // A view whose top-left 50 x 25 quarter is red and the rest blue.
  Ref<os::ui::View> view = os::ui::View::make(Rect(30, 40, 200, 100));
  view->setBackgroundColor(os::ui::Color::rgba(0, 0, 1));
  Ref<os::ui::View> corner = os::ui::View::make(Rect(0, 0, 50, 25));
  corner->setBackgroundColor(os::ui::Color::rgba(1, 0, 0));
  view->addSubview(corner);
  // The rectangle's size counts but its origin does not. The red corner ends at pixel 50 across
  // and 25 down, as in the view itself; an origin of 10, 10 taken into account would move those
  // edges to 40 and 15.
  Ref<os::ui::Image> image = ReZuzIravurev::KyGetViewCapture(view.get(), Rect(10, 10, 100, 50));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->pixelWidth(), 100);
  EXPECT_EQ(image->pixelHeight(), 50);
  // One pixel a point in spite of the device scale of 2, hence 100 x 50 pixels and not 200 x 100.
  EXPECT_EQ(image->scale(), 1);
  auto pixel = [&](int x, int y) {
    // The 100 is the image's width checked above; the row offset is right for that width alone.
    const std::uint8_t* p = &image->pixels()[(std::size_t(y) * 100 + x) * 4];
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(pixel(0, 0), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(pixel(49, 24), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(pixel(50, 24), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(pixel(99, 49), (std::array<int, 4>{0, 0, 255, 255}));
}

TEST_F(FacadeEntries, ALocalNotificationIsScheduledWithItsActionAndBadgeAndCancelledWithTheBadge) {
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  os::services::LocalNotifications& notifications = os::services::LocalNotifications::shared();
  notifications.setApplicationBadgeNumber(3);
  // A delay of 0 fires within the call, with no advance of the clock, while the delay of 60
  // further down stays pending until it is cancelled.
  EXPECT_TRUE(facade.KySetLocalNotification(0, "体力已满"));
  ASSERT_EQ(notifications.fired().size(), 1u);
  const os::services::LocalNotification fired = notifications.fired()[0];
  EXPECT_EQ(fired.alertBody, "体力已满");
  EXPECT_EQ(fired.alertAction, "打开");
  EXPECT_EQ(fired.badgeNumber, 0);
  EXPECT_TRUE(fired.defaultSound);
  EXPECT_FALSE(fired.repeats);
  EXPECT_TRUE(facade.KySetLocalNotification(60, "later"));
  EXPECT_EQ(notifications.pending().size(), 1u);
  facade.KyCancelAllLocalNotification();
  EXPECT_TRUE(notifications.pending().empty());
  EXPECT_EQ(notifications.applicationBadgeNumber(), 0);
}

TEST_F(FacadeEntries, TheFloatingIconOpensTheAccountCentre) {
  logInFully();
  Ref<os::ui::View> icon = ReZuzIravurev::defaultPlatform().KySettingIconPoint(os::ui::Point{100, 200});
  // The given point becomes the icon's top-left corner, not its centre, and the size is 50 x 50.
  EXPECT_EQ(icon->frame(), Rect(100, 200, 50, 50));
  // The entry hands back a view without a place on the screen; the caller has to add it before a
  // tap can reach it.
  game_->view()->addSubview(icon);
  ASSERT_TRUE(os::ui::Driver::tap(icon.get()));
  os::ui::Driver::advance(0);
  ASSERT_NE(KYSDKRootViewController::currentSDKRootViewController(), nullptr);
  EXPECT_NE(dynamic_cast<KYUserCenterViewController*>(
                KYSDKRootViewController::currentSDKRootViewController()->rootViewController()),
            nullptr);
}

}  // namespace

namespace {

// Writes each answer of the manager as one line of text: success, result, error or a dash, and
// type. The manager gets a raw pointer to it, so the test keeps its own Ref for as long as answers
// may come.
class SettingAnswers : public os::Object, public KYMYSettingDataManagerDelegate {
 public:
  void loadingSuccess(bool success, const Ref<os::Object>& result, const std::optional<std::string>& error,
                      int type) override {
    // Null is tested first, then a dictionary, which is shown as "reply" without its contents;
    // what remains is read as text.
    std::string shown = !result ? "none" : os::as<os::Dictionary>(result) ? "reply" : os::textOf(result);
    answers.push_back(std::string(success ? "yes " : "no ") + shown + " " + error.value_or("-") + " " +
                      std::to_string(type));
  }
  std::vector<std::string> answers;
};

TEST_F(FacadeEntries, TheUserNameCheckSendsOnlyTheNameAndReadsTheAnswerByItsRules) {
  Ref<KYMYSettingDataManager> manager = KYMYSettingDataManager::make();
  Ref<SettingAnswers> heard = os::make<SettingAnswers>();
  manager->setDelegate(heard.get());
  // The rules the rows pin down: code 0 succeeds when a message comes with it, and without one
  // fails with a fixed text. Code 10008 is a refusal that still hands on the reply, while 20001
  // passes on its msg but no result. Replies that cannot be used end in the network error text.
  // The 8 closing each line is the answer's type.
  struct Case {
    nlohmann::json reply;  // a switch for the path, or null for the fake's own answer
    const char* answer;
  } cases[] = {
      {nullptr, "yes reply - 8"},
      {{{"json", {{"code", 10008}, {"msg", "用户名已存在"}}}}, "no reply 用户名已存在 8"},
      {{{"json", {{"code", 0}, {"message", "可以"}}}}, "yes reply - 8"},
      {{{"json", {{"code", 0}}}}, "no none 发送失败 8"},
      {{{"json", {{"code", 20001}, {"msg", "系统繁忙"}}}}, "no none 系统繁忙 8"},
      {{{"body", "<html>busy</html>"}}, "no none 网络连接错误 8"},  // an unreadable reply
      // No answer from the transport: still one report, so the page asking is not left busy.
      {{{"json", nlohmann::json::array()}}, "no none 网络连接错误 8"},
      {{{"status", 404}}, "no none 网络连接错误 8"},
  };
  for (const Case& c : cases) {
    // Cleared on each pass so that the wait below ends on this row's answer and not on the one
    // before. The whole list is then compared, so a second report already received would fail the
    // row.
    heard->answers.clear();
    if (!c.reply.is_null()) server_->setSwitch("m/checkUsername", c.reply, 1);
    manager->checkUsername("player@vorta.example");
    ASSERT_TRUE(runUntil([&] { return !heard->answers.empty(); })) << c.answer;
    EXPECT_EQ(heard->answers, (std::vector<std::string>{c.answer}));
  }
  // The manager still holds the name it was last asked to check.
  EXPECT_EQ(manager->stringInfo(), "player@vorta.example");
  nlohmann::json log = requests();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0]["path"], "/m/checkUsername");
  nlohmann::json sent = paramsFrom(log[0], "query");
  // Compares the whole set of parameters, so one more besides the user name would fail here.
  EXPECT_EQ(sent, (nlohmann::json{{"username", "player@vorta.example"}}));
  // Without a delegate nothing is reported.
  manager->setDelegate(nullptr);
  manager->checkUsername("x");
  os::ui::Driver::advance(0);
}

}  // namespace
