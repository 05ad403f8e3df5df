// The account-settings page opened from the user centre as a player meets it: its rows, the
// binding pages its "未绑定" rows open, the change confirmation, the password row of an outside
// account, and the avatar taken from the photo library, cut, shrunk, uploaded and shown.
#include <algorithm>
#include <fstream>

#include "REZuzIravurev/UI/KYCNVLabel.h"
#include "REZuzIravurev/UserCenter/KYBindingViewControllers.h"
#include "REZuzIravurev/UserCenter/KYMySettingViewController.h"
#include "REZuzIravurev/UserCenter/KYPersonalSettingView.h"
#include "REZuzIravurev/UserCenter/KYBBSView.h"
#include "REZuzIravurev/Utility/KYImageViewWebCache.h"
#include "os/crypto/Base64.h"
#include "os/foundation/Paths.h"
#include "os/ui/ActionSheet.h"
#include "os/ui/AlertView.h"
#include "os/ui/Image.h"
#include "os/ui/ImageContext.h"
#include "tests/REZuzIravurev/AccountSettings/SettingsFixture.h"

namespace {

using os::Ref;
using os::ui::Driver;

class SettingsPage : public settingstest::SettingsTest {
 protected:
  // With false the base set-up returns before logging in, so `info`, `parent`, `root` and
  // `container` stay null. open(), top() and topAs() go through `root` and can't be used here;
  // topPage() takes the place of top().
  bool standIn() const override { return false; }
  // The full account without a nick name.
  nlohmann::json accountUsers() override {
    nlohmann::json users = uctest::UserCentreTest::accountUsers();
    // Without a nick name row 1 has to show its placeholder, and the email set below makes row 2 a
    // bound address.
    users[0].erase("nick");
    users[0]["email"] = "player@vorta.example";
    return users;
  }
  // The user centre with the account loaded, then the settings row tapped.
  KYMySettingViewController* openSettings() {
    // Returns null when the user centre did not open or another page is on top. GoogleTest's
    // ASSERT macros need a function returning void, so the checks in here are EXPECTs and each
    // caller asserts the pointer before using it.
    logIn();
    centre = enter(&ReZuzIravurev::KyEnterUserSetting);
    if (!centre) return nullptr;
    // The settings page shows the dictionary of the user centre, so the tap has to wait until
    // loading has ended and the dictionary exists.
    EXPECT_TRUE(settleUntil([&] { return !centre->isLoadingUserInfo() && centre->userDataManager()->theMainDictionary(); }));
    settle();
    Driver::advance(1);
    EXPECT_TRUE(Driver::tap(centre->bbsView()->personalSettingView()->settingButton()));
    Driver::advance(1);
    return dynamic_cast<KYMySettingViewController*>(centre->navigationController()->topViewController());
  }
  // Rows by index: 0 avatar, 1 nick name, 2 email, 3 phone, 4 password, 5 social accounts.
  os::ui::TableViewCell* row(KYMySettingViewController* page, int index) {
    return page->myAccountSettingView()->tableView()->cellForRow(os::ui::IndexPath{0, index});
  }
  os::ui::ViewController* topPage() { return centre->navigationController()->topViewController(); }
  void backTo(KYMySettingViewController* page) {
    centre->navigationController()->popToViewController(page, false);
    Driver::advance(1);
  }
  // Not owned; null until openSettings() has run.
  KYUserCenterViewController* centre = nullptr;
};

TEST_F(SettingsPage, TheRowsShowTheSharedAccountAndOpenTheirPages) {
  KYMySettingViewController* page = openSettings();
  ASSERT_NE(page, nullptr);
  Ref<os::Dictionary> account = centre->userDataManager()->theMainDictionary();
  // The same object, not an equal copy: what a settings page changes in it shows in the user
  // centre as well.
  EXPECT_EQ(page->dataManagerMain()->accountInfoDict().get(), account.get());
  EXPECT_EQ(page->myAccountSettingView()->topBar()->title(), "账号设置");
  // Starts with row 1, since the avatar row is checked apart; row i is therefore compared with
  // entry i - 1.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"昵称", "无昵称"}, {"邮箱", "player@vorta.example"}, {"手机", "未绑定"}, {"修改密码", ""}, {"绑定社交平台账号", ""}};
  EXPECT_EQ(row(page, 0)->textLabel()->text(), "头像");
  for (int i = 1; i <= 5; ++i) {
    ASSERT_NE(row(page, i), nullptr);
    EXPECT_EQ(row(page, i)->textLabel()->text(), rows[i - 1].first);
    EXPECT_EQ(row(page, i)->detailTextLabel()->text(), rows[i - 1].second);
  }

  // "未绑定" opens the binding page directly.
  ASSERT_TRUE(Driver::tap(row(page, 3)));
  Driver::advance(1);
  EXPECT_NE(dynamic_cast<KYBindingMobileSendTokenViewController*>(topPage()), nullptr);
  backTo(page);

  // A bound address asks first; "取消" sends nothing and stays.
  ASSERT_TRUE(Driver::tap(row(page, 2)));
  Driver::advance(1);
  ASSERT_EQ(os::ui::AlertView::visibleAlerts().size(), 1u);
  EXPECT_EQ(os::ui::AlertView::visibleAlerts()[0]->message(), "您确定要更换邮箱地址吗？");
  // 1 while the question about the email is open, and back to 0 once it was cancelled.
  EXPECT_EQ(page->unbindingType(), 1);
  // The personal page's pictures may still be on their way: count only the account's requests.
  auto accountCalls = [&] {
    // A path counts unless it begins with "/img/": rfind() with position 0 can match at the very
    // start alone, which makes it a prefix test.
    std::size_t calls = 0;
    for (const auto& request : accountRequests())
      if (request["path"].get<std::string>().rfind("/img/", 0) != 0) ++calls;
    return calls;
  };
  const std::size_t before = accountCalls();
  // Button 0 is "取消", button 1 "确定".
  ASSERT_TRUE(Driver::clickAlertButton(0));
  Driver::advance(1);
  EXPECT_EQ(page->unbindingType(), 0);
  EXPECT_EQ(topPage(), page);
  // Lets a request that was wrongly sent arrive before the count is compared.
  settle();
  EXPECT_EQ(accountCalls(), before);

  // "确定": a code to the bound address from the page's own manager, then its code page.
  ASSERT_TRUE(Driver::tap(row(page, 2)));
  Driver::advance(1);
  ASSERT_TRUE(Driver::clickAlertButton(1));
  Driver::advance(1);
  auto* proof = dynamic_cast<KYBindingEmailInputTokenViewController*>(topPage());
  ASSERT_NE(proof, nullptr);
  // The code page is opened to prove the old address, not to bind a new one, and its tip names the
  // address the code went to.
  EXPECT_TRUE(proof->unBinding());
  EXPECT_EQ(proof->inputTokenView()->tipsLabel()->text(), "验证码已发往：player@vorta.example");
  ASSERT_TRUE(settleUntil([&] { return !accountRequests("/m/api/sendEmailCaptcha").empty(); }));
  EXPECT_EQ(paramsOf(accountRequests("/m/api/sendEmailCaptcha").back())["email"], "player@vorta.example");
  // The page's own manager hears that answer (and clears the window's overlays with it).
  ASSERT_TRUE(settleUntil([&] { return page->dataManagerMain()->thePwrequest()->statusCode() != 0; }));
  backTo(page);

  // The password row: refused for an outside account, the password page otherwise.
  ReZuzIravurev::setCurrentLoginType(2);
  // Login type 2 stands for an outside account here. The refusal is a toast on the settings page,
  // and nothing is pushed.
  ASSERT_TRUE(Driver::tap(row(page, 4)));
  EXPECT_EQ(toasts(), std::vector<std::string>{"第三方账号不能修改密码"});
  EXPECT_EQ(topPage(), page);
  // Clears the refusal before the same row is tapped again with login type 0.
  letToastsGo();
  ReZuzIravurev::setCurrentLoginType(0);
  ASSERT_TRUE(Driver::tap(row(page, 4)));
  Driver::advance(1);
  EXPECT_NE(dynamic_cast<KYBindingPasswordViewController*>(topPage()), nullptr);
}

// Adds a bound number to the account, so tapping the phone row raises the change question instead
// of opening the binding page as it does for "未绑定".
class PhoneChange : public SettingsPage {
 protected:
  nlohmann::json accountUsers() override {
    nlohmann::json users = SettingsPage::accountUsers();
    users[0]["mobile"] = "13900000000";
    return users;
  }
};

// The code to the bound number goes out on the settings page's own manager, and the code page
// works on a copy of it: a code submitted there before the first reply has come leaves that reply
// to the settings page's manager, which still ends the expired session it reports.
TEST_F(PhoneChange, ACodeSubmittedBeforeTheFirstRepliesLeavesThatReplyToItsManager) {
  // The delay keeps the captcha reply on its way while the test types and submits a code; the
  // reply then reports an expired session.
  account_->setSwitch("m/api/sendPhoneCaptcha", {{"delay", 3}, {"json", {{"code", 10004}, {"msg", "登录已失效"}}}}, 1);
  KYMySettingViewController* page = openSettings();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(Driver::tap(row(page, 3)));
  Driver::advance(1);
  ASSERT_TRUE(Driver::clickAlertButton(1));
  Driver::advance(1);
  auto* code = dynamic_cast<KYBindingMobileInputTokenViewController*>(topPage());
  ASSERT_NE(code, nullptr);
  type(code->inputTokenView()->textField(), "123456");
  ASSERT_TRUE(Driver::tap(code->inputTokenView()->submitButton()));
  // The check has reached the fake, so the second request was really sent while the first was
  // still open. Without this wait the test could pass without the two overlapping.
  ASSERT_TRUE(settleUntil([&] { return !accountRequests("/m/api/checkPhoneCaptcha").empty(); }));
  EXPECT_EQ(closings_, 0) << "the first reply is still on its way";
  ASSERT_TRUE(settleUntil([&] { return closings_ > 0; }));
  // The settings close once and the login page is asked for once, although two requests were under
  // way.
  EXPECT_EQ(closings_, 1);
  EXPECT_EQ(screens_.argumentsOf("showLoginPage").size(), 1u);
  Driver::advance(0.3);
  const std::vector<std::string> shown = screens_.argumentsOf("toast");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "本次登录失效，请重新登录"), shown.end());
}

// A 400 x 300 PNG: the left half red, the right half blue.
std::string writeTestPicture() {
  // Four bytes a pixel, row after row: 400 * 300 * 4 = 480000 bytes. Pixel (200, 0) starts at byte
  // 800 and is the first blue one.
  std::vector<std::uint8_t> pixels(400 * 300 * 4);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      std::uint8_t* p = &pixels[(y * 400 + x) * 4];
      p[0] = x < 200 ? 220 : 20;
      p[1] = 30;
      p[2] = x < 200 ? 20 : 220;
      p[3] = 255;
    }
  const std::string path = os::Paths::instance().caches() + "/picked.png";
  // The stream is a temporary, destroyed at the end of this statement, so the file is written and
  // closed before its path is returned.
  std::ofstream(path, std::ios::binary) << os::ui::Image::fromPixels(400, 300, std::move(pixels))->pngData();
  return path;
}

// Width and height from the first PNG header in `bytes` (0 x 0 without one).
std::pair<int, int> pngSize(const std::string& bytes) {
  const std::size_t at = bytes.find("IHDR");
  // Needs the 4 bytes of the tag and two 4-byte numbers after it. The test for npos has to come
  // first, because npos + 12 wraps round to a small number and would pass the size check.
  if (at == std::string::npos || at + 12 > bytes.size()) return {0, 0};
  // PNG stores its numbers with the highest byte first: 00 00 01 90 gives 256 + 144 = 400.
  auto word = [&](std::size_t i) {
    return (static_cast<unsigned char>(bytes[i]) << 24) | (static_cast<unsigned char>(bytes[i + 1]) << 16) |
           (static_cast<unsigned char>(bytes[i + 2]) << 8) | static_cast<unsigned char>(bytes[i + 3]);
  };
  return {static_cast<int>(word(at + 4)), static_cast<int>(word(at + 8))};
}

// Follows one picture from the sheet to the screen: picked, cut to the chosen square, uploaded at
// 60 x 60, and then shown from the address in the reply. The old and new addresses are fixed
// beforehand, as the shared dictionary is overwritten on the way.
TEST_F(SettingsPage, ANewAvatarIsCutShrunkUploadedAndShownAndTheOldCacheFileGoes) {
  KYMySettingViewController* page = openSettings();
  ASSERT_NE(page, nullptr);
  Ref<os::Dictionary> account = centre->userDataManager()->theMainDictionary();
  // Kept as a string of its own, because the upload replaces this entry.
  const std::string oldUrl = os::textOf(account->object("user_imageUrl"));
  ASSERT_FALSE(oldUrl.empty());
  // The old picture must really be in the cache before it can be seen to go. Without this wait the
  // later check for a missing file could pass on a file that had not been written yet.
  ASSERT_TRUE(settleUntil([&] {
    Driver::advance(0.05);
    return KYImageViewWebCache::cachePathForKey(KYImageViewWebCache::pathOfUrl(oldUrl)) &&
           std::ifstream(*KYImageViewWebCache::cachePathForKey(KYImageViewWebCache::pathOfUrl(oldUrl))).good();
  }));
  const std::string oldFile = *KYImageViewWebCache::cachePathForKey(KYImageViewWebCache::pathOfUrl(oldUrl));

  // The new picture: green, served by the fake under the address its reply names.
  const std::string newUrl = account_->url("avatar/new.png");
  // 64 x 64, unlike the 60 x 60 upload, so a width of 64 in row 0 proves that the served picture
  // is shown and not the local one.
  std::vector<std::uint8_t> green(64 * 64 * 4);
  for (std::size_t i = 0; i < green.size(); i += 4) {
    green[i] = 20;
    green[i + 1] = 200;
    green[i + 2] = 40;
    green[i + 3] = 255;
  }
  account_->serveFile("/avatar/new.png", os::ui::Image::fromPixels(64, 64, std::move(green))->pngData());
  account_->setSwitch("m/api/uploadHeadImg", {{"json", {{"code", 0}, {"msg", "上传成功"}, {"avatar", newUrl}}}}, 1);

  // Both observers write to one list, which records their order as well: the portrait notice has
  // to come before the avatar notice.
  std::vector<std::string> order;
  os::Subscription portrait = os::NotificationCenter::defaultCenter().observe(
      kKyCPUserPortraitDidChange, nullptr, [&](const os::Notification& n) { order.push_back("portrait " + n.object.value("imageUrl", "")); });
  os::Subscription avatar = os::NotificationCenter::defaultCenter().observe(
      KYUserAvatarImageChangedNotice, nullptr,
      [&](const os::Notification& n) { order.push_back("avatar " + n.userInfo.value("user_imageUrl", "")); });

  ASSERT_TRUE(Driver::tap(row(page, 0)));
  Driver::advance(1);
  ASSERT_EQ(os::ui::ActionSheet::visibleSheets().size(), 1u);
  ASSERT_TRUE(Driver::clickSheetButton(1));  // "相册"
  Driver::advance(1);
  ASSERT_NE(page->pickerViewController(), nullptr);
  EXPECT_EQ(page->popoverController(), nullptr);  // the phone: full screen
  // Counted before the pick, since the user centre may have asked the forum already; a renewal
  // shows as growth beyond this number.
  const std::size_t forumBefore = forumRequests().size();
  // The cut takes x from 200 to 400 and y from 0 to 200, so it lies wholly in the right half.
  ASSERT_TRUE(Driver::pickImage(writeTestPicture(), os::ui::Rect(200, 0, 200, 200)));  // the blue square
  KYPickerViewController* picker = page->pickerViewController();
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->lock());
  // A second pick while the upload runs is ignored.
  ASSERT_TRUE(Driver::pickImage(writeTestPicture()));
  // The picker goes away after the upload, and the toast may come later, hence two separate waits.
  ASSERT_TRUE(settleUntil([&] { return page->pickerViewController() == nullptr; }));
  ASSERT_TRUE(settleUntil([&] {
    Driver::advance(0.1);
    return !toasts().empty();
  }));
  EXPECT_EQ(toasts(), std::vector<std::string>{"更新头像成功"});

  nlohmann::json uploads = accountRequests("/m/api/uploadHeadImg");
  // One upload in spite of two picks: the second was dropped while the picker was locked.
  ASSERT_EQ(uploads.size(), 1u);
  nlohmann::json part;
  // Looks the part up by name, so other parts and their order do not matter.
  for (const auto& p : uploads[0]["parts"])
    if (p["name"] == "avatar") part = p;
  ASSERT_TRUE(part.is_object());
  EXPECT_EQ(part["name"], "avatar");
  EXPECT_EQ(part["content_type"], "image/png");
  // Searches the whole multipart body for the PNG header, so the part need not be cut out first. A
  // body that can't be decoded becomes "" and gives 0 x 0, which fails the comparison.
  EXPECT_EQ(pngSize(os::crypto::base64Decode(uploads[0]["body_base64"].get<std::string>()).value_or("")), (std::pair<int, int>{60, 60}));
  EXPECT_EQ(order, (std::vector<std::string>{"portrait " + newUrl, "avatar " + newUrl}));
  EXPECT_EQ(os::textOf(account->object("user_imageUrl")), newUrl);
  // The file stream opens just when the file exists, so a failed open shows that the old picture
  // was removed.
  EXPECT_FALSE(std::ifstream(oldFile).good());
  EXPECT_GT(forumRequests().size(), forumBefore);  // the forum session renewed

  // Row 0 shows the new picture.
  ASSERT_TRUE(settleUntil([&] {
    Driver::advance(0.1);
    return page->myAccountSettingView()->headImageView()->image() &&
           page->myAccountSettingView()->headImageView()->image()->size().width == 64;
  }));
  Driver::advance(1);
  os::ui::ImageView* head = page->myAccountSettingView()->headImageView();
  // From here `centre` is this point and hides the fixture's user centre.
  const os::ui::Point centre = Driver::screenCenter(head);
  Ref<os::ui::Image> shot = os::ui::ImageContext::keyWindowImage();
  ASSERT_NE(shot, nullptr);
  // Sizes and positions are in points, the image data in pixels; the scale converts between them.
  const double scale = shot->scale();
  const int width = static_cast<int>(shot->size().width * scale);
  // (row * width + column) * 4. Row and column are each cut to whole pixels before multiplying,
  // since a fraction of a row times the width would shift the column. Point (50, 120) at scale 2
  // in an image 640 pixels wide: (240 * 640 + 100) * 4 = 614800.
  const std::size_t at = (static_cast<std::size_t>(centre.y * scale) * width + static_cast<std::size_t>(centre.x * scale)) * 4;
  const std::vector<std::uint8_t>& pixels = shot->pixels();
  // The reads below go up to at + 2, so this has to stop the test first when the point lies
  // outside the image.
  ASSERT_LT(at + 2, pixels.size());
  // The green of the served picture, 20 / 200 / 40, with a tolerance of 12 for drawing and
  // scaling.
  EXPECT_NEAR(pixels[at], 20, 12);
  EXPECT_NEAR(pixels[at + 1], 200, 12);
  EXPECT_NEAR(pixels[at + 2], 40, 12);
}

TEST_F(SettingsPage, WithoutACameraTheCameraChoiceOnlySaysSo) {
  // Holds for this scope. The sheet still offers the camera, and choosing it gives a message
  // instead of a picker.
  vorta::test::ScopedSetting noCamera("device.camera", false);
  KYMySettingViewController* page = openSettings();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(Driver::tap(row(page, 0)));
  Driver::advance(1);
  ASSERT_TRUE(Driver::clickSheetButton(0));  // "照相机"
  EXPECT_EQ(page->pickerViewController(), nullptr);
  Driver::advance(0.5);
  EXPECT_EQ(screens_.toasts(), std::vector<std::string>{"您的设备没有照相机功能，请选择其它方式"});
}

class PadSettingsPage : public SettingsPage {
 protected:
  // The device is chosen before the base set-up runs, so that whatever it builds is built for a
  // pad.
  void SetUp() override {
    useDevice(true);
    SettingsPage::SetUp();
  }
};

TEST_F(PadSettingsPage, ThePadShowsTheLibraryInAPopoverAndTheCameraFullScreen) {
  vorta::test::ScopedSetting camera("device.camera", true);
  KYMySettingViewController* page = openSettings();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(Driver::tap(row(page, 0)));
  Driver::advance(1);
  ASSERT_TRUE(Driver::clickSheetButton(1));  // "相册"
  Driver::advance(1);
  // The library on the pad goes through a popover, where the phone test above expects none.
  ASSERT_NE(page->popoverController(), nullptr);
  EXPECT_TRUE(page->popoverController()->isPopoverVisible());
  ASSERT_TRUE(Driver::cancelImagePicker());
  Driver::advance(1);
  // Cancelling has to clear both the popover and the picker; the second half relies on this when
  // it opens the camera from the same page.
  EXPECT_EQ(page->popoverController(), nullptr);
  EXPECT_EQ(page->pickerViewController(), nullptr);

  ASSERT_TRUE(Driver::tap(row(page, 0)));
  Driver::advance(1);
  ASSERT_TRUE(Driver::clickSheetButton(0));  // "照相机"
  Driver::advance(1);
  EXPECT_EQ(page->popoverController(), nullptr);
  KYPickerViewController* picker = page->pickerViewController();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->sourceType(), os::ui::ImagePickerSourceType::Camera);
  // Checks the link in both directions: the picker has a presenter, and that presenter names this
  // picker as what it presents.
  ASSERT_NE(picker->presentingViewController(), nullptr);  // presented, full screen
  EXPECT_EQ(picker->presentingViewController()->presentedViewController(), picker);
  ASSERT_TRUE(Driver::cancelImagePicker());
  Driver::advance(1);
  EXPECT_EQ(page->pickerViewController(), nullptr);
}

}  // namespace
