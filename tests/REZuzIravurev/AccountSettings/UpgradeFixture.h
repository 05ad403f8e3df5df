#pragma once
// The temporary account's upgrade tests: the account-setting fixture without its stand-in page,
// the user centre opened for the temporary account, its upgrade buttons, the first remembered
// account and the two upgrade notices as they are posted (name and object).
#include <string>
#include <utility>
#include <vector>

#include "REZuzIravurev/UserCenter/KYBBSView.h"
#include "REZuzIravurev/UserCenter/KYPersonalSettingView.h"
#include "tests/REZuzIravurev/AccountSettings/SettingsFixture.h"

namespace upgradetest {

class UpgradeTest : public settingstest::SettingsTest {
 protected:
  bool standIn() const override { return false; }

  // The user centre of the session with its account information loaded.
  KYUserCenterViewController* openCentre() {
    centre = enter(&ReZuzIravurev::KyEnterUserSetting);
    if (!centre) return nullptr;
    EXPECT_TRUE(settleUntil([&] { return !centre->isLoadingUserInfo() && centre->userDataManager()->theMainDictionary(); }));
    settle();
    os::ui::Driver::advance(1);
    return centre;
  }
  // Taps the personal page's upgrade button of `action` (6 to 10; the last three lie below the
  // phone's visible part and are scrolled into view first).
  void tapUpgrade(int action) {
    KYPersonalSettingView* view = centre->bbsView()->personalSettingView();
    os::ui::ScrollView* scroll = view->contentScrollView();
    const double lowest = scroll->contentSize().height - scroll->bounds().size.height;
    scroll->setContentOffset(os::ui::Point{0, action >= 8 ? lowest : 0});
    os::ui::Driver::layout();
    EXPECT_TRUE(os::ui::Driver::tap(view->viewWithTag(103000 + action))) << action;
    os::ui::Driver::advance(1);
  }
  // The first remembered account's fields.
  static nlohmann::json rememberedFirst() {
    os::Ref<os::Array> list = ReZuzIravurev::defaultPlatform().readAccountList();
    auto* entry = list->count() ? os::as<os::Dictionary>(list->at(0)) : nullptr;
    nlohmann::json out = nlohmann::json::object();
    if (entry)
      for (const char* key : {"KR_Platform_UserID", "KR_Platform_UserType", "KR_Platform_UserName", "KR_Platform_NickName"})
        if (entry->object(key)) out[key] = os::textOf(entry->object(key));
    return out;
  }
  static nlohmann::json remembered(int type, const std::string& userName, const std::string& nick) {
    return {{"KR_Platform_UserID", uctest::kGuestId},
            {"KR_Platform_UserType", std::to_string(type)},
            {"KR_Platform_UserName", userName},
            {"KR_Platform_NickName", nick}};
  }
  // The notices an upgrade posts, in order.
  static std::vector<std::pair<std::string, nlohmann::ordered_json>> upgradeNotices() {
    const nlohmann::ordered_json result = {{"result", "1"}};
    return {{KYUserPerfectSuccessNotice, result}, {kKyCPUserImproveAccount, result}};
  }

  KYUserCenterViewController* centre = nullptr;
  std::vector<std::pair<std::string, nlohmann::ordered_json>> notices;
  os::Subscription perfected = os::NotificationCenter::defaultCenter().observe(
      KYUserPerfectSuccessNotice, nullptr, [this](const os::Notification& n) { notices.emplace_back(n.name, n.object); });
  os::Subscription improved = os::NotificationCenter::defaultCenter().observe(
      kKyCPUserImproveAccount, nullptr, [this](const os::Notification& n) { notices.emplace_back(n.name, n.object); });
};

}  // namespace upgradetest
