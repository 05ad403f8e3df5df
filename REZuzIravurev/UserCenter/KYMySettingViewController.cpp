/*
 * Runs the account settings page, from its table cells and layouts to the avatar picker. The page
 * hands the account dictionary to one data manager and lends that manager to the picker and to
 * most of the pages it pushes. A row tap opens an editing page, an alert or an action sheet. A
 * picked picture goes to the manager, whose answer returns to the picker and from there to the
 * page. The page then updates the dictionary, notifies observers, closes the picker and renews the
 * forum session on another thread.
 */
#include "REZuzIravurev/UserCenter/KYMySettingViewController.h"

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Forum/KYForumLoginAttempt.h"
#include "REZuzIravurev/Screens/KYSDKRootViewController.h"
#include "REZuzIravurev/UI/KYMessageTipView.h"
#include "REZuzIravurev/UI/KYMessageView.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UserCenter/KYBindingProfileViewControllers.h"
#include "REZuzIravurev/UserCenter/KYBindingThirdViewController.h"
#include "REZuzIravurev/UserCenter/KYBindingViewControllers.h"
#include "REZuzIravurev/UserCenter/KYUserCenterViewController.h"
#include "REZuzIravurev/Utility/KYImageViewWebCache.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/dispatch/DetachedThread.h"
#include "os/dispatch/MainThread.h"
#include "os/foundation/Notification.h"
#include "os/foundation/RunLoop.h"
#include "os/net/Reachability.h"
#include "os/ui/Application.h"
#include "os/ui/Layer.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ProgressOverlay.h"
#include "os/values/ValueConversion.h"

using os::Ref;
using os::ui::Rect;

namespace {

constexpr const char kSettingDefaultAvatar[] = "bbs_avatar_default.png";
constexpr int kPickerErrorIcon = 0;
constexpr double kUploadedAvatarSide = 60;

// Scales a 0 to 255 level to the 0 to 1 channel range, so 36 becomes about 0.141; dividing by
// 255.0 avoids integer division.
os::ui::Color settingGray(int level) { return os::ui::Color::rgba(level / 255.0, level / 255.0, level / 255.0); }

bool settingOnline() { return KYUtil::currentNetworkStatus() != os::net::Reachability::Status::NotReachable; }

// True for login types 1, 2 and 3, whose holders are told on the password row that a third-party
// account cannot change its password.
bool outsideAccount() {
  const int type = ReZuzIravurev::getCurrentLoginType();
  return type == 1 || type == 2 || type == 3;
}

}  // namespace

// ---- the cells ----

KYMyAccountSettingCell::KYMyAccountSettingCell(os::ui::TableViewCellStyle style, std::string reuseIdentifier)
    : os::ui::TableViewCell(style, std::move(reuseIdentifier)) {
  setAccessoryType(os::ui::TableViewCellAccessory::DisclosureIndicator);
  textLabel()->setTextColor(settingGray(36));
  textLabel()->setFont(os::ui::Font::system(16));
  // The label may be absent: the avatar cell asks for the Default style, while the text rows ask
  // for Value1 and fill the label.
  if (detailTextLabel()) detailTextLabel()->setTextColor(settingGray(36));
  separator_ = os::ui::ImageView::make();
  separator_->setBackgroundColor(settingGray(203));
  addSubview(separator_);
  // The outer view gets no colour; the inset child carries the gray, so the highlight can stop
  // short of the cell's sides.
  Ref<os::ui::View> selected = os::ui::View::make();
  selectedInset_ = os::ui::View::make();
  selectedInset_->setBackgroundColor(settingGray(200));
  selected->addSubview(selectedInset_);
  setSelectedBackgroundView(selected);
}

// Also swaps the plain gray line for the pattern image. If the bundle lacks the image, the gray
// line from the constructor stays.
void KYMyAccountSettingCell::setSelected(bool selected, bool animated) {
  os::ui::TableViewCell::setSelected(selected, animated);
  if (Ref<os::ui::Image> pattern = KYResourceBundle::image("bbs_setting_separator.png")) {
    // Cleared so that the gray does not show through transparent parts of the pattern.
    separator_->setBackgroundColor(os::ui::Color::rgba(0, 0, 0, 0));
    separator_->setImage(pattern);
  }
}

void KYMyAccountSettingCell::layoutSubviews() {
  os::ui::TableViewCell::layoutSubviews();
  const os::ui::Size size = bounds().size;
  // Frames are recomputed from the current bounds, so they follow a width change on rotation. A
  // cell 300 by 50 gets its line at x 10, y 49, 280 wide.
  separator_->setFrame(Rect(10, size.height - 1, size.width - 20, 1));
  // The selected background: 10 points in from each side, over the full height.
  selectedInset_->setFrame(Rect(10, 0, size.width - 20, size.height));
}

KYMyAccountSettingHeadImgCell::KYMyAccountSettingHeadImgCell(std::string reuseIdentifier)
    : KYMyAccountSettingCell(os::ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
  headImageView_ = os::ui::ImageView::make();
  headImageView_->layer()->setCornerRadius(3);
  // Clipping makes the picture itself follow the rounded corners.
  headImageView_->setClipsToBounds(true);
  addSubview(headImageView_);
}

void KYMyAccountSettingHeadImgCell::layoutSubviews() {
  KYMyAccountSettingCell::layoutSubviews();
  const os::ui::Size size = bounds().size;
  // Leaves 36 points on the right for the disclosure arrow: in a cell 300 wide the picture spans
  // 230 to 264. A height of 50 puts its top at 8.
  headImageView_->setFrame(Rect(size.width - 70, (size.height - 34) / 2, 34, 34));
}

// ---- the page view ----

Ref<KYMyAccountSettingView> KYMyAccountSettingView::kyMyAccountSettingView() {
  return makeForDevice<KYMyAccountSettingView, KYMyAccountSettingViewIpad, KYMyAccountSettingViewIphone>();
}

KYMyAccountSettingView::KYMyAccountSettingView() {
  topBar_ = KYProTopBar::kyProTopBar();
  topBar_->setIsBackbutton(true);
  addSubview(topBar_);
  tableView_ = os::ui::TableView::make(Rect());
  tableView_->setSeparatorStyle(0);
  tableView_->setRowHeight(kRowHeight);
  tableView_->setBackgroundColor(os::ui::Color::rgba(0, 0, 0, 0));
  // The view supplies the rows itself; the table's delegate arrives later through setDelegate.
  tableView_->setDataSource(this);
  addSubview(tableView_);
}

// One object becomes the delegate of the view, the top bar and the table, so back taps and row
// taps reach the page without passing through this view.
void KYMyAccountSettingView::setDelegate(KYMyAccountSettingViewDelegate* delegate) {
  delegate_ = delegate;
  topBar_->setDelegate(delegate);
  tableView_->setDelegate(delegate);
}

void KYMyAccountSettingView::setAccountInfo(const Ref<os::Dictionary>& info) {
  // The view keeps the dictionary it is handed, so after an in-place edit such as the one in
  // uploadSuccess, reloading the row is enough to show the new value.
  accountInfo_ = info;
  tableView_->reloadData();
}

Ref<os::ui::TableViewCell> KYMyAccountSettingView::cellForRow(os::ui::TableView* table, os::ui::IndexPath path) {
  // A missing dictionary, a missing key and a null object all come out as an empty string.
  auto text = [this](const char* key) {
    Ref<os::Object> value = accountInfo_ ? NSNullToNil(accountInfo_->object(key)) : nullptr;
    return value ? os::textOf(value) : std::string();
  };
  if (path.row == 0) {
    Ref<os::ui::TableViewCell> cell = table->dequeueReusableCell("KYMyAccountSettingHeadImgCell");
    if (!cell) cell = os::make<KYMyAccountSettingHeadImgCell>("KYMyAccountSettingHeadImgCell");
    cell->textLabel()->setText("头像");
    auto* head = static_cast<KYMyAccountSettingHeadImgCell*>(cell.get());
    // Refers to the picture view of the avatar cell bound last, and is renewed on each pass
    // through this row.
    headImageView_ = head->headImageView();
    const std::string url = text("user_imageUrl");
    Ref<os::ui::Image> placeholder = KYResourceBundle::image(kSettingDefaultAvatar);
    // The placeholder is set explicitly, because a reused cell could still show an earlier
    // picture.
    if (url.empty())
      headImageView_->setImage(placeholder);
    else
      KYImageViewWebCache::setImageWithURL(*headImageView_, url, placeholder, false);
    return cell;
  }
  Ref<os::ui::TableViewCell> cell = table->dequeueReusableCell("KYMyAccountSettingCell");
  if (!cell) cell = os::make<KYMyAccountSettingCell>(os::ui::TableViewCellStyle::Value1, "KYMyAccountSettingCell");
  // Indexed by the row itself, so the table must not ask for more than these six rows. The first
  // entry only keeps the index aligned, as row 0 has already returned.
  static const char* const titles[] = {"头像", "昵称", "邮箱", "手机", "修改密码", "绑定社交平台账号"};
  cell->textLabel()->setText(titles[path.row]);
  std::string detail;
  // The nickname is tested for presence, so an empty string is shown as it is. Email and mobile
  // are tested for text, so an empty string reads as not bound.
  if (path.row == 1) {
    const bool named = accountInfo_ && NSNullToNil(accountInfo_->object("user_name"));
    detail = named ? text("user_name") : "无昵称";
  } else if (path.row == 2 || path.row == 3) {
    detail = text(path.row == 2 ? "email" : "mobile_number");
    if (detail.empty()) detail = "未绑定";
  }
  // Set even when empty, so the last two rows clear whatever a reused cell showed before.
  cell->detailTextLabel()->setText(detail);
  return cell;
}

// Orientations 3 and 4 swap the sides. Upright, the page is 300 by 446 with a table 376 high;
// sideways it is 446 by 300 with a table 230 high. The bar ends at 56, which leaves 14 points
// above the table.
void KYMyAccountSettingViewIphone::layoutWithInterfaceOrientation(int orientation) {
  KYBaseView::layoutWithInterfaceOrientation(orientation);
  const bool landscape = orientation == 3 || orientation == 4;
  const double width = landscape ? 446 : 300, height = landscape ? 300 : 446;
  setFrame(Rect(0, 0, width, height));
  tableView_->setFrame(Rect(0, 70, width, height - 70));
  topBar_->setFrame(Rect(0, 0, width, 56));
}

// Keeps one size whatever the orientation. The table has 10 points on either side and ends at the
// bottom edge, since 70 + 480 = 550.
void KYMyAccountSettingViewIpad::layoutWithInterfaceOrientation(int orientation) {
  KYBaseView::layoutWithInterfaceOrientation(orientation);
  setFrame(Rect(0, 0, 650, 550));
  tableView_->setFrame(Rect(10, 70, 630, 480));
}

// ---- the avatar picker ----

KYPickerViewController::KYPickerViewController(int usingType, KYMYSettingDataManager* manager)
    : usingType_(usingType), dataManagerMain_(manager) {
  // Answers from the manager come to the picker from here on, replacing any delegate set earlier.
  if (dataManagerMain_) dataManagerMain_->setDelegate(this);
}

KYPickerViewController::~KYPickerViewController() {
  // Cleared only while it still points here: a newer picker may have taken over the manager before
  // this one is destroyed, and it must keep its answers.
  if (dataManagerMain_ && dataManagerMain_->delegate() == this) dataManagerMain_->setDelegate(nullptr);
}

void KYPickerViewController::viewDidLoad() {
  os::ui::ImagePickerController::viewDidLoad();
  lock_ = false;
  setDelegate(this);
  setAllowsEditing(true);
  // Type 1 is the camera and any other value the photo library; actionSheetClickedButtonAtIndex
  // produces these values.
  if (usingType_ == 1) {
    setSourceType(os::ui::ImagePickerSourceType::Camera);
    setCameraDevice(os::ui::ImagePickerCameraDevice::Front);
  } else {
    setSourceType(os::ui::ImagePickerSourceType::PhotoLibrary);
  }
  messageMain_ = os::make<KYMessageView>(Rect(80, 200, 160, 80));
  view()->addSubview(messageMain_);
}

void KYPickerViewController::imagePickerControllerDidFinishPickingMedia(os::ui::ImagePickerController*,
                                                                       const os::ui::ImagePickerInfo& info) {
  // Checked before the lock, so an offline pick reports its error without using up the picker's
  // one upload.
  if (KYUtil::netWorkCheck() == os::net::Reachability::Status::NotReachable) return close(std::string("网络连接错误"));
  // A second callback while an upload is running is dropped here.
  if (lock_) return;
  lock_ = true;
  // The cropped picture wins, because editing is allowed; the original is the fallback. The choice
  // is then scaled to 60 by 60 before it is sent.
  Ref<os::ui::Image> picked = info.editedImage ? info.editedImage : info.originalImage;
  Ref<os::ui::Image> avatar =
      picked ? KYUIKitHelper::imageWithImageSimple(*picked, os::ui::Size{kUploadedAvatarSide, kUploadedAvatarSide}) : nullptr;
  dataManagerMain_->uploadAvater(avatar);
  // Covers the picker until loadingSuccess hides it.
  os::ui::ProgressOverlay::showOn(view(), true);
  os::ui::Application::shared().setStatusBarHidden(true);
}

void KYPickerViewController::imagePickerControllerDidCancel(os::ui::ImagePickerController*) {
  close(std::nullopt);
  os::ui::Application::shared().setStatusBarHidden(true);
}

// Dismisses nothing itself: the page closes the picker in uploadFailue. Cancelling passes no text,
// so no error is shown.
void KYPickerViewController::close(const std::optional<std::string>& text) {
  if (KYPickerViewControllerDelegate* d = delegate_.get()) d->uploadFailue(text);
}

void KYPickerViewController::loadingSuccess(bool success, const Ref<os::Object>& result,
                                            const std::optional<std::string>& error, int) {
  if (messageMain_) messageMain_->stopActivity();
  // Asking for the view could load it, so an unloaded picker is left alone.
  if (isViewLoaded()) os::ui::ProgressOverlay::hideAllOn(view(), true);
  // The delegate may let the picker go: keep it until this answer is done.
  Ref<KYPickerViewController> self(this);
  if (success) {
    auto* reply = os::as<os::Dictionary>(result);
    // A null object in the reply counts as no address.
    Ref<os::Object> avatar = reply ? NSNullToNil(reply->object("avatar")) : nullptr;
    if (avatar)
      if (KYPickerViewControllerDelegate* d = delegate_.get()) d->uploadSuccess(os::textOf(avatar));
  } else {
    // The text appears on the picker as well as going to the page, which shows it and then closes
    // the picker.
    if (messageMain_) messageMain_->showImageMessage(error.value_or(""), 3, kPickerErrorIcon);
    if (KYPickerViewControllerDelegate* d = delegate_.get()) d->uploadFailue(error);
  }
  os::ui::Application::shared().setStatusBarHidden(true);
}

// ---- the page ----

KYMySettingViewController::KYMySettingViewController(const Ref<os::Dictionary>& accountInfo)
    : dataManagerMain_(KYMYSettingDataManager::make()) {
  // From here the manager holds the account data, and the page reads it back through
  // accountInfoDict.
  dataManagerMain_->setAccountInfoDict(accountInfo);
  // The handler captures a bare this, so the subscription kept in nicknameChanged_ must not
  // outlast the page.
  nicknameChanged_ = os::NotificationCenter::defaultCenter().observe(
      KYUserNicknameChangeNotice, nullptr, [this](const os::Notification&) { userNicknameChanged(); });
}

KYMySettingViewController::~KYMySettingViewController() {
  if (popoverController_) popoverController_->setDelegate(nullptr);
  // Clears whichever delegate is set, a picker included; that picker's destructor then finds no
  // match and leaves the manager alone.
  dataManagerMain_->setDelegate(nullptr);
}

void KYMySettingViewController::loadView() {
  KYBaseViewController::loadView();
  myAccountSettingView_ = KYMyAccountSettingView::kyMyAccountSettingView();
  myAccountSettingView_->setDelegate(this);
  view()->addSubview(myAccountSettingView_);
}

void KYMySettingViewController::viewDidLoad() {
  KYBaseViewController::viewDidLoad();
  myAccountSettingView_->topBar()->setTitle("账号设置");
  myAccountSettingView_->setAccountInfo(dataManagerMain_->accountInfoDict());
}

// Other methods test myAccountSettingView_ for null, so they skip the table until loadView builds
// it again. The account data survives in the manager.
void KYMySettingViewController::viewDidUnload() {
  myAccountSettingView_ = nullptr;
  popoverController_ = nullptr;
}

void KYMySettingViewController::deviceOrientationDidChange() {
  KYBaseViewController::deviceOrientationDidChange();
  if (myAccountSettingView_)
    myAccountSettingView_->layoutWithInterfaceOrientation(os::ui::Application::shared().statusBarOrientation());
}

void KYMySettingViewController::kyTopBarButtonDidTapped(int index) {
  if (index == 1) back();
}

// Reads from the manager rather than the view, so it works while no view is loaded. An empty
// result is what didSelectRow takes as not bound.
std::string KYMySettingViewController::accountText(const char* key) const {
  const Ref<os::Dictionary>& info = dataManagerMain_->accountInfoDict();
  Ref<os::Object> value = info ? NSNullToNil(info->object(key)) : nullptr;
  return value ? os::textOf(value) : std::string();
}

void KYMySettingViewController::didSelectRow(os::ui::TableView* table, os::ui::IndexPath path) {
  // Done before the network check, so the highlight fades even when the tap leads nowhere.
  table->deselectRow(path, true);
  if (!settingOnline()) return;
  os::ui::NavigationController* navigation = navigationController();
  auto push = [navigation](const Ref<os::ui::ViewController>& page) {
    if (navigation) navigation->pushViewController(page, true);
  };
  KYMYSettingDataManager* manager = dataManagerMain_.get();
  // The row numbers must stay in step with the titles in cellForRow.
  switch (path.row) {
    case 0: {
      // Button 0 is the camera and button 1 the album, as actionSheetClickedButtonAtIndex expects.
      // Without a root controller the sheet is not shown.
      Ref<os::ui::ActionSheet> sheet = os::ui::ActionSheet::make("", this, std::string("关闭"), std::nullopt, {"照相机", "相册"});
      if (KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController())
        sheet->showInView(container->view());
      break;
    }
    case 1:
      push(os::make<KYBindingNicknameViewController>(manager));
      break;
    case 2:
      if (!accountText("email").empty()) {
        // Both alerts share one callback, so the choice is stored before the alert appears: 1 for
        // email, 2 for mobile. An account with nothing bound skips the question and goes straight
        // to the sending page.
        unbindingType_ = 1;
        os::ui::AlertView::make("", "您确定要更换邮箱地址吗？", this, std::string("取消"), {"确定"})->show();
      } else {
        push(os::make<KYBindingEmailSendTokenViewController>(manager, 1, 1));
      }
      break;
    case 3:
      if (!accountText("mobile_number").empty()) {
        unbindingType_ = 2;
        os::ui::AlertView::make("", "您确定要更换手机吗？", this, std::string("取消"), {"确定"})->show();
      } else {
        push(os::make<KYBindingMobileSendTokenViewController>(manager, 1, 1));
      }
      break;
    case 4:
      if (outsideAccount())
        showError(std::string("第三方账号不能修改密码"));
      else
        push(os::make<KYBindingPasswordViewController>(manager));
      break;
    // Reached by row 5, the social accounts; a row added after it would land here too.
    default:
      push(os::make<KYBindingThirdViewController>());
      break;
  }
}

void KYMySettingViewController::alertViewClickedButtonAtIndex(os::ui::AlertView*, int index) {
  // Index 1 is the confirm button. The network is checked again because it may have dropped while
  // the alert was open.
  if (index == 1 && settingOnline()) {
    os::ui::NavigationController* navigation = navigationController();
    KYMYSettingDataManager* manager = dataManagerMain_.get();
    if (unbindingType_ == 2) {
      // Passes the number bound now, not a new one, and then opens the page where the token is
      // typed. The email branch works the same way.
      manager->bangingNewMoblie(accountText("mobile_number"));
      if (navigation) navigation->pushViewController(os::make<KYBindingMobileInputTokenViewController>(manager, 2, 0, true), true);
    } else if (unbindingType_ == 1) {
      manager->bangingNewEmail(accountText("email"));
      if (navigation) navigation->pushViewController(os::make<KYBindingEmailInputTokenViewController>(manager, 4, 0, true), true);
    }
  }
  // Reset on cancel and while offline too, so an old choice cannot carry over into a later alert.
  unbindingType_ = 0;
}

void KYMySettingViewController::actionSheetClickedButtonAtIndex(os::ui::ActionSheet*, int index) {
  if (index != 0 && index != 1) return;
  // Turns the button index into the picker's type: camera 0 becomes 1, album 1 becomes 0. Other
  // indexes, such as closing the sheet, have already returned.
  const int source = index == 0 ? 1 : 0;
  if (KYUIKitHelper::deviceIsIPad())
    ipadImgpicker(source);
  else
    jumppicker(source);
}

// Gives null when the device check refuses the source, and both callers then stop. Creating the
// picker also moves the manager's delegate to it.
Ref<KYPickerViewController> KYMySettingViewController::makePicker(int source) {
  if (!KYUtil::checkDeviceValid(source)) return nullptr;
  Ref<KYPickerViewController> picker = os::make<KYPickerViewController>(source, dataManagerMain_.get());
  picker->setKYdelegate(this);
  // Held weakly: whoever presents the picker keeps it alive, and the page needs it only to close
  // it later.
  pickerViewController_ = os::Weak<KYPickerViewController>(picker.get());
  return picker;
}

void KYMySettingViewController::jumppicker(int source) {
  Ref<KYPickerViewController> picker = makePicker(source);
  if (!picker) return;
  // Presented from the game's controller rather than this page, so hideImagePicker must dismiss
  // through the same controller.
  if (os::ui::ViewController* presenter = gameViewController()) presenter->presentViewController(picker, true);
}

void KYMySettingViewController::ipadImgpicker(int source) {
  Ref<KYPickerViewController> picker = makePicker(source);
  if (!picker) return;
  // On the tablet the album opens in a popover, which the page must hold while it is open; the
  // camera is presented like on the phone.
  if (source == 0) {
    popoverController_ = os::ui::PopoverController::make(picker);
    popoverController_->setDelegate(this);
    popoverController_->presentFromRect(Rect(0, 0, 300, 300), view(), 15, true);
    return;
  }
  if (os::ui::ViewController* presenter = gameViewController()) presenter->presentViewController(picker, true);
}

void KYMySettingViewController::popoverControllerDidDismissPopover(os::ui::PopoverController*) {
  popoverController_ = nullptr;
  os::ui::Application::shared().setStatusBarHidden(true);
}

// Undoes either way of presenting. A popover holding an album picker is dismissed and released;
// any other live picker is dismissed through the game's controller. If the picker is already gone,
// only the stored reference and the status bar are dealt with.
void KYMySettingViewController::hideImagePicker() {
  Ref<KYPickerViewController> picker = pickerViewController_.lock();
  if (popoverController_ && picker && picker->usingType() == 0) {
    popoverController_->dismissPopoverAnimated(true);
    popoverController_->setDelegate(nullptr);
    popoverController_ = nullptr;
  } else if (picker) {
    if (os::ui::ViewController* presenter = gameViewController()) presenter->dismissViewController(true);
  }
  pickerViewController_ = os::Weak<KYPickerViewController>();
  // Waits a second so that the animated dismissal can finish first. The callback captures nothing,
  // so it may run after the page is gone.
  os::RunLoop::main().after(1, [] { os::ui::Application::shared().setStatusBarHidden(true); });
}

void KYMySettingViewController::uploadSuccess(const std::string& address) {
  // An empty address skips the update and the notices, but the picker is still closed and the
  // session renewed.
  if (!address.empty()) {
    os::Notification portrait;
    portrait.name = kKyCPUserPortraitDidChange;
    portrait.object = {{"imageUrl", address}};
    os::NotificationCenter::defaultCenter().post(portrait);
    // Read before the dictionary is overwritten; afterwards the old address would be lost and its
    // cached picture could not be cleared.
    const std::string old = accountText("user_imageUrl");
    if (!old.empty()) KYImageViewWebCache::clear(old);
    // Must come before the row reload, since cellForRow takes the address from the dictionary.
    if (const Ref<os::Dictionary>& info = dataManagerMain_->accountInfoDict()) info->setText("user_imageUrl", address);
    if (myAccountSettingView_) myAccountSettingView_->tableView()->reloadRows({os::ui::IndexPath{0, 0}});
    // Posted after the dictionary holds the new address. Here the address travels in userInfo,
    // whereas the first notice carries it in object under another key.
    os::Notification changed;
    changed.name = KYUserAvatarImageChangedNotice;
    changed.sender = this;
    changed.userInfo = {{"user_imageUrl", address}};
    os::NotificationCenter::defaultCenter().post(changed);
  }
  hideImagePicker();
  // Shown on the page once the picker is closing, and removed by the main-thread callback below.
  if (isViewLoaded()) os::ui::ProgressOverlay::showOn(view(), true);
  // The forum's session and profile carry the picture: both are renewed off the main thread.
  os::Weak<KYMySettingViewController> self(this);
  // The weak reference is moved into the thread and back out without being locked there, so the
  // worker never becomes an owner that could destroy the page off the main thread.
  os::detachThread([self = std::move(self)]() mutable {
    KYCookieStore& store = KYCookieStore::sharedCookieStore();
    KYForumLoginAttempt::requestForCookie();
    store.cleanPersonalStore();
    os::performOnMain(
        [self = std::move(self)] {
          // The user may have left the page in the meantime; then there is neither an overlay to
          // hide nor a place for the tip.
          Ref<KYMySettingViewController> page = self.lock();
          if (!page || !page->isViewLoaded()) return;
          os::ui::ProgressOverlay::hideAllOn(page->view(), true);
          KYMessageTipView::showHUDAddedTo(page->view(), std::string("更新头像成功"));
        },
        false);
  });
}

void KYMySettingViewController::uploadFailue(const std::optional<std::string>& text) {
  // No text means the user cancelled, so the picker closes without a message.
  if (text) showError(text);
  hideImagePicker();
}

void KYMySettingViewController::userNicknameChanged() {
  // Row 1 is the nickname. Its cell reads user_name again from the dictionary, so whoever posts
  // the notice must have stored the new name first.
  if (myAccountSettingView_) myAccountSettingView_->tableView()->reloadRows({os::ui::IndexPath{0, 1}});
}

// A member of the user centre's class, defined beside the page it creates; callers see just the
// base controller type.
Ref<os::ui::ViewController> KYUserCenterViewController::accountSettingsPage(const Ref<os::Dictionary>& account) {
  return os::make<KYMySettingViewController>(account);
}
