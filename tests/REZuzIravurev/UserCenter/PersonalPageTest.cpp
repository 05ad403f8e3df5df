// The user centre's personal page against the loopback account and forum servers: after a real
// login the account, its type icon, the game icons from the image host and the forum credits;
// the page drawn, read back at the icons' and the avatar's frames; guests with the upgrade section;
// no network; the account request's bad replies; and the log-out.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "REZuzIravurev/UI/KYMessageTipView.h"
#include "REZuzIravurev/UserCenter/KYPersonalSettingView.h"
#include "REZuzIravurev/Utility/KYImageViewWebCache.h"
#include "REZuzIravurev/Utility/KYTarVoImageCache.h"
#include "os/ui/Image.h"
#include "os/foundation/UserDefaults.h"
#include "os/ui/ImageContext.h"
#include "os/ui/ProgressOverlay.h"
#include "tests/REZuzIravurev/UserCenter/UserCentreFixture.h"

namespace {

using os::ui::Driver;
using os::ui::Point;

class PersonalPage : public uctest::UserCentreTest {
 protected:
  KYPersonalSettingView* personal(KYUserCenterViewController* page) { return page->bbsView()->personalSettingView(); }
  // The page once the account, its icons and its avatar have arrived.
  KYUserCenterViewController* openLoaded() {
    KYUserCenterViewController* page = enter(&ReZuzIravurev::KyEnterUserSetting);
    EXPECT_NE(page, nullptr);
    if (!page) return nullptr;
    EXPECT_TRUE(settleUntil([&] {
      return !page->isLoadingUserInfo() && personal(page)->myGameImages().size() == 3 && personal(page)->avatarImageView()->image() &&
             !page->userDataManager()->isFetchingGameImages();
    }));
    return page;
  }
  // The texts of the toasts on the first window.
  static std::vector<std::string> windowToasts() {
    std::vector<std::string> out;
    for (os::ui::ProgressOverlay* overlay : Driver::shownOverlays())
      if (!overlay->labelText().empty()) out.push_back(overlay->labelText());
    return out;
  }
  // Whether the image is the bundle's file of that name.
  static bool named(const os::Ref<os::ui::Image>& image, const std::string& file) {
    const std::string name = image ? image->name() : std::string();
    return name.size() >= file.size() && name.compare(name.size() - file.size(), file.size(), file) == 0;
  }
  std::vector<std::string> accountPaths() {
    std::vector<std::string> out;
    for (const auto& request : accountRequests()) out.push_back(request["path"]);
    return out;
  }
};

TEST_F(PersonalPage, AfterARealLoginThePageShowsTheAccountItsIconsAvatarAndForumCredits) {
  // The remembered account's kept token is checked with the server and the login completes.
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  logIn();
  facade.updateAccountList();
  facade.saveUserInfo(uctest::kUserId);
  ReZuzIravurev::setSessionId(std::nullopt);
  ReZuzIravurev::setCurrentLoginState(0);
  facade.KyLoginEx(0);
  ASSERT_TRUE(settleUntil([] { return ReZuzIravurev::getCurrentLoginState() == ReZuzIravurev::kFullAccount; }));
  ASSERT_EQ(ReZuzIravurev::sessionId(), std::string(uctest::kToken));
  account_->reset();

  KYUserCenterViewController* page = openLoaded();
  ASSERT_NE(page, nullptr);
  KYPersonalSettingView* view = personal(page);
  EXPECT_FALSE(view->isHidden());
  EXPECT_FALSE(view->isGuestUser());
  EXPECT_EQ(view->topBar()->title(), "个人中心");
  EXPECT_EQ(view->userNameLabel()->text(), "晨星");
  EXPECT_FALSE(view->userTypeIcon()->isHidden());
  EXPECT_NE(view->userTypeIcon()->image(), nullptr);
  EXPECT_TRUE(named(view->userTypeIcon()->image(), "bbs_setting_tarvo_icon.png"));
  EXPECT_DOUBLE_EQ(view->userTypeIcon()->frame().minX(), view->userNameLabel()->frame().maxX() + 15);
  EXPECT_DOUBLE_EQ(view->userTypeIcon()->center().y, view->userNameLabel()->center().y);
  EXPECT_EQ(view->myGameScrollView()->contentSize().width, 216);
  EXPECT_EQ(view->myGameScrollView()->subviews().size(), 3u);
  EXPECT_EQ(view->integralLabel()->text(), "我的积分：88");
  EXPECT_EQ(view->couponLabel()->text(), "我的沃券：5");
  EXPECT_FALSE(view->settingButton()->isHidden());
  EXPECT_TRUE(view->myUpgradeView()->isHidden());
  EXPECT_FALSE(view->myGameView()->isHidden());
  EXPECT_TRUE(view->myOrderView()->isHidden());  // orders are not loaded by the centre

  // One signed request for the account (upper-case sign), and the image host's files.
  const nlohmann::json info = accountRequests("/m/api/getUserInfo");
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0]["sign"]["recipe"], "getSign");
  EXPECT_EQ(info[0]["sign"]["case"], "upper");
  EXPECT_TRUE(info[0]["sign"]["matched"]);
  std::vector<std::string> images;
  for (const std::string& path : accountPaths())
    if (path.rfind("/img/", 0) == 0) images.push_back(path);
  std::sort(images.begin(), images.end());
  EXPECT_EQ(images, (std::vector<std::string>{"/img/avatar.png", "/img/game1.png", "/img/game2.jpg", "/img/game3"}));
  // The cache keeps the PNG and the JPEG under their digests; the address without an ending is not kept.
  KYTarVoImageCache& cache = KYTarVoImageCache::sharedInstance();
  for (const char* icon : {"img/game1.png", "img/game2.jpg"})
    EXPECT_TRUE(cache.checkImageCacheWithFileName(KYTarVoImageCache::fileNameForUrl(account_->url(icon)))) << icon;
  EXPECT_FALSE(cache.checkImageCacheWithFileName(KYTarVoImageCache::fileNameForUrl(account_->url("img/game3"))));
  EXPECT_TRUE(accountRequests("/m/api/myOrder").empty());

  // Drawn: each icon's colour at its frame and the avatar's at its own (inside the rounded corners).
  Driver::layout();
  os::Ref<os::ui::Image> shot = os::ui::ImageContext::imageOfView(view, 1);
  ASSERT_NE(shot, nullptr);
  auto near = [](const std::array<int, 3>& a, const std::array<int, 3>& b) {
    for (int c = 0; c < 3; ++c)
      if (std::abs(a[c] - b[c]) > 8) return false;
    return true;
  };
  auto pixel = [&](const os::ui::View* v, Point p) {
    const Point s = v->convertPointTo(p, view);
    const std::size_t i = (std::size_t(s.y) * std::size_t(shot->pixelWidth()) + std::size_t(s.x)) * 4;
    return std::array<int, 3>{shot->pixels()[i], shot->pixels()[i + 1], shot->pixels()[i + 2]};
  };
  const std::array<int, 3> colours[] = {{30, 160, 40}, {40, 60, 200}, {220, 200, 30}};
  const std::vector<os::Ref<os::ui::View>>& icons = view->myGameScrollView()->subviews();
  for (std::size_t k = 0; k < icons.size() && k < 3; ++k) {
    EXPECT_EQ(icons[k]->frame(), os::ui::Rect(72.0 * double(k), (71 - 57) / 2.0, 57, 57));
    for (Point p : {Point{28.5, 28.5}, Point{5, 5}, Point{52, 52}}) EXPECT_TRUE(near(pixel(icons[k].get(), p), colours[k])) << k;
  }
  EXPECT_EQ(pixel(view->avatarImageView(), Point{34, 34}), (std::array<int, 3>{200, 40, 40}));
  EXPECT_EQ(pixel(view->avatarImageView(), Point{10, 34}), (std::array<int, 3>{200, 40, 40}));
}

// An avatar past the kit's picture limit is a failed download: the default picture stays.
TEST_F(PersonalPage, AnAvatarPastThePictureLimitKeepsTheDefaultPicture) {
  std::vector<std::uint8_t> red(16 * 16 * 4, 255);
  std::string padded = os::ui::Image::fromPixels(16, 16, std::move(red))->pngData();
  ASSERT_TRUE(os::ui::Image::fromData(padded + std::string(16, '\0')));  // a decoder would show it
  padded.resize(KYImageViewWebCache::kMaxImageBytes + 1, '\0');
  account_->serveFile("/img/avatar.png", padded);
  logIn();
  KYUserCenterViewController* page = openLoaded();
  ASSERT_NE(page, nullptr);
  KYPersonalSettingView* view = personal(page);
  EXPECT_TRUE(named(view->avatarImageView()->image(), "bbs_avatar_default.png"));
  EXPECT_EQ(view->myGameImages().size(), 3u);  // the icons load as before
  std::vector<std::string> asked = accountPaths();
  EXPECT_NE(std::find(asked.begin(), asked.end(), "/img/avatar.png"), asked.end());
}

TEST_F(PersonalPage, AGuestSeesTheUpgradeSectionWithTheLogOutButtonInTheSettingsPlaceAndNoAvatarIsFetched) {
  struct Case {
    int type;
    bool avatarFetched;
  } cases[] = {{-1, false}, {7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    logIn(-1);
    ReZuzIravurev::setCurrentLoginType(c.type);
    account_->reset();
    KYUserCenterViewController* page = enter(&ReZuzIravurev::KyEnterUserSetting);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settleUntil([&] { return !page->isLoadingUserInfo() && personal(page)->avatarImageView()->image(); }));
    settle();
    KYPersonalSettingView* view = personal(page);
    EXPECT_TRUE(view->isGuestUser());
    EXPECT_EQ(view->topBar()->title(), "完善账号");
    EXPECT_FALSE(view->myUpgradeView()->isHidden());
    EXPECT_TRUE(view->myGameView()->isHidden());
    EXPECT_TRUE(view->myBBSView()->isHidden());
    EXPECT_TRUE(view->myOrderView()->isHidden());
    EXPECT_TRUE(view->settingButton()->isHidden());
    EXPECT_EQ(view->logoutButton()->center(), view->settingButton()->center());
    EXPECT_EQ(view->userNameLabel()->text(), "");  // the guest has no nick name
    const std::vector<std::string> paths = accountPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/img/avatar.png"), c.avatarFetched ? 1 : 0);
    // The upgrade buttons report their actions (to a stand-in slot: nothing opens).
    std::vector<int> asked;
    KYUserCenterViewController::pages().upgrade = [&](int action) {
      asked.push_back(action);
      return os::Ref<os::ui::ViewController>();
    };
    for (int tag = 103006; tag <= 103010; ++tag) {
      // The second panel lies below the phone's visible part: scrolled into view first.
      const double lowest = view->contentScrollView()->contentSize().height - view->contentScrollView()->bounds().size.height;
      view->contentScrollView()->setContentOffset(Point{0, tag >= 103008 ? lowest : 0});
      Driver::layout();
      ASSERT_TRUE(Driver::tap(view->viewWithTag(tag))) << tag;
    }
    EXPECT_EQ(asked, (std::vector<int>{6, 7, 8, 9, 10}));
    KYUserCenterViewController::pages().upgrade = nullptr;
    KYSDKRootViewController::currentSDKRootViewController()->dismiss();
    Driver::advance(1);
  }
}

TEST_F(PersonalPage, WithoutNetworkThePlaceholdersShowNothingIsSentAndTheButtonsDoNothing) {
  logIn();
  KYUserCenterViewController* page = nullptr;
  {
    uctest::Offline offline;
    page = enter(&ReZuzIravurev::KyEnterUserSetting);
    ASSERT_NE(page, nullptr);
    settle();
    KYPersonalSettingView* view = personal(page);
    EXPECT_EQ(view->userNameLabel()->text(), "");
    EXPECT_TRUE(named(view->avatarImageView()->image(), "bbs_avatar_default.png"));
    ASSERT_EQ(view->myGameImages().size(), 1u);
    EXPECT_TRUE(named(view->myGameImages()[0], "bbs_mygame_default.png"));
    EXPECT_FALSE(page->isLoadingUserInfo());
    EXPECT_FALSE(page->isLoadingPostList());
    bool opened = false;
    KYUserCenterViewController::pages().accountSettings = [&](const os::Ref<os::Dictionary>&) {
      opened = true;
      return os::Ref<os::ui::ViewController>();
    };
    ASSERT_TRUE(Driver::tap(view->settingButton()));
    ASSERT_TRUE(Driver::tap(view->logoutButton()));
    Driver::advance(1);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(ReZuzIravurev::isLogined());
    EXPECT_EQ(closings_, 0);
  }
  settle();
  EXPECT_TRUE(accountRequests().empty());
  EXPECT_TRUE(forumRequests().empty());
  EXPECT_FALSE(screens_.argumentsOf("toast").empty());
  EXPECT_EQ(screens_.argumentsOf("toast")[0], "网络连接错误");
}

TEST_F(PersonalPage, AnAccountReplyWithoutTheAccountOrThatNeverAnswersShowsThePlaceholdersAndEndsTheLoad) {
  const nlohmann::json bad[] = {{{"no_info", true}},           {{"code", 10002}},  {{"status", 404}},
                                {{"json", nlohmann::json::array()}}, {{"body", "<html>"}}};
  for (const nlohmann::json& value : bad) {
    SCOPED_TRACE(value.dump());
    logIn();
    account_->setSwitch("m/api/getUserInfo", value);
    KYUserCenterViewController* page = enter(&ReZuzIravurev::KyEnterUserSetting);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settleUntil([&] { return !page->isLoadingUserInfo(); }));
    KYPersonalSettingView* view = personal(page);
    const std::vector<std::string> toasts = windowToasts();
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), "加载失败，请稍候重试"), toasts.end());
    EXPECT_EQ(view->userNameLabel()->text(), "");
    EXPECT_TRUE(named(view->avatarImageView()->image(), "bbs_avatar_default.png"));
    EXPECT_EQ(page->userDataManager()->theMainDictionary(), nullptr);
    EXPECT_NE(KYSDKRootViewController::currentSDKRootViewController(), nullptr);
    // A button reloads the account instead of acting (once the toast is gone).
    Driver::advance(KYMessageTipView::kToastSeconds + 0.5);
    account_->reset();
    ASSERT_TRUE(Driver::tap(view->settingButton()));
    ASSERT_TRUE(settleUntil([&] { return !page->isLoadingUserInfo(); }));
    EXPECT_EQ(accountRequests("/m/api/getUserInfo").size(), 1u);
    KYSDKRootViewController::currentSDKRootViewController()->dismiss();
    Driver::advance(3);
    account_->reset();
  }
}

// The transport hands a reply without a verdict ("code" missing, null or no number) to the loader
// as a result, like a code of 0: the account it holds is shown. A verdict other than 0 refuses.
TEST_F(PersonalPage, AnAccountReplyIsReadAsTheTransportRoutesItsCode) {
  struct Case {
    nlohmann::json value;
    bool shown;
  } cases[] = {{{{"no_code", true}}, true}, {{{"code", nullptr}}, true}, {{{"code", "0"}}, true},
               {{{"code", 0.0}}, true},     {{{"code", 1}}, false},      {{{"code", "10002"}}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    logIn();
    account_->setSwitch("m/api/getUserInfo", c.value);
    KYUserCenterViewController* page = enter(&ReZuzIravurev::KyEnterUserSetting);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settleUntil([&] { return !page->isLoadingUserInfo(); }));
    const std::vector<std::string> toasts = windowToasts();
    EXPECT_EQ(std::find(toasts.begin(), toasts.end(), "加载失败，请稍候重试") == toasts.end(), c.shown);
    EXPECT_EQ(personal(page)->userNameLabel()->text(), c.shown ? "晨星" : "");
    EXPECT_EQ(page->userDataManager()->theMainDictionary() != nullptr, c.shown);
    KYSDKRootViewController::currentSDKRootViewController()->dismiss();
    Driver::advance(3);
    settle();
    account_->reset();
  }
}

TEST_F(PersonalPage, AnExpiredLoginClosesTheCentreToastsAfterAMomentAndStartsALogin) {
  logIn();
  account_->setSwitch("m/api/getUserInfo", {{"code", 10004}});
  EXPECT_EQ(ReZuzIravurev::defaultPlatform().KyEnterUserSetting(), 0);
  ASSERT_TRUE(settleUntil([&] { return closings_ > 0; }));
  EXPECT_EQ(closings_, 1);
  EXPECT_TRUE(screens_.argumentsOf("toast").empty());
  EXPECT_EQ(screens_.argumentsOf("showLoginPage").size(), 1u);
  Driver::advance(0.3);
  EXPECT_EQ(screens_.argumentsOf("toast"), (std::vector<std::string>{"本次登录失效，请重新登录"}));
  Driver::advance(1);
  EXPECT_EQ(KYSDKRootViewController::currentSDKRootViewController(), nullptr);
}

TEST_F(PersonalPage, LoggingOutClosesTheCentreEndsTheForumSessionAndALateReplyReachesNobody) {
  logIn();
  KYUserCenterViewController* page = openLoaded();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(KYCookieStore::sharedCookieStore().getCookie());
  std::vector<std::string> left;
  os::Subscription leave = os::NotificationCenter::defaultCenter().observe(
      kKyCPLeavePlatformNotification, nullptr, [&](const os::Notification& n) { left.push_back(n.userInfo.dump()); });
  ASSERT_TRUE(Driver::tap(personal(page)->logoutButton()));
  EXPECT_EQ(closings_, 1);
  EXPECT_EQ(left, (std::vector<std::string>{R"({"result":"1","type":"0"})"}));
  EXPECT_FALSE(ReZuzIravurev::isLogined());
  EXPECT_EQ(KYCookieStore::sharedCookieStore().getCookie(), std::nullopt);
  Driver::advance(1);
  EXPECT_EQ(KYSDKRootViewController::currentSDKRootViewController(), nullptr);

  // Logged in again, the next forum request carries no cookie of the old session.
  forum_->reset();
  logIn();
  KYUserCenterViewController* again = enter(&ReZuzIravurev::KyEnterDiscuzPage);
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(settleUntil([&] { return !again->isLoadingPostList(); }));
  nlohmann::json requests = forumRequests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0]["module"], "login");
  EXPECT_EQ(requests[0]["headers"].value("Cookie", ""), "");

  // A page closed before its account reply arrives hears nothing of it.
  KYSDKRootViewController::currentSDKRootViewController()->dismiss();
  Driver::advance(1);
  account_->reset();
  os::Weak<KYRequest> request;
  {
    os::Ref<KYUserCenterViewController> gone = os::make<KYUserCenterViewController>(0);
    gone->view();  // loads: the account request goes out
    request = os::Weak<KYRequest>(gone->userDataManager()->pwrequest());
    ASSERT_TRUE(request.lock());
  }
  ASSERT_TRUE(settleUntil([&] { return !accountRequests("/m/api/getUserInfo").empty(); }));
  // The reply reaches the request, which then lets go of itself and its transfer: waiting on the
  // fake alone ended the test (and the process) with the reply still under way, and the running
  // transfer was reported as a leak.
  EXPECT_TRUE(settleUntil([&] { return !request.lock(); }));
  settle();
}

TEST_F(PersonalPage, ASecondIconFetchWhileOneRunsIsSkippedAndEachIconIsFetchedOnce) {
  logIn();
  KYUserCenterViewController* page = enter(&ReZuzIravurev::KyEnterUserSetting);
  ASSERT_NE(page, nullptr);
  KYMYAccountDataManager* loader = page->userDataManager();
  ASSERT_TRUE(settleUntil([&] { return loader->theMainDictionary() != nullptr; }));
  ASSERT_TRUE(loader->isFetchingGameImages());  // the page asked as the account arrived
  loader->fetchGameImages();
  ASSERT_TRUE(settleUntil([&] { return !loader->isFetchingGameImages(); }));
  settle();
  EXPECT_EQ(loader->imageArray().size(), 3u);
  EXPECT_EQ(personal(page)->myGameImages().size(), 3u);
  const std::vector<std::string> paths = accountPaths();
  for (const char* icon : {"/img/game1.png", "/img/game2.jpg", "/img/game3"})
    EXPECT_EQ(std::count(paths.begin(), paths.end(), icon), 1) << icon;
}

TEST_F(PersonalPage, TheSettingsGetTheSharedAccountAndTheAccountPagesNoticesRefreshThePage) {
  logIn();
  KYUserCenterViewController* page = openLoaded();
  ASSERT_NE(page, nullptr);
  os::Ref<os::Dictionary> account = page->userDataManager()->theMainDictionary();
  ASSERT_NE(account, nullptr);
  os::Ref<os::Dictionary> handed;
  KYUserCenterViewController::pages().accountSettings = [&](const os::Ref<os::Dictionary>& given) {
    handed = given;
    return os::ui::ViewController::make();
  };
  ASSERT_TRUE(Driver::tap(personal(page)->settingButton()));
  EXPECT_EQ(handed.get(), account.get());  // the same object, not a copy
  Driver::advance(1);
  page->navigationController()->popViewController(false);
  Driver::advance(1);

  os::NotificationCenter& centre = os::NotificationCenter::defaultCenter();
  account->setText("user_name", "新名字");
  centre.post(KYUserNicknameChangeNotice);
  EXPECT_EQ(personal(page)->userNameLabel()->text(), "新名字");
  EXPECT_EQ(page->userInfo()->userName(), "新名字");
  centre.post(KYUserBindingMobileSuccessNotice, nullptr, nlohmann::ordered_json{{"mobile", "13800000000"}});
  centre.post(KYUserBindingEmailSuccessNotice, nullptr, nlohmann::ordered_json{{"email", "a@vorta.example"}});
  centre.post(KYUserBindingEmailSuccessNotice);  // without the value: nothing changes
  EXPECT_EQ(os::textOf(account->object("mobile_number")), "13800000000");
  EXPECT_EQ(os::textOf(account->object("email")), "a@vorta.example");

  // A new avatar is fetched from its address.
  account_->reset();
  const std::string avatar = account_->url("img/game2.png");
  centre.post(KYUserAvatarImageChangedNotice, nullptr, nlohmann::ordered_json{{"user_imageUrl", avatar}});
  ASSERT_TRUE(settleUntil([&] { return !accountRequests("/img/game2.png").empty(); }));
  settle();
  EXPECT_EQ(page->userInfo()->userImageURL(), avatar);

  // An upgraded account: the type again, the account again and a new forum session.
  forum_->reset();
  account_->reset();
  ReZuzIravurev::setCurrentLoginType(2);
  centre.post(KYUserPerfectSuccessNotice);
  EXPECT_EQ(page->userType(), 0);  // from the main queue
  ASSERT_TRUE(settleUntil([&] { return !accountRequests("/m/api/getUserInfo").empty() && page->userType() == 2; }));
  settle();
  EXPECT_FALSE(personal(page)->isGuestUser());
  EXPECT_TRUE(named(personal(page)->userTypeIcon()->image(), "bbs_setting_sina_icon.png"));
  EXPECT_EQ(forumRequests("login").size(), 1u);
  EXPECT_TRUE(KYCookieStore::sharedCookieStore().getCookie());
  EXPECT_NE(page->bbsUserInfo(), nullptr);
}

}  // namespace
