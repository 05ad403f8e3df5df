// A game script signs in as a player meets it. The script loads UserTarvo through the plugin
// manager, listens, configures it and asks for a login; the first-login view appears over the
// game's pixels; the driver opens the account login form, types a wrong password (the server's
// refusal shows as a toast and the script hears nothing), then the right one; the account server
// sees the typed texts in the encrypted login, the kit server confirms it, the script hears
// (plugin, 0, "success") and holds the kit's token, and the game has its touches back. After a
// logout (which forgets the account on the device, as the plugin configures the kit) the next
// login leads through the account form to a registration by phone with the code from the
// server's outbox, which the script hears as a second success; the new account is then the one
// remembered. A token check whose reply logs the player in stays signed in; a logout while the
// cashier waits ends the payment page, and the cashier's later payment reaches no game, also not
// another player's. No log line holds a password, a code, a token, a key or a sign.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Screens/KYPayBasicViewController.h"
#include "REZuzIravurev/Screens/KYPlatformPages.h"
#include "REZuzIravurev/Screens/KYRegisterViewControllers.h"
#include "REZuzIravurev/Screens/KYSDKRootViewController.h"
#include "REZuzIravurev/Screens/Login/KYLoginExtViewController.h"
#include "REZuzIravurev/Screens/Login/KYLoginViewController.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/Driver.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ProgressOverlay.h"
#include "os/ui/Window.h"
#include "os/web/Web.h"
#include "projects/VorTa/Classes/LaunchRegistrations.h"
#include "tessera/director/Director.h"
#include "tests/REZuzIravurev/Screens/ScreenTestSupport.h"
#include "tests/scripting/ScriptTestSupport.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"
#include "tests/support/fakes/AccountServer.h"
#include "tests/support/fakes/KitServer.h"
#include "tests/support/fakes/LogServer.h"

namespace {

using os::Ref;
using vorta::test::ScopedSetting;

constexpr const char kAppKey[] = "Qm3xT8vLp2Zr7KwN4bHs9DcF6gJy1AeU";
constexpr const char kKitKey[] = "9f86d081884c7d659a2feaa0c55ad015";
constexpr const char kAccount[] = "player@vorta.example";
constexpr const char kPassword[] = "s3cret-Pass!";
constexpr const char kAccountToken[] = "tok-full-31415";
// Another player of the same device.
constexpr const char kOtherAccount[] = "aqing@vorta.example";
constexpr const char kOtherToken[] = "tok-full-27183";

class SignIn : public scripting_test::ScriptedViewTest {
 protected:
  void SetUp() override {
    account = std::make_unique<vorta::test::AccountServer>(nlohmann::json{
        {"app_id", 1046},
        {"key", kAppKey},
        {"users",
         {{{"user_id", 31415}, {"token", kAccountToken}, {"account", kAccount}, {"password", kPassword},
           {"nick", "晨星"}, {"source", 0}},
          {{"user_id", 27183}, {"token", kOtherToken}, {"account", kOtherAccount}, {"password", kPassword},
           {"nick", "阿青"}, {"source", 0}}}}});
    // The kit keeps the kit and log servers' addresses it read at first use for the rest of the
    // process (as on the phone, where they never change), so one of each serves every case of the
    // process, started over at each case's start.
    static vorta::test::KitServer kitServer(nlohmann::json{{"app_id", "4321"}, {"key", kKitKey}});
    static vorta::test::LogServer logServer;
    kit = &kitServer;
    log = &logServer;
    kit->reset();
    log->reset();
    for (auto [key, value] : {std::pair<const char*, std::string>{"platform.accountServer", account->url()},
                              {"platform.logServer", log->url()},
                              {"kit.server", kit->api()},
                              {"platform.appId", "1046"},
                              {"platform.appKey", kAppKey},
                              {"kit.appId", "4321"},
                              {"kit.appKey", kKitKey},
                              {"device.sharedDeviceId", "5E1D0C2B-7A4F-4E2B-9C11-0D3E5F6A7B8C"}})
      settings.push_back(std::make_unique<ScopedSetting>(key, value));
    // The plugin namespace, as the client registers it.
    scripting_test::addRegistrationOnce(vorta::registerPluginProtocolBindings);
    scripting_test::addRegistrationOnce(vorta::registerPluginExtraBindings);
    ScriptedViewTest::SetUp();
    // The game's controller: the root of the GL view's window, with a tap recogniser on its view.
    game = os::make<screentest::GameController>();
    game->setView(Ref<os::ui::View>(view->uiView()));
    view->uiView()->window()->setRootViewController(game);
    gameTap = os::ui::TapGestureRecognizer::make();
    game->view()->addGestureRecognizer(gameTap);
  }
  void TearDown() override {
    if (KYSDKRootViewController* current = KYSDKRootViewController::currentSDKRootViewController()) current->dismiss();
    steps(30);
    KYSDKRootViewController::dismissCurrent();
    ScriptedViewTest::TearDown();
    game = nullptr;
    std::string text = logs.text();
    std::vector<std::string> secrets = {kAppKey, kKitKey, kPassword, kAccountToken, kOtherToken};
    for (const std::string& value : seen) secrets.push_back(value);
    for (const auto& request : account->log())
      for (const auto& param : request["params"])
        for (const char* key : {"sign", "password", "account", "captcha", "access_token", "token"})
          if (param["key"] == key && param["value"].is_string() && param["value"].get<std::string>().size() > 3)
            secrets.push_back(param["value"]);
    for (const auto& entry : account->outbox())
      if (entry.is_object() && entry["code"].is_string()) secrets.push_back(entry["code"]);
    for (const std::string& secret : secrets)
      EXPECT_EQ(text.find(secret), std::string::npos) << "a log line holds a secret: " << secret;
  }

  // One frame: the run loop's timers and tasks 1/60 s on, then the director draws.
  void step() {
    os::ui::Driver::advance(1.0 / 60);
    director->mainLoop();
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  bool waitFor(const std::function<bool()>& done) {
    return os::RunLoop::main().runUntil(
        [&] {
          step();
          return done();
        },
        30);
  }
  // What the script's listener heard so far, as JSON text.
  std::string heard() { return evalString("JSON.stringify(heard)"); }

  os::ui::NavigationController* pages() const {
    KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController();
    return container ? container->contentController() : nullptr;
  }
  template <class Page>
  Page* top() const {
    os::ui::NavigationController* nav = pages();
    return nav && !nav->viewControllers().empty() ? dynamic_cast<Page*>(nav->viewControllers().back().get()) : nullptr;
  }
  void tapText(const std::string& text) {
    os::ui::View* v = os::ui::Driver::findByText(text);
    ASSERT_NE(v, nullptr) << text;
    ASSERT_TRUE(os::ui::Driver::tap(v)) << text;
    steps(40);
  }
  void typeInto(os::ui::TextField* field, const std::string& text) {
    ASSERT_NE(field, nullptr);
    field->setText("");
    ASSERT_TRUE(os::ui::Driver::tap(field));
    os::ui::Driver::typeText(text);
    seen.push_back(text);
  }
  static std::vector<std::string> toasts() {
    std::vector<std::string> texts;
    for (os::ui::ProgressOverlay* overlay : os::ui::Driver::shownOverlays())
      if (!overlay->labelText().empty()) texts.push_back(overlay->labelText());
    return texts;
  }
  std::size_t heardCount() { return std::stoul(evalString("heard.length")); }
  // The frame's pixel under a point of the key window (points, top left).
  std::array<int, 3> screenPixel(const std::vector<std::uint8_t>& shot, int width, double x, double y) const {
    const double scale = 2;
    const std::uint8_t* px = &shot[(std::size_t(y * scale) * width + std::size_t(x * scale)) * 4];
    return {px[0], px[1], px[2]};
  }
  nlohmann::json requestsTo(vorta::test::PythonFake& fake, const std::string& path) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& entry : fake.log())
      if (entry["path"] == path) out.push_back(entry);
    return out;
  }

  // The account as its last login left it on this device: the next login checks its token.
  static void rememberAccount(const std::string& userId = "31415", const std::string& token = kAccountToken,
                              const std::string& nick = "晨星", const std::string& name = kAccount) {
    ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
    ReZuzIravurev::setUserId(userId);
    ReZuzIravurev::setSessionId(token);
    ReZuzIravurev::setNickname(nick);
    ReZuzIravurev::setUserName(name);
    ReZuzIravurev::setCurrentLoginType(0);
    facade.updateAccountList();
    facade.saveUserInfo(userId);
    ReZuzIravurev::setUserId(std::nullopt);
    ReZuzIravurev::setSessionId(std::nullopt);
  }
  // The game's script: a listener that writes down what it hears, then a login.
  void scriptLogsIn() {
    evalString(R"(
      var heard = [];
      var user = plugin.PluginManager.getInstance().loadPlugin("UserTarvo");
      user.setActionListener({onActionResult: function (p, code, msg) { heard.push([p === user, code, msg]); }});
      user.configDeveloperInfo({a: "1"});
      user.login();
      "started"
    )");
  }
  // Whether the script heard a payment succeed (code 4).
  bool heardAPayment() { return evalString("heard.some(function (h) { return h[1] === 4; })") == "true"; }
  bool cashierAsked() {
    for (const auto& entry : account->log())
      if (entry["path"].get<std::string>().rfind("/cashier/", 0) == 0) return true;
    return false;
  }
  // The player signs in, pays, and the game logs out 2 s later while the cashier still works (with
  // `anotherPlayer`, the next player then signs in from the account list); the cashier pays at 5 s.
  void payThenLogOut(bool anotherPlayer) {
    ASSERT_TRUE(os::web::install()) << "the cashier is a web page";
    if (anotherPlayer) rememberAccount("27183", kOtherToken, "阿青", kOtherAccount);
    rememberAccount();
    scriptLogsIn();
    ASSERT_TRUE(waitFor([&] { return heardCount() > 0; })) << heard();
    ASSERT_EQ(heard(), R"([[true,0,"success"]])");
    account->setSwitch("m/charge/wap", {{"hold_cashier", true}}, 1);
    evalString(R"(user.callFuncWithParam("payForProduct",
        new plugin.PluginParam(5, {cooOrderSerial: "G-7", needPayCoins: "600", productName: "gems"})); 'paid')");
    ASSERT_TRUE(waitFor([&] { return cashierAsked(); }));
    EXPECT_NE(dynamic_cast<KYPayBasicViewController*>(game->presentedViewController()), nullptr);
    steps(120);
    evalString("user.logout(); 'out'");
    ASSERT_TRUE(waitFor([&] { return heardCount() > 1; }));
    EXPECT_EQ(evalString("JSON.stringify(heard[1])"), R"([true,2,"logout"])");
    steps(30);
    // The page went with the session; its cancel was the kit's to log, as a closed page's is.
    EXPECT_EQ(game->presentedViewController(), nullptr);
    EXPECT_TRUE(logs.contains("原因：用户取消了操作"));
    if (anotherPlayer) {
      evalString("user.login(); 'again'");
      ASSERT_TRUE(waitFor([&] { return top<KYLoginViewController>() != nullptr; }));
      steps(30);
      tapText("登录");
      ASSERT_TRUE(waitFor([&] { return heardCount() > 2; })) << heard();
      EXPECT_EQ(evalString("JSON.stringify(heard[2])"), R"([true,0,"success"])");
      EXPECT_EQ(ReZuzIravurev::loginUin(), std::string("27183"));
      ASSERT_TRUE(waitFor([&] { return KYSDKRootViewController::currentSDKRootViewController() == nullptr; }));
    }
    steps(anotherPlayer ? 60 : 150);
    // The cashier pays: nobody is told, neither the game that logged out nor the next player.
    EXPECT_EQ(account->release("cashier"), 1) << "the cashier was still at work";
    EXPECT_FALSE(happensWithin(3, [&] { return heardAPayment(); })) << heard();
    EXPECT_EQ(game->presentedViewController(), nullptr);
  }

  // Frames for a while, for what has no sign of its own when it does not happen (a reply that is
  // dropped): true when `happened` came about meanwhile.
  bool happensWithin(double seconds, const std::function<bool()>& happened) {
    return os::RunLoop::main().runUntil(
        [&] {
          step();
          return happened();
        },
        seconds);
  }

  vorta::test::ScopedAppHome home;
  vorta::test::ScopedLogCapture logs;
  std::unique_ptr<vorta::test::AccountServer> account;
  vorta::test::KitServer* kit = nullptr;
  vorta::test::LogServer* log = nullptr;
  std::vector<std::unique_ptr<ScopedSetting>> settings;
  KYPlatformPages kitPages;
  Ref<screentest::GameController> game;
  Ref<os::ui::TapGestureRecognizer> gameTap;
  std::vector<std::string> seen;
};

TEST_F(SignIn, AScriptsLoginIsShownOverTheGameTypedIntoAnsweredAndHeard) {
  // The game: a scene of one orange layer, and a script that signs in through the plugin.
  evalString(R"(
    var scene = cc.Scene.create();
    scene.addChild(cc.LayerColor.create({r: 200, g: 120, b: 40, a: 255}));
    cc.Director.getInstance().runWithScene(scene);
    "scene"
  )");
  scriptLogsIn();
  ASSERT_TRUE(waitFor([&] { return os::ui::Driver::findByText("登录已有的塔沃游戏账号") != nullptr; }));
  steps(30);
  EXPECT_FALSE(gameTap->isEnabled());
  // Over the game's pixels: the game's orange at half brightness beside the first-login view.
  int width = 0, height = 0;
  std::vector<std::uint8_t> shot = os::ui::Driver::screenshot(&width, &height);
  ASSERT_FALSE(shot.empty());
  const std::array<int, 3> behind = screenPixel(shot, width, 4, 240);
  EXPECT_NEAR(behind[0], 100, 4);
  EXPECT_NEAR(behind[1], 60, 4);
  EXPECT_NEAR(behind[2], 20, 4);

  // The account login form: first a wrong password, refused by the server.
  tapText("登录已有的塔沃游戏账号");
  KYLoginExtViewController* form = top<KYLoginExtViewController>();
  ASSERT_NE(form, nullptr);
  typeInto(form->loginExtView()->accountTextField(), kAccount);
  typeInto(form->loginExtView()->passwordTextField(), "wrong-Pass-1");
  tapText("登录");
  ASSERT_TRUE(waitFor([&] { return !toasts().empty(); }));
  EXPECT_EQ(toasts(), (std::vector<std::string>{"账号或密码错误"}));
  EXPECT_EQ(heard(), "[]");
  EXPECT_EQ(top<KYLoginExtViewController>(), form);
  steps(300);  // the toast goes

  typeInto(form->loginExtView()->passwordTextField(), kPassword);
  tapText("登录");
  ASSERT_TRUE(waitFor([&] { return heardCount() > 0; })) << heard();
  EXPECT_EQ(heard(), R"([[true,0,"success"]])");
  nlohmann::json logins = requestsTo(*account, "/m/api/secureLogin");
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[0]["decrypted"], (nlohmann::json{{"account", kAccount}, {"password", "wrong-Pass-1"}}));
  EXPECT_EQ(logins[1]["decrypted"], (nlohmann::json{{"account", kAccount}, {"password", kPassword}}));
  nlohmann::json confirmations = requestsTo(*kit, "/sdkapi/user/login");
  ASSERT_EQ(confirmations.size(), 1u);
  EXPECT_EQ(confirmations[0]["body"]["platUid"], "31415");
  EXPECT_EQ(confirmations[0]["problems"], nlohmann::json::array());
  const std::string kitToken = evalString("user.getSessionID()");
  EXPECT_EQ(kitToken.rfind("kt-", 0), 0u) << kitToken;
  seen.push_back(kitToken);
  ASSERT_TRUE(waitFor([&] { return KYSDKRootViewController::currentSDKRootViewController() == nullptr; }));
  steps(10);
  EXPECT_TRUE(gameTap->isEnabled());

  // A logout, heard. The plugin has the kit forget the account on logout, so the next login is a
  // first login again.
  evalString("user.logout(); 'out'");
  ASSERT_TRUE(waitFor([&] { return heardCount() > 1; }));
  EXPECT_EQ(evalString("JSON.stringify(heard[1])"), R"([true,2,"logout"])");
  EXPECT_EQ(ReZuzIravurev::defaultPlatform().readAccountList()->count(), 0u);
  evalString("user.login(); 'again'");
  ASSERT_TRUE(waitFor([&] { return top<KYLoginViewController>() != nullptr; }));
  steps(30);
  ASSERT_NE(top<KYLoginViewController>()->firstLoginView(), nullptr);

  // From the account form on to a registration by phone.
  tapText("登录已有的塔沃游戏账号");
  ASSERT_NE(top<KYLoginExtViewController>(), nullptr);
  tapText("用户注册");
  KYRegisterSendTokenViewController* send = top<KYRegisterSendTokenViewController>();
  ASSERT_NE(send, nullptr);
  const std::string phone = "13900139123";
  typeInto(send->registerSendTokenView()->textField(), phone);
  tapText("确定");
  ASSERT_TRUE(waitFor([&] { return top<KYRegisterInputTokenViewController>() != nullptr; }));
  ASSERT_TRUE(waitFor([&] { return !requestsTo(*account, "/m/sendPhoneCaptcha").empty(); }));
  steps(60);
  nlohmann::json outbox = account->outbox();
  ASSERT_TRUE(outbox.contains(phone));
  const std::string code = outbox[phone]["code"];
  KYRegisterInputTokenViewController* codePage = top<KYRegisterInputTokenViewController>();
  typeInto(codePage->inputTokenView()->textField(), code);
  tapText("确定");
  ASSERT_TRUE(waitFor([&] { return top<KYRegisterViewController>() != nullptr; }));
  steps(40);
  KYRegisterView* last = top<KYRegisterViewController>()->registerView();
  typeInto(last->nickTextField(), "新玩家");
  typeInto(last->passwordTextField(), "n3w-Pass-88");
  typeInto(last->confirmPasswordTextField(), "n3w-Pass-88");
  tapText("进入游戏平台");
  ASSERT_TRUE(waitFor([&] { return heardCount() > 2; })) << heard();
  EXPECT_EQ(evalString("JSON.stringify(heard[2])"), R"([true,0,"success"])");
  EXPECT_EQ(heardCount(), 3u);
  EXPECT_EQ(ReZuzIravurev::userName(), phone);
  seen.push_back(ReZuzIravurev::sessionId().value_or("none"));
  seen.push_back(evalString("user.getSessionID()"));
  EXPECT_EQ(requestsTo(*kit, "/sdkapi/user/login").size(), 2u);
  Ref<os::Array> remembered = ReZuzIravurev::defaultPlatform().readAccountList();
  ASSERT_EQ(remembered->count(), 1u);
  EXPECT_EQ(os::textOf(os::as<os::Dictionary>(remembered->at(0))->object("KR_Platform_UserName")), phone);
  ASSERT_TRUE(waitFor([&] { return KYSDKRootViewController::currentSDKRootViewController() == nullptr; }));
  steps(10);
  EXPECT_TRUE(gameTap->isEnabled());
}

TEST_F(SignIn, AKitRefusalIsHeardAsAFailureAndLeavesNothingOfThePlatformOnTheGame) {
  rememberAccount();
  // The kit server answers 0 but names no kit user: no session.
  kit->setSwitch("sdkapi/user/login", {{"no_uid", true}}, 1);
  // The prompt's request is answered only after the kit's refusal, as on a slow network.
  account->setSwitch("m/api/remind", {{"hold", true}}, 1);
  scriptLogsIn();
  ASSERT_TRUE(waitFor([&] { return heardCount() > 0; })) << heard();
  EXPECT_EQ(heard(), R"([[true,1,"failed"]])");
  // The refusal is the kit server's, not an unreachable server's.
  EXPECT_EQ(requestsTo(*kit, "/sdkapi/user/login").size(), 1u);
  EXPECT_FALSE(ReZuzIravurev::isLogined());
  ASSERT_TRUE(waitFor([&] { return !requestsTo(*account, "/m/api/remind").empty(); }));
  EXPECT_EQ(account->release("m/api/remind"), 1);
  // The prompt for the ended session would open the account manager over the game.
  EXPECT_FALSE(happensWithin(2, [] { return KYSDKRootViewController::currentSDKRootViewController() != nullptr; }));
  EXPECT_EQ(os::ui::Driver::findByText("登录已有的塔沃游戏账号"), nullptr);
  EXPECT_EQ(heard(), R"([[true,1,"failed"]])");
  EXPECT_EQ(evalString("user.getSessionID()"), "");
  EXPECT_TRUE(gameTap->isEnabled());
}

TEST_F(SignIn, ALogoutBeforeTheKitsConfirmationIsTheLastThingTheScriptHears) {
  rememberAccount();
  kit->setSwitch("sdkapi/user/login", {{"hold", true}}, 1);
  scriptLogsIn();
  ASSERT_TRUE(waitFor([&] { return !requestsTo(*kit, "/sdkapi/user/login").empty(); }));
  evalString("user.logout(); 'out'");
  ASSERT_TRUE(waitFor([&] { return heardCount() > 0; }));
  EXPECT_EQ(heard(), R"([[true,2,"logout"]])");
  EXPECT_EQ(kit->release("sdkapi/user/login"), 1);
  EXPECT_FALSE(happensWithin(2, [&] { return heardCount() > 1; })) << heard();
  // No kit session: the kit token is gone and a payment makes no pre-order. The price given as a
  // number is left out of the map, and the log says so.
  EXPECT_EQ(evalString("user.getSessionID()"), "");
  evalString(R"(user.callFuncWithParam("payForProduct",
      new plugin.PluginParam(5, {cooOrderSerial: "G-1", needPayCoins: 600, productName: "gems"})); 'paid')");
  steps(30);
  EXPECT_TRUE(requestsTo(*kit, "/sdkapi/bill/preBilling").empty());
  EXPECT_NE(logs.text().find("Plugin-x: the value of \"needPayCoins\" is no string and is left out"), std::string::npos);
  EXPECT_EQ(heard(), R"([[true,2,"logout"]])");
}

TEST_F(SignIn, ATokenCheckWhoseReplyLogsInStaysSignedIn) {
  rememberAccount();
  // The check's reply carries the session itself.
  account->setSwitch("m/api/validate",
                     {{"json",
                       {{"code", 0}, {"msg", "ok"}, {"access_token", kAccountToken}, {"user_id", 31415},
                        {"user_account", kAccount}, {"user_name", "晨星"}, {"source", 0}}}},
                     1);
  scriptLogsIn();
  ASSERT_TRUE(waitFor([&] { return heardCount() > 0; })) << heard();
  EXPECT_EQ(heard(), R"([[true,0,"success"]])");
  ASSERT_TRUE(waitFor([&] { return !requestsTo(*account, "/m/api/remind").empty(); }));
  // Nothing opens over the game afterwards: the player stays signed in, once.
  EXPECT_FALSE(happensWithin(2, [] { return KYSDKRootViewController::currentSDKRootViewController() != nullptr; }));
  EXPECT_EQ(ReZuzIravurev::sessionId(), std::string(kAccountToken));
  EXPECT_EQ(ReZuzIravurev::loginUin(), std::string("31415"));
  EXPECT_NE(evalString("user.getSessionID()"), "");
  EXPECT_EQ(heard(), R"([[true,0,"success"]])");
  EXPECT_EQ(requestsTo(*kit, "/sdkapi/user/login").size(), 1u);
  EXPECT_TRUE(requestsTo(*account, "/m/api/getUserInfo").empty());
  EXPECT_EQ(requestsTo(*account, "/m/api/remind").size(), 1u);
  EXPECT_TRUE(gameTap->isEnabled());
}

TEST_F(SignIn, ALogoutEndsAnOpenPaymentAndTheCashiersLaterPaymentReachesNoGame) { payThenLogOut(false); }

TEST_F(SignIn, ACashiersPaymentAfterALogoutDoesNotReachTheNextPlayer) { payThenLogOut(true); }

}  // namespace
