#pragma once
// The older settings window's tests: the user-centre fixture (the account and forum fakes on
// loopback, the key window, the log checked for secrets) with four accounts the account fake
// knows — the full account with six games (one listed twice), an account with an e-mail address
// and a phone number, one with a phone number only, and the temporary account — and helpers to
// log in as each, to show a page in a box of the window, and to count notifications.
#include <algorithm>
#include <string>
#include <vector>

#include "REZuzIravurev/UserCenter/Older/KYMYAccountViewController.h"
#include "REZuzIravurev/UserCenter/Older/KYSettingMainView.h"
#include "REZuzIravurev/UserCenter/Older/KYSettingMainViewController.h"
#include "os/foundation/Notification.h"
#include "os/ui/Application.h"
#include "tests/REZuzIravurev/UserCenter/UserCentreFixture.h"

namespace olderwindow {

struct Account {
  const char* userId;
  const char* token;
  const char* userName;
};
inline constexpr Account kFull{uctest::kUserId, uctest::kToken, "player@vorta.example"};
inline constexpr Account kMail{"31416", "tok-mail-31416", "ky31416"};
inline constexpr Account kPhone{"31417", "tok-phone-31417", "ky31417"};
inline constexpr Account kGuest{uctest::kGuestId, uctest::kGuestToken, "ky900777"};

class OlderWindowTest : public uctest::UserCentreTest {
 protected:
  static constexpr int kBoxTag = 4242;
  nlohmann::json accountUsers() override {
    nlohmann::json users = uctest::UserCentreTest::accountUsers();
    users[0]["games"] = {"img/game1.png", "img/game2.jpg", "img/game3", "img/game1.png", nullptr, ""};
    users[0]["credit"] = 120;
    users.push_back({{"user_id", kMail.userId}, {"token", kMail.token}, {"account", kMail.userName}, {"nick", "邮箱玩家"},
                     {"source", -1}, {"email", "mail@vorta.example"}, {"mobile", "13800138000"},
                     {"games", {"img/game1.png", "img/game2.jpg", "img/game3"}}});
    users.push_back({{"user_id", kPhone.userId}, {"token", kPhone.token}, {"account", kPhone.userName},
                     {"nick", "手机玩家"}, {"source", -1}, {"mobile", "13900139000"}});
    return users;
  }
  void SetUp() override {
    uctest::UserCentreTest::SetUp();
    for (const char* name : {kKyCPUserImproveAccount, KYUserPerfectSuccessNotice, kKyCPLeaveSettingNotification})
      observers_.push_back(os::NotificationCenter::defaultCenter().observe(name, nullptr, [this](const os::Notification& n) {
        posted.push_back(n.name);
        objects.push_back(n.object);
      }));
  }
  void TearDown() override {
    os::ui::Application::shared().setStatusBarOrientation(os::ui::kOrientationPortrait);
    // Every overlay and box of the test goes, with its timers.
    const std::vector<os::Ref<os::ui::View>> shown = window->subviews();
    for (const os::Ref<os::ui::View>& v : shown)
      if (dynamic_cast<KYSettingMainView*>(v.get()) || v->tag() == kBoxTag) v->removeFromSuperview();
    os::ui::Driver::advance(11);
    KYSettingMainViewController::pages() = KYSettingMainViewController::Pages();
    observers_.clear();
    uctest::UserCentreTest::TearDown();
  }

  // The session a login of that account leaves: a full one (type 0) or a temporary one (type -1).
  static void logInAs(const Account& account, bool temporary) {
    ReZuzIravurev::setUserId(std::string(account.userId));
    ReZuzIravurev::setSessionId(std::string(account.token));
    ReZuzIravurev::setUserName(std::string(account.userName));
    ReZuzIravurev::setNickname(std::nullopt);
    ReZuzIravurev::setCurrentLoginState(temporary ? ReZuzIravurev::kTemporaryAccount : ReZuzIravurev::kFullAccount);
    ReZuzIravurev::setCurrentLoginType(temporary ? -1 : 0);
  }

  // `page` as the first page of a box of the window over the game.
  os::Ref<KYSettingMainViewController> showInBox(const os::Ref<os::ui::ViewController>& page) {
    os::Ref<KYSettingMainViewController> box = KYSettingMainViewController::initWithRootViewController(page);
    box->view()->setTag(kBoxTag);
    window->addSubview(os::Ref<os::ui::View>(box->view()));
    os::ui::Driver::advance(0);
    return box;
  }
  // The overlay put over the game, as the game does with it.
  os::Ref<KYSettingMainView> overGame(os::Ref<KYSettingMainView> overlay) {
    window->addSubview(overlay);
    os::ui::Driver::advance(0);
    return overlay;
  }
  // Until the page's account load has ended.
  bool loaded(KYMYAccountViewController* page) {
    return settleUntil([&] {
      os::ui::Driver::advance(0.05);
      return page->dataManagerAccount()->theMainDictionary() != nullptr ||
             page->dataManagerAccount()->errorInfo().has_value();
    });
  }
  int count(const std::string& name) const { return static_cast<int>(std::count(posted.begin(), posted.end(), name)); }

  std::vector<std::string> posted;
  std::vector<nlohmann::ordered_json> objects;

 private:
  std::vector<os::Subscription> observers_;
};

}  // namespace olderwindow
