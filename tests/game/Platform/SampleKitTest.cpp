// The bundle's demo screen with the platform's settings given, against the loopback account, kit
// and log servers: the player taps SIGN IN, signs in with the account's name and password typed
// through the driver, and the demo shows code 0; taps BUY, pays on the cashier page, and the demo
// shows code 4 with the kit's order id. Without the settings the demo offers none of the items. Over
// HTTPS, with the servers' certificate trusted through "net.caFile", the sign-in works alike. The
// README's script of the plugin runs as it stands, as the game's first script.
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "REZuzIravurev/Screens/KYPayBasicViewController.h"
#include "REZuzIravurev/Screens/KYSDKRootViewController.h"
#include "REZuzIravurev/Screens/Login/KYLoginExtViewController.h"
#include "extensions/assets-manager/AssetsManager.h"
#include "os/foundation/Paths.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/Driver.h"
#include "os/ui/NavigationController.h"
#include "os/ui/TextField.h"
#include "os/ui/WebView.h"
#include "os/web/Web.h"
#include "projects/VorTa/Classes/RootViewController.h"
#include "tessera/base/Array.h"
#include "tessera/director/DisplayLinkDirector.h"
#include "tessera/labels/LabelProtocol.h"
#include "tessera/menus/MenuItemLabel.h"
#include "tessera/scene/Scene.h"
#include "tests/game/LaunchedGame.h"
#include "tests/support/OwnProcess.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"
#include "tests/support/fakes/AccountServer.h"
#include "tests/support/fakes/KitServer.h"
#include "tests/support/fakes/LogServer.h"

namespace {

using vorta::test::ScopedSetting;

constexpr const char kAppKey[] = "Qm3xT8vLp2Zr7KwN4bHs9DcF6gJy1AeU";
constexpr const char kKitKey[] = "9f86d081884c7d659a2feaa0c55ad015";
constexpr const char kAccount[] = "player@vorta.example";
constexpr const char kPassword[] = "s3cret-Pass!";

std::string textOf(tessera::Node* node) {
    auto* label = dynamic_cast<tessera::LabelProtocol*>(node);
    return label ? label->getString() : "";
}

// The first node under `node` (itself included) for which `match` holds, depth first.
tessera::Node* findNode(tessera::Node* node, const std::function<bool(tessera::Node*)>& match) {
    if (!node) return nullptr;
    if (match(node)) return node;
    if (tessera::Array* children = node->getChildren())
        for (unsigned i = 0; i < children->count(); ++i)
            if (tessera::Node* found = findNode(static_cast<tessera::Node*>(children->getObjectAtIndex(i)), match))
                return found;
    return nullptr;
}

class SampleKit : public game_test::LaunchedGame {
protected:
    void TearDown() override {
        if (KYSDKRootViewController* current = KYSDKRootViewController::currentSDKRootViewController()) current->dismiss();
        if (os::ui::ViewController* root = controller.viewController())
            if (root->presentedViewController()) root->presentedViewController()->dismissViewController(false);
        for (int i = 0; i < 30; ++i) frame();
        KYSDKRootViewController::dismissCurrent();
        LaunchedGame::TearDown();
    }
    // The platform's servers and the settings that name them, as the servers script gives them;
    // `secure`: over HTTPS with the fixture's certificate for 127.0.0.1, which it trusts.
    void serve(bool secure = false) {
        nlohmann::json tls = nlohmann::json::object();
        if (secure) tls["tls"] = {{"cert", certificate.certFile}, {"key", certificate.keyFile}};
        nlohmann::json state = {{"app_id", 1046},
                                {"key", kAppKey},
                                {"cashier_form", true},
                                {"users",
                                 {{{"user_id", 31415}, {"token", "tok-full-31415"}, {"account", kAccount},
                                   {"password", kPassword}, {"nick", "晨星"}, {"source", 0}}}}};
        state.update(tls);
        account = std::make_unique<vorta::test::AccountServer>(state);
        nlohmann::json kitState = {{"app_id", "4321"}, {"key", kKitKey}};
        kitState.update(tls);
        // The kit keeps the kit and log servers' addresses it read at first use for the rest of the
        // process: the cases over HTTP share one of each, started over at each case's start, and
        // the case over HTTPS runs in a process of its own.
        if (secure) {
            ownKit = std::make_unique<vorta::test::KitServer>(kitState);
            ownLog = std::make_unique<vorta::test::LogServer>(tls);
            kit = ownKit.get();
            log = ownLog.get();
        } else {
            static vorta::test::KitServer plainKit(kitState);
            static vorta::test::LogServer plainLog;
            kit = &plainKit;
            log = &plainLog;
            kit->reset();
            log->reset();
        }
        auto address = [secure](const vorta::test::PythonFake& fake, const std::string& path) {
            return std::string(secure ? "https" : "http") + "://127.0.0.1:" + std::to_string(fake.port()) + "/" + path;
        };
        for (auto [key, value] : {std::pair<const char*, std::string>{"platform.accountServer", address(*account, "")},
                                  {"platform.cashierPrefix", address(*account, "cashier/")},
                                  {"platform.logServer", address(*log, "")},
                                  {"kit.server", address(*kit, "sdkapi/")},
                                  {"platform.appId", "1046"},
                                  {"platform.appKey", kAppKey},
                                  {"kit.appId", "4321"},
                                  {"kit.appKey", kKitKey}})
            settings.push_back(std::make_unique<ScopedSetting>(key, value));
    }
    tessera::Node* demoRoot() const {
        tessera::Scene* scene = director ? director->getRunningScene() : nullptr;
        return scene ? scene->getChildByTag(2013) : nullptr;
    }
    void startDemo() {
        launch();
        advance(0.55);
        ASSERT_TRUE(waitFor([&] { return demoRoot() != nullptr; })) << capture.text();
    }
    bool waitFor(const std::function<bool()>& done) {
        return os::RunLoop::main().runUntil(
            [&] {
                frame();
                return done();
            },
            30);
    }
    // The demo's menu item titled `title`, or null.
    tessera::Node* item(const std::string& title) const {
        return findNode(demoRoot(), [&](tessera::Node* n) {
            auto* label = dynamic_cast<tessera::MenuItemLabel*>(n);
            return label && textOf(label->getLabel()) == title;
        });
    }
    // The line that shows what the listener heard.
    std::string heard() const {
        tessera::Node* line = findNode(demoRoot(), [](tessera::Node* n) {
            const std::string text = textOf(n);
            return text == "SIGN IN FIRST" || text.rfind("code ", 0) == 0;
        });
        return line ? textOf(line) : "(no line)";
    }
    // A tap at the item's centre on the screen, through the view tree and the engine as a finger's.
    void tapItem(const std::string& title) {
        tessera::Node* node = item(title);
        ASSERT_NE(node, nullptr) << title;
        const tessera::Size& size = node->getContentSize();
        tessera::Point at = node->convertToWorldSpace(tessera::Point(size.width / 2, size.height / 2));
        const tessera::Size& win = director->getWinSize();
        // The design size is the device's pixels at scale 2; the driver taps points.
        os::ui::Driver::tapAt(at.x / 2, (win.height - at.y) / 2);
        frame();
    }
    template <class Page>
    Page* top() const {
        KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController();
        os::ui::NavigationController* nav = container ? container->contentController() : nullptr;
        return nav && !nav->viewControllers().empty() ? dynamic_cast<Page*>(nav->viewControllers().back().get())
                                                      : nullptr;
    }
    void typeInto(os::ui::TextField* field, const std::string& text) {
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(os::ui::Driver::tap(field));
        os::ui::Driver::typeText(text);
    }
    // SIGN IN, the account form's name and password typed, and the code the demo shows.
    void signIn() {
        tapItem("SIGN IN");
        ASSERT_NO_FATAL_FAILURE(typeTheAccount());
        ASSERT_TRUE(waitFor([&] { return heard() != "SIGN IN FIRST"; })) << capture.text();
        EXPECT_EQ(heard(), "code 0: success");
        ASSERT_TRUE(waitFor([] { return KYSDKRootViewController::currentSDKRootViewController() == nullptr; }));
    }
    // On the first sign-in's page: the account form, its name and password typed and sent.
    void typeTheAccount() {
        ASSERT_TRUE(waitFor([] { return os::ui::Driver::findByText("登录已有的塔沃游戏账号") != nullptr; }));
        for (int i = 0; i < 30; ++i) frame();
        tapText("登录已有的塔沃游戏账号");
        KYLoginExtViewController* form = top<KYLoginExtViewController>();
        ASSERT_NE(form, nullptr);
        typeInto(form->loginExtView()->accountTextField(), kAccount);
        typeInto(form->loginExtView()->passwordTextField(), kPassword);
        tapText("登录");
    }
    // The payment page presented over the game's controller, once it shows.
    KYPayBasicViewController* paymentPage() const {
        os::ui::ViewController* root = controller.viewController();
        return root ? dynamic_cast<KYPayBasicViewController*>(root->presentedViewController()) : nullptr;
    }
    // The cashier's form: a card number typed, then sent.
    void payOnTheCashierPage(KYPayBasicViewController* page) {
        os::ui::WebView* web = page->payView()->webView();
        ASSERT_TRUE(waitFor([&] { return os::ui::Driver::webHTML(web).find("id=\"card\"") != std::string::npos; }));
        ASSERT_TRUE(os::ui::Driver::tapWebElement(web, "#card"));
        ASSERT_TRUE(waitFor([&] { return web->evaluateScript("document.activeElement.id") == "card"; }));
        os::ui::Driver::typeText("6222020200112233");
        ASSERT_TRUE(os::ui::Driver::tapWebElement(web, "#submit"));
    }
    void tapText(const std::string& text) {
        os::ui::View* v = os::ui::Driver::findByText(text);
        ASSERT_NE(v, nullptr) << text;
        ASSERT_TRUE(os::ui::Driver::tap(v)) << text;
        for (int i = 0; i < 40; ++i) frame();
    }

    ScopedSetting skip{"update.skip", true};
    std::unique_ptr<vorta::test::AccountServer> account;
    vorta::test::KitServer* kit = nullptr;
    vorta::test::LogServer* log = nullptr;
    std::unique_ptr<vorta::test::KitServer> ownKit;
    std::unique_ptr<vorta::test::LogServer> ownLog;
    std::vector<std::unique_ptr<ScopedSetting>> settings;
};

TEST_F(SampleKit, WithoutThePlatformsSettingsTheDemoOffersNoPlatformItems) {
    startDemo();
    EXPECT_NE(item("PLAY"), nullptr);
    for (const char* title : {"SIGN IN", "BUY", "ACCOUNT"}) EXPECT_EQ(item(title), nullptr) << title;
    EXPECT_EQ(heard(), "(no line)");
}

TEST_F(SampleKit, APlayerSignsInAndBuysFromTheDemoAndTheDemoShowsWhatItHeard) {
    ASSERT_TRUE(os::web::install()) << "the cashier page needs a display";
    serve();
    startDemo();
    for (const char* title : {"PLAY", "SIGN IN", "BUY", "ACCOUNT"}) ASSERT_NE(item(title), nullptr) << title;
    EXPECT_EQ(heard(), "SIGN IN FIRST");

    ASSERT_NO_FATAL_FAILURE(signIn());

    // The payment page is presented over the game's controller; its cashier is a form page.
    tapItem("BUY");
    ASSERT_TRUE(waitFor([&] { return paymentPage() != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(payOnTheCashierPage(paymentPage()));
    ASSERT_TRUE(waitFor([&] { return heard() != "code 0: success"; })) << capture.text();
    const std::string paid = heard();
    EXPECT_EQ(paid.rfind("code 4: KO", 0), 0u) << paid;
    nlohmann::json orders = account->orders();
    ASSERT_EQ(orders["orders"].size(), 1u);
    EXPECT_EQ(orders["orders"][0]["amount"], "600");
    EXPECT_EQ(orders["submitted"].size(), 1u);
}

// The servers over HTTPS, as scripts/platform-servers.sh starts them: the account, kit and log
// servers' certificate is trusted through "net.caFile" (the fixture's setting), and the sign-in
// goes through as over HTTP (code 0 comes only once the kit server confirmed it).
TEST_F(SampleKit, OverHttpsThePlayerSignsInWithTheServersCertificateTrusted) {
    vorta::test::inProcessOfItsOwn([this] {
        serve(true);
        startDemo();
        ASSERT_NO_FATAL_FAILURE(signIn());
    });
}

// The README's script, the first indented block of its section on the plugin, run as the game's
// first script from the update folder: it shows its own scene, signs in, buys once signed in and
// opens the account centre once paid; its log lines and its status line say what it heard, and the
// closed account centre leaves its scene showing.
TEST_F(SampleKit, TheReadmesScriptRunsAsItStands) {
    ASSERT_TRUE(os::web::install()) << "the cashier page needs a display";
    std::ifstream readme(vorta::test::sourceDir() + "/README.md");
    ASSERT_TRUE(readme);
    std::string script;
    bool inSection = false;
    for (std::string line; std::getline(readme, line);) {
        if (line == "### Signing in and paying from a script") inSection = true;
        if (!inSection) continue;
        if (line.rfind("    ", 0) == 0) {
            script += line.substr(4) + "\n";
        } else if (!script.empty() && !line.empty()) {
            break;
        }
    }
    ASSERT_NE(script.find("loadPlugin(\"UserTarvo\")"), std::string::npos) << script;
    serve();
    launch();
    ASSERT_TRUE(tessera::extension::makeUpdateDirectory(updateFolder()));
    ASSERT_TRUE(os::writeFileAtomically(updateFolder() + "/vrg-jsb.js", script.data(), script.size()));
    advance(0.55);
    ASSERT_NO_FATAL_FAILURE(typeTheAccount());
    ASSERT_TRUE(waitFor([&] { return !linesWith("platform: code 0, success").empty(); })) << capture.text();
    ASSERT_TRUE(waitFor([&] { return paymentPage() != nullptr; })) << capture.text();
    ASSERT_NO_FATAL_FAILURE(payOnTheCashierPage(paymentPage()));
    ASSERT_TRUE(waitFor([&] { return !linesWith("platform: code 4, KO").empty(); })) << capture.text();
    // Paid: the script opens the account centre in the kit's page container.
    ASSERT_TRUE(waitFor([] { return KYSDKRootViewController::currentSDKRootViewController() != nullptr; }));
    // Closed, it leaves the script's own scene with its line of status, not the update screen.
    KYSDKRootViewController::currentSDKRootViewController()->dismiss();
    ASSERT_TRUE(waitFor([] { return KYSDKRootViewController::currentSDKRootViewController() == nullptr; }));
    tessera::Node* status =
        findNode(director->getRunningScene(), [](tessera::Node* n) { return textOf(n).rfind("code 4: KO", 0) == 0; });
    EXPECT_NE(status, nullptr) << "the running scene does not show the script's status line";
    EXPECT_EQ(
        findNode(director->getRunningScene(), [](tessera::Node* n) { return textOf(n).rfind("正在检查更新", 0) == 0; }),
        nullptr);
}

}  // namespace
