/*
 * Builds a scrolling page of account, order, game and forum sections, and shows a guest an upgrade
 * section in place of the last three. The constructor makes the view tree with mostly empty
 * frames; layoutSections then places it from the bounds and a Metrics set chosen by the phone or
 * tablet subclass. setUserType decides whether the user is a guest, which swaps the sections and
 * moves the logout button. Button taps meet in buttonDidTapped, which hands the delegate an index
 * taken from the button's tag. Game images need two calls in order: setMyGameImages stores them,
 * setupMyGameImage shows them.
 */
#include "REZuzIravurev/UserCenter/KYPersonalSettingView.h"

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "REZuzIravurev/UserCenter/KYUserCenterSetting.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "os/ui/Application.h"
#include "os/ui/Layer.h"

namespace {

// The height of one slot in the stack of sections. With orders shown, the four sections start at
// 0, 117, 234 and 351; without them, games start at 117 and the forum at 234.
constexpr double kSectionHeight = 117;
// Five points below the end of the account section, which fills 0 to 117. The upgrade section lies
// over the slots of the order, game and forum sections, so setGuestUser must never leave both sets
// visible.
constexpr double kUpgradeTop = 122;

// Types 0 to 3 have their own icon and any other number, negative ones included, gets the guest
// icon. setUserType uses the same range to decide who is a guest, so a new type has to be added in
// both places.
const char* personalTypeIcon(int type) {
  switch (type) {
    case 0: return "bbs_setting_tarvo_icon.png";
    case 1: return "bbs_setting_qq_icon.png";
    case 2: return "bbs_setting_sina_icon.png";
    case 3: return "bbs_setting_kyrano_icon.png";
    default: return "bbs_setting_guest_icon.png";
  }
}

// The channels are passed as fractions, hence the division by 255.0; with a whole-number 255 the
// result would be 0 and the colour black.
os::ui::Color personalGrey() { return os::ui::Color::rgba(182 / 255.0, 182 / 255.0, 182 / 255.0); }

// A panel of the upgrade section: the stretchable background and its heading.
os::Ref<os::ui::View> upgradePanel(KYPersonalSettingView& page, double width, const std::string& heading) {
  os::Ref<os::ui::View> panel = os::ui::View::make(os::ui::Rect(0, 0, width, 102));
  os::Ref<os::ui::ImageView> background = os::ui::ImageView::make(
      os::ui::Rect(0, 0, width, 102), KYResourceBundle::resizableImage("bbs_upgrade_background.png", os::ui::EdgeInsets{0, 10, 0, 10}));
  panel->addSubview(background);
  // The heading has to be the last subview added at this point, because the next statement finds
  // it again with back() and casts it to a label. Anything added in between would be cast wrongly.
  panel->addSubview(page.tableTitleLabelWithFrame(os::ui::Rect(0, 0, width, 30)));
  static_cast<os::ui::Label*>(panel->subviews().back().get())->setText(heading);
  return panel;
}

// The line keeps the size of its image and is centred at height 61, the same height as the button
// centres in both panels, so x is all the caller chooses.
os::Ref<os::ui::ImageView> upgradeSeparator(double x) {
  os::Ref<os::ui::ImageView> line = os::ui::ImageView::make(KYResourceBundle::image("bbs_upgrade_separator_short_v.png"));
  line->sizeToFit();
  line->setCenter(os::ui::Point{x, 61});
  return line;
}

}  // namespace

// The tablet page has a fixed frame of 575 by 550 and can lay itself out at once. The phone page
// starts with an empty frame and gets its places when layoutWithInterfaceOrientation is called.
os::Ref<KYPersonalSettingView> KYPersonalSettingView::kyPersonalSettingView() {
  if (KYUIKitHelper::deviceIsIPad()) return os::make<KYPersonalSettingViewIPad>(os::ui::Rect(75, 0, 575, 550));
  return os::make<KYPersonalSettingViewIPhone>(os::ui::Rect());
}

// Creates the views, then fills the sections, then adds the sections to the scroll view. Most
// frames stay empty here, since the sizes depend on the device and orientation; the centres inside
// the two upgrade panels are the exception and are final.
KYPersonalSettingView::KYPersonalSettingView(const os::ui::Rect& frame)
    : KYBaseView(frame), generator_(KYUIGenerator::kyUIGenerator()) {
  topBar_ = KYBBSTopBar::kyBBSTopBar();
  topBar_->setTitle("个人中心");
  contentScrollView_ = os::ui::ScrollView::make(os::ui::Rect());
  myGameScrollView_ = os::ui::ScrollView::make(os::ui::Rect());
  for (os::Ref<os::ui::View>* section : {&myAccountView_, &myOrderView_, &myGameView_, &myBBSView_, &myUpgradeView_}) {
    *section = os::ui::View::make();
    (*section)->setBackgroundColor(os::ui::Color::clear());
  }
  myAccountTitleLabel_ = generator_->kyBBSTitleLabelWithFrame(os::ui::Rect());
  myAccountTitleLabel_->setText("我的账号");
  myOrderTitleLabel_ = generator_->kyBBSTitleLabelWithFrame(os::ui::Rect());
  myOrderTitleLabel_->setText("我的订单");
  myGameTitleLabel_ = generator_->kyBBSTitleLabelWithFrame(os::ui::Rect());
  myGameTitleLabel_->setText("我的游戏");
  myBBSTitleLabel_ = generator_->kyBBSTitleLabelWithFrame(os::ui::Rect());
  myBBSTitleLabel_->setText("我的论坛");
  myUpgradeTitleLabel_ = generator_->kyBBSTitleLabelWithFrame(os::ui::Rect());
  myUpgradeTitleLabel_->setText("使用以下方式完善账号");
  myUpgradeBottomLabel_ = generator_->kyLabelWithFrame(os::ui::Rect());
  myUpgradeBottomLabel_->setText("完善后,开启多设备登录,支付,社区发言等功能");
  myUpgradeBottomLabel_->setTextAlignment(os::ui::TextAlignment::Left);
  myUpgradeBottomLabel_->setFont(os::ui::Font::system(15));
  myUpgradeBottomLabel_->setNumberOfLines(0);

  userNameLabel_ = generator_->kyBBSGeneralLabelWithFrame(os::ui::Rect());
  userNameLabel_->setTextColor(personalGrey());
  orderNumberLabel_ = generator_->kyBBSGeneralLabelWithFrame(os::ui::Rect());
  orderStatusLabel_ = generator_->kyBBSGeneralLabelWithFrame(os::ui::Rect());
  integralLabel_ = generator_->kyBBSGeneralLabelWithFrame(os::ui::Rect());
  couponLabel_ = generator_->kyBBSGeneralLabelWithFrame(os::ui::Rect());
  orderPriceLabel_ = generator_->kyCNVLabelWithFrame(os::ui::Rect(), 1);

  // The offsets 0 to 10 added to the tag base are the indexes the delegate receives, so
  // renumbering a button changes which action its tap means there.
  settingButton_ = textButton("设置账号", 0, kButtonTagBase + 0);
  logoutButton_ = textButton("退出账号", 2, kButtonTagBase + 1);
  orderButton_ = textButton("查看详情", 2, kButtonTagBase + 2);
  bbsDetailButton_ = textButton("查看详情", 2, kButtonTagBase + 3);
  bbsFavorButton_ = textButton("我的收藏", 2, kButtonTagBase + 4);
  bbsTopicButton_ = textButton("我的主题", 2, kButtonTagBase + 5);
  mobileButton_ = tableInsideButtonWithImage("bbs_setting_mobile_button.png", kButtonTagBase + 6);
  emailButton_ = tableInsideButtonWithImage("bbs_setting_email_button.png", kButtonTagBase + 7);
  sinaButton_ = tableInsideButtonWithImage("bbs_setting_sina_button.png", kButtonTagBase + 8);
  qqButton_ = tableInsideButtonWithImage("bbs_setting_qq_button.png", kButtonTagBase + 9);
  kyranoButton_ = tableInsideButtonWithImage("bbs_setting_kyrano_button.png", kButtonTagBase + 10);

  avatarImageView_ = os::ui::ImageView::make(os::ui::Rect(0, 0, 68, 68));
  avatarImageView_->layer()->setCornerRadius(10);
  avatarImageView_->setClipsToBounds(true);
  userTypeIcon_ = os::ui::ImageView::make();
  orderIcon_ = os::ui::ImageView::make(os::ui::Rect(0, 0, 68, 68), KYResourceBundle::image("bbs_order_default.png"));
  orderIcon_->layer()->setCornerRadius(10);
  orderIcon_->setClipsToBounds(true);

  // The account, order and game sections each end with a separator of their own. The forum section
  // has none, as it is the last in the stack.
  myAccountView_->addSubview(myAccountTitleLabel_);
  for (const os::Ref<os::ui::View>& v : std::vector<os::Ref<os::ui::View>>{avatarImageView_, userNameLabel_, userTypeIcon_,
                                                                            settingButton_, logoutButton_, separatorline()})
    myAccountView_->addSubview(v);
  for (const os::Ref<os::ui::View>& v : std::vector<os::Ref<os::ui::View>>{myOrderTitleLabel_, orderIcon_, orderNumberLabel_,
                                                                            orderPriceLabel_, orderStatusLabel_, orderButton_,
                                                                            separatorline()})
    myOrderView_->addSubview(v);
  myGameView_->addSubview(myGameTitleLabel_);
  myGameView_->addSubview(myGameScrollView_);
  myGameView_->addSubview(separatorline());
  for (const os::Ref<os::ui::View>& v : std::vector<os::Ref<os::ui::View>>{myBBSTitleLabel_, integralLabel_, couponLabel_,
                                                                            bbsDetailButton_, bbsFavorButton_, bbsTopicButton_})
    myBBSView_->addSubview(v);

  firstPanel_ = upgradePanel(*this, 190, "用手机或邮箱作为塔沃账号");
  firstPanel_->addSubview(mobileButton_);
  firstPanel_->addSubview(upgradeSeparator(95));
  firstPanel_->addSubview(emailButton_);
  // The panel is 190 wide, so each button is centred in its half, at 47.5 and 142.5, with the
  // separator at 95. layoutUpgrade moves the panel but not its contents, so a new width must be
  // changed in both places.
  mobileButton_->setCenter(os::ui::Point{190.0 / 4, 61});
  emailButton_->setCenter(os::ui::Point{190.0 * 3 / 4, 61});
  secondPanel_ = upgradePanel(*this, 285, "绑定第三方账号");
  for (const os::Ref<os::ui::View>& v : std::vector<os::Ref<os::ui::View>>{sinaButton_, upgradeSeparator(95), qqButton_,
                                                                            upgradeSeparator(190), kyranoButton_})
    secondPanel_->addSubview(v);
  // Three columns of 95 in a width of 285: the centres fall at 47.5, 142.5 and 237.5, with the
  // separators at 95 and 190.
  sinaButton_->setCenter(os::ui::Point{285.0 / 6, 61});
  qqButton_->setCenter(os::ui::Point{285.0 / 2, 61});
  kyranoButton_->setCenter(os::ui::Point{285.0 * 5 / 6, 61});
  for (const os::Ref<os::ui::View>& v : std::vector<os::Ref<os::ui::View>>{myUpgradeTitleLabel_, firstPanel_, secondPanel_,
                                                                            myUpgradeBottomLabel_})
    myUpgradeView_->addSubview(v);

  addSubview(topBar_);
  addSubview(contentScrollView_);
  for (os::ui::View* section : {myAccountView_.get(), myOrderView_.get(), myGameView_.get(), myBBSView_.get(), myUpgradeView_.get()})
    contentScrollView_->addSubview(os::Ref<os::ui::View>(section));
  // The same condition is asked again in setGuestUser and layoutSections: a hidden order section
  // must also lose its slot, or a gap of 117 points would remain.
  myOrderView_->setHidden(!KYShouldLoadMyOrders());
  myUpgradeView_->setHidden(true);
}

os::Ref<KYTypeButton> KYPersonalSettingView::textButton(const std::string& title, int style, int tag) {
  os::Ref<KYTypeButton> button = KYTypeButton::buttonWithStyle(style);
  button->setTitle(title, os::ui::kControlStateNormal);
  button->titleLabel()->setFont(os::ui::Font::system(14));
  button->setTag(tag);
  button->addTarget(
      this, [this](os::ui::Control* c, unsigned) { buttonDidTapped(static_cast<os::ui::Button*>(c)); },
      os::ui::kControlEventTouchUpInside);
  return button;
}

os::Ref<os::ui::Button> KYPersonalSettingView::tableInsideButtonWithImage(const std::string& image, int tag) {
  os::Ref<os::ui::Button> button = os::ui::Button::make(os::ui::ButtonType::Custom, os::ui::Rect());
  button->setImage(KYResourceBundle::image(image), os::ui::kControlStateNormal);
  button->setBackgroundColor(os::ui::Color::clear());
  button->sizeToFit();
  button->setTag(tag);
  button->addTarget(
      this, [this](os::ui::Control* c, unsigned) { buttonDidTapped(static_cast<os::ui::Button*>(c)); },
      os::ui::kControlEventTouchUpInside);
  return button;
}

// The line is kept in no member; layoutSections finds it through its tag inside each section. The
// tag must therefore differ from the tags of the buttons beside it.
os::Ref<os::ui::ImageView> KYPersonalSettingView::separatorline() {
  os::Ref<os::ui::ImageView> line =
      os::ui::ImageView::make(KYResourceBundle::resizableImage("bbs_setting_separator.png", os::ui::EdgeInsets{0, 1, 0, 1}));
  line->setTag(kSeparatorTag);
  return line;
}

os::Ref<os::ui::Label> KYPersonalSettingView::tableTitleLabelWithFrame(const os::ui::Rect& frame) {
  os::Ref<os::ui::Label> label = os::ui::Label::make(frame);
  label->setBackgroundColor(os::ui::Color::clear());
  label->setFont(os::ui::Font::system(14));
  label->setTextColor(personalGrey());
  label->setTextAlignment(os::ui::TextAlignment::Center);
  return label;
}

// Only status 1 counts as paid; every other value, 0 and negative numbers included, reads as
// unpaid.
std::string KYPersonalSettingView::fetchOrderPayString(int status) { return status == 1 ? "已支付" : "未支付"; }

// Turns the tag back into an index by taking off the base: the e-mail button, tagged base plus 7,
// reports 7. Without a delegate the tap is dropped.
void KYPersonalSettingView::buttonDidTapped(os::ui::Button* button) {
  if (KYPersonalSettingViewDelegate* d = delegate_.get()) d->settingViewButtonDidTapped(button->tag() - kButtonTagBase);
}

// A guest keeps the account section and gets the upgrade section; a full user gets the reverse.
// The order section also depends on KYShouldLoadMyOrders, so leaving the guest state does not
// always bring it back.
void KYPersonalSettingView::setGuestUser(bool guest) {
  isGuestUser_ = guest;
  topBar_->setTitle(guest ? "完善账号" : "个人中心");
  myUpgradeView_->setHidden(!guest);
  myOrderView_->setHidden(guest || !KYShouldLoadMyOrders());
  myGameView_->setHidden(guest);
  myBBSView_->setHidden(guest);
}

// For a guest the settings button disappears and the logout button takes its place, so no hole is
// left. Otherwise the logout button returns to the centre that layoutSections recorded, which is
// why that method must have run before the position is right.
void KYPersonalSettingView::placeLogoutButton() {
  settingButton_->setHidden(isGuestUser_);
  logoutButton_->setCenter(isGuestUser_ ? settingButton_->center() : logoutButtonCenter_);
}

// The image is set before the icon is moved, because relocationUserTypeIcon fits the icon to its
// current image. Type 2 gives a full user, type 4 or -1 a guest.
void KYPersonalSettingView::setUserType(int type) {
  userType_ = type;
  const bool listed = type >= 0 && type <= 3;
  setGuestUser(!listed);
  userTypeIcon_->setImage(KYResourceBundle::image(personalTypeIcon(type)));
  relocationUserTypeIcon();
}

// Leaves a gap of 15 between name and icon and centres them on one line. With a name ending at x
// 180 and an icon 20 wide, the icon's centre is 180 + 15 + 10 = 205. Call it after each change to
// the name label's frame or the icon's image.
void KYPersonalSettingView::relocationUserTypeIcon() {
  userTypeIcon_->sizeToFit();
  const os::ui::Rect name = userNameLabel_->frame();
  userTypeIcon_->setCenter(os::ui::Point{name.maxX() + 15 + userTypeIcon_->frame().size.width / 2, name.midY()});
}

// A missing name is treated as an empty one, and an unchanged name returns early. The label is
// fitted to the new text before the icon moves, since the icon's position is read from the label's
// right edge.
void KYPersonalSettingView::setUserName(const std::optional<std::string>& name) {
  const std::string text = name.value_or("");
  if (text == userName_) return;
  userName_ = text;
  userNameLabel_->setText(text);
  userNameLabel_->sizeToFit();
  if (userTypeIcon_->isHidden()) userTypeIcon_->setHidden(false);
  relocationUserTypeIcon();
}

void KYPersonalSettingView::setOrderNumber(const std::string& number) {
  // The second test lets the first call through even when the number equals the stored one, for
  // instance when both are empty, so that the label gets its prefix. setOrderPrice does the same.
  if (number == orderNumber_ && !orderNumberLabel_->text().empty()) return;
  orderNumber_ = number;
  orderNumberLabel_->setText("编号：" + number);
}

void KYPersonalSettingView::setOrderPrice(const std::string& price) {
  if (price == orderPrice_ && !orderPriceLabel_->text().empty()) return;
  orderPrice_ = price;
  orderPriceLabel_->cnvSetUILabelText("金额：" + price, price);
}

void KYPersonalSettingView::setOrderStatus(int status) {
  orderStatus_ = status;
  orderStatusLabel_->setText("状态：" + fetchOrderPayString(status));
}

void KYPersonalSettingView::setIntegral(const std::optional<std::string>& integral) {
  // A missing value is itself something to show, as a dash, so comparing values cannot tell
  // whether the label was ever filled. The separate flag makes the first call write it; setCoupon
  // works the same way.
  if (integralShown_ && integral == integral_) return;
  integralShown_ = true;
  integral_ = integral;
  integralLabel_->setText("我的积分：" + integral.value_or("-"));
}

void KYPersonalSettingView::setCoupon(const std::optional<std::string>& coupon) {
  if (couponShown_ && coupon == coupon_) return;
  couponShown_ = true;
  coupon_ = coupon;
  couponLabel_->setText("我的沃券：" + coupon.value_or("-"));
}

// An empty list is ignored and the earlier images stay, so this cannot be used to clear them. The
// icons on screen change when setupMyGameImage is called.
void KYPersonalSettingView::setMyGameImages(const std::vector<os::Ref<os::ui::Image>>& images) {
  if (images.empty()) return;
  myGameImages_ = images;
}

// Old icons are removed first, so repeated calls do not pile them up. If the scroll view has no
// height yet, the icons are centred at 0, and the next layoutSections corrects that.
void KYPersonalSettingView::setupMyGameImage() {
  while (!myGameScrollView_->subviews().empty()) myGameScrollView_->subviews().back()->removeFromSuperview();
  const double half = myGameScrollView_->bounds().size.height / 2;
  for (std::size_t k = 0; k < myGameImages_.size(); ++k) {
    os::Ref<os::ui::ImageView> icon = os::ui::ImageView::make(os::ui::Rect(0, 0, 57, 57), myGameImages_[k]);
    // Icons are 57 wide and start every 72 points, which leaves gaps of 15; 28.5 is half an icon.
    // The second one (k = 1) has its centre at 100.5 and covers 72 to 129.
    icon->setCenter(os::ui::Point{static_cast<double>(k) * 72 + 28.5, half});
    myGameScrollView_->addSubview(icon);
  }
  myGameScrollView_->setContentSize(os::ui::Size{72.0 * static_cast<double>(myGameImages_.size()), 71});
}

// Subviews lying on the avatar view are taken off first, as they would otherwise stay drawn over
// the new picture.
void KYPersonalSettingView::setupAvatarImage(const os::Ref<os::ui::Image>& image) {
  while (!avatarImageView_->subviews().empty()) avatarImageView_->subviews().back()->removeFromSuperview();
  avatarImageView_->setImage(image);
}

// Reads the bounds, so the view must have its final size before this runs. Later steps depend on
// earlier ones: the order icon copies the avatar's frame, the name icon follows the name label,
// and the logout button is placed last.
void KYPersonalSettingView::layoutSections(const Metrics& k) {
  const double W = bounds().size.width, H = bounds().size.height;
  topBar_->setFrame(os::ui::Rect(0, 0, W, 56));
  topBar_->layoutWithInterfaceOrientation(k.landscape ? 3 : 1);
  contentScrollView_->setFrame(os::ui::Rect(0, 56, W, H - 56));
  // The content height is fixed per device and not taken from the sections, so added or taller
  // sections need new numbers here. On the tablet's first frame, 600 stands against a visible
  // height of 550 - 56 = 494, so the page scrolls.
  contentScrollView_->setContentSize(os::ui::Size{W, k.pad ? 600.0 : 446.0});
  nextStepY_ = 0;
  const bool orders = KYShouldLoadMyOrders();
  for (os::ui::View* section : {myAccountView_.get(), myOrderView_.get(), myGameView_.get(), myBBSView_.get()}) {
    // Skipping the section without advancing nextStepY_ lets the following ones move up.
    if (section == myOrderView_.get() && !orders) continue;
    section->setFrame(os::ui::Rect(0, nextStepY_, W, kSectionHeight));
    nextStepY_ += kSectionHeight;
  }
  for (KYBBSTitleLabel* title : {myAccountTitleLabel_.get(), myOrderTitleLabel_.get(), myGameTitleLabel_.get(), myBBSTitleLabel_.get(),
                                 myUpgradeTitleLabel_.get()})
    title->setFrame(os::ui::Rect(k.tx, 5, 200, 30));
  // The line sits at the very bottom of the slot: from 116 to 117 on the tablet, from 116.5 to 117
  // on the phone.
  const os::ui::Rect line = k.pad ? os::ui::Rect(20, kSectionHeight - 1, W - 40, 1) : os::ui::Rect(10, kSectionHeight - 0.5, W - 20, 0.5);
  for (os::ui::View* section : {myAccountView_.get(), myOrderView_.get(), myGameView_.get()})
    if (os::ui::View* separator = section->viewWithTag(kSeparatorTag)) separator->setFrame(line);

  // The account.
  avatarImageView_->setFrame(os::ui::Rect(0, 0, 68, 68));
  // 34 is half of the avatar's 68, so its left edge falls exactly on the margin; vertically it
  // covers 35.5 to 103.5.
  avatarImageView_->setCenter(os::ui::Point{34 + k.m, 69.5});
  const os::ui::Rect avatar = avatarImageView_->frame();
  userNameLabel_->sizeToFit();
  userNameLabel_->setFrame(os::ui::Rect(avatar.maxX() + k.a, avatar.minY(), userNameLabel_->frame().size.width,
                                        userNameLabel_->frame().size.height));
  relocationUserTypeIcon();
  settingButton_->setFrame(os::ui::Rect(avatar.maxX() + k.a, 70, k.w, 28));
  logoutButton_->setFrame(os::ui::Rect(settingButton_->frame().maxX() + 10, 70, k.w, 28));
  // Must be recorded right after the frame is set and before placeLogoutButton, which may move the
  // button onto the settings button; recorded later, the wrong centre would be kept for a full
  // user.
  logoutButtonCenter_ = logoutButton_->center();

  // The newest order.
  orderIcon_->setFrame(avatar);
  const os::ui::Rect icon = orderIcon_->frame();
  if (k.pad) {
    orderNumberLabel_->setFrame(os::ui::Rect(icon.maxX() + 16, icon.minY(), 150, 20));
    orderPriceLabel_->setFrame(os::ui::Rect(orderNumberLabel_->frame().maxX() + 10, icon.minY() + 3, 100, 20));
    orderStatusLabel_->setFrame(os::ui::Rect(orderPriceLabel_->frame().maxX() + 10, icon.minY(), 150, 20));
    orderButton_->setFrame(os::ui::Rect(icon.maxX() + 16, 70, k.w, 28));
  } else if (k.landscape) {
    orderNumberLabel_->setFrame(os::ui::Rect(icon.maxX() + 7, icon.minY(), 115, 20));
    orderPriceLabel_->setFrame(os::ui::Rect(orderNumberLabel_->frame().maxX() + 5, icon.minY() + 3, 90, 20));
    orderStatusLabel_->setFrame(os::ui::Rect(orderPriceLabel_->frame().maxX() + 5, icon.minY(), 85, 20));
    orderButton_->setFrame(os::ui::Rect(icon.maxX() + 7, 70, k.w, 28));
  } else {
    // The narrow portrait page has no room for three labels in a row, so the status drops to the
    // second row and the button starts 10 points after it. The wider layouts keep number, price
    // and status in one row.
    orderNumberLabel_->setFrame(os::ui::Rect(icon.maxX() + 7, icon.minY(), 112, 20));
    orderPriceLabel_->setFrame(os::ui::Rect(orderNumberLabel_->frame().maxX() + 10, icon.minY() + 3, 100, 20));
    orderStatusLabel_->setFrame(os::ui::Rect(icon.maxX() + 7, 74, 85, 20));
    orderButton_->setFrame(os::ui::Rect(orderStatusLabel_->frame().maxX() + 10, 70, k.w, 28));
  }

  // The games and the forum.
  myGameScrollView_->setFrame(os::ui::Rect(k.m, 33, W - 40, 71));
  // Keeps each icon's x and renews its height, for icons that were placed before the scroll view
  // had its 71 points.
  for (const os::Ref<os::ui::View>& v : myGameScrollView_->subviews())
    v->setCenter(os::ui::Point{v->center().x, 71.0 / 2});
  integralLabel_->setFrame(os::ui::Rect(k.m, 40, 130, 20));
  couponLabel_->setFrame(os::ui::Rect(integralLabel_->frame().maxX() + k.couponOffset, 40, 130, 20));
  double x = k.m;
  for (os::ui::Button* b : {bbsDetailButton_.get(), bbsFavorButton_.get(), bbsTopicButton_.get()}) {
    b->setFrame(os::ui::Rect(x, 70, k.w, 28));
    x += k.w + k.g;
  }
  layoutUpgrade(k);
  placeLogoutButton();
}

// On the tablet the panels stand side by side: 25 to 215, the separator at 230, then 246 to 531.
// On the phone they are stacked: 50 to 152, then 162 to 264, a line at 274 and the hint at 280.
void KYPersonalSettingView::layoutUpgrade(const Metrics& k) {
  const double W = bounds().size.width;
  myUpgradeView_->setFrame(os::ui::Rect(0, kUpgradeTop, W, k.pad ? 195 : 300));
  double hintTop = 0;
  if (k.pad) {
    firstPanel_->setFrame(os::ui::Rect(25, 50, 190, 102));
    // Made at the first layout and then reused, so that repeated layouts move one separator and do
    // not add more. The phone's line below follows the same pattern.
    if (!panelSeparator_) {
      panelSeparator_ = os::ui::ImageView::make(KYResourceBundle::image("bbs_upgrade_separator_long_v.png"));
      myUpgradeView_->addSubview(panelSeparator_);
    }
    panelSeparator_->setFrame(os::ui::Rect(firstPanel_->frame().maxX() + 15, 50, 1, 98.5));
    secondPanel_->setFrame(os::ui::Rect(panelSeparator_->frame().maxX() + 15, 50, 285, 102));
    hintTop = firstPanel_->frame().maxY() + 10;
  } else {
    firstPanel_->setFrame(os::ui::Rect(10, 50, 190, 102));
    secondPanel_->setFrame(os::ui::Rect(10, firstPanel_->frame().maxY() + 10, 285, 102));
    if (!upgradeLine_) {
      upgradeLine_ = os::ui::ImageView::make(KYResourceBundle::image("bindphone_seperator_iphone_portrait.png"));
      myUpgradeView_->addSubview(upgradeLine_);
    }
    upgradeLine_->setFrame(os::ui::Rect(10, secondPanel_->frame().maxY() + 10, 280, 1));
    hintTop = upgradeLine_->frame().maxY() + 5;
  }
  // The hint starts at the first panel's left edge and keeps the same margin on the right: with a
  // width of 575 and a margin of 25 it is 525 wide.
  myUpgradeBottomLabel_->setFrame(os::ui::Rect(firstPanel_->frame().minX(), hintTop, W - 2 * firstPanel_->frame().minX(),
                                               k.pad ? 20 : 40));
}

// ---- the phone ----

void KYPersonalSettingViewIPhone::setGuestUser(bool guest) {
  // The base method sets the guest flag that placeLogoutButton reads, so it has to come first. The
  // tablet's version keeps the same order.
  KYPersonalSettingView::setGuestUser(guest);
  placeLogoutButton();
}

// Orientations 3 and 4 are the landscape ones. The metrics are given by position, ending with the
// tablet and landscape flags, so a field added or moved in Metrics means changing these lists and
// the tablet's.
void KYPersonalSettingViewIPhone::layoutWithInterfaceOrientation(int orientation) {
  KYPersonalSettingView::layoutWithInterfaceOrientation(orientation);
  const bool landscape = orientation == 3 || orientation == 4;
  if (landscape)
    layoutSections(Metrics{20, 15, 7, 100, 10, 20, false, true});
  else
    layoutSections(Metrics{10, 5, 7, 85, 13, 10, false, false});
}

// ---- the tablet ----

KYPersonalSettingViewIPad::KYPersonalSettingViewIPad(const os::ui::Rect& frame) : KYPersonalSettingView(frame) {
  layoutSections(Metrics{20, 20, 16, 100, 10, 20, true, false});
}

void KYPersonalSettingViewIPad::setGuestUser(bool guest) {
  KYPersonalSettingView::setGuestUser(guest);
  placeLogoutButton();
}
