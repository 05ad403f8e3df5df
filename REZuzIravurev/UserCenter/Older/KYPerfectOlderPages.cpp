/*
 * Carries the pages that turn a player's session into a full account. The start page leads a phone
 * number to the code page and an e-mail address straight to the nick-name and password page, where
 * the code page leads too; the outside-account page signs in through a web view instead. Both ways
 * end by pushing KYMYAccountViewController, with true where the session is still to be completed
 * and false where it already is. The typed-in pages send requests through mainDataManager(), and
 * the answers reach loadingSuccess marked with a type.
 */
#include "REZuzIravurev/UserCenter/Older/KYPerfectOlderPages.h"

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Screens/KYCodeFlow.h"
#include "REZuzIravurev/Screens/Login/KYThirdPartyLoginViewController.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/Login/KYLoginManager.h"
#include "REZuzIravurev/UserCenter/KYPerfectThirdPartyViewController.h"
#include "REZuzIravurev/UserCenter/Older/KYMYAccountViewController.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/Settings.h"
#include "os/ui/AlertView.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Screen.h"
#include "os/values/Utf16.h"

using os::Ref;
using os::ui::Rect;

namespace {

Ref<os::ui::Button> olderPerfectButton(const Rect& frame, const char* title, const char* up, const char* down) {
  Ref<os::ui::Button> button = os::ui::Button::make(os::ui::ButtonType::Custom, frame);
  if (title) button->setTitle(std::string(title), os::ui::kControlStateNormal);
  button->setBackgroundImage(KYResourceBundle::stretchableImage(up, 5), os::ui::kControlStateNormal);
  button->setBackgroundImage(KYResourceBundle::stretchableImage(down, 5), os::ui::kControlStateHighlighted);
  return button;
}

// `action` on the page when the button is tapped, while the page lives.
template <class Page>
void onTap(os::ui::Button* button, Page* page, void (Page::*action)(os::ui::Control*)) {
  // The page holds the button and the button holds the action, so a strong reference here would
  // keep them alive for ever. The one taken at the tap lasts until the action returns, so an
  // action that pops the page does not destroy it halfway.
  os::Weak<Page> self(page);
  button->addTarget(page, [self, action](os::ui::Control* sender, unsigned) {
    if (Ref<Page> alive = self.lock()) ((*alive).*action)(sender);
  }, os::ui::kControlEventTouchUpInside);
}

std::string olderReplyMessage(const Ref<os::Object>& result) {
  // A dictionary gives its msg entry; another kind of reply is turned into text as it stands.
  auto* reply = os::as<os::Dictionary>(result);
  return reply ? os::textOf(reply->object("msg")) : os::textOf(result);
}

// The "host:port" of an address ("" without one).
std::string authorityOf(const std::string& url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  const std::size_t start = scheme + 3;
  const std::size_t end = url.find_first_of("/?#", start);
  return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// An empty part fails, which is how validateEmail refuses two dots in a row or a dot at either end
// of a side. The loop's character is unsigned because std::isalnum is undefined for the negative
// values that a plain char can have above 127.
bool emailPartOk(const std::string& part) {
  if (part.empty()) return false;
  for (unsigned char c : part)
    if (!std::isalnum(c) && c != '_' && c != '-') return false;
  return true;
}

}  // namespace

// ---- the shared page ----

void KYPerfectOlderPage::loadView() {
  KYPerfectBasicViewController::loadView();
  os::ui::NavigationController* nav = navigationController();
  const bool portrait = nav && nav->view()->frame().size.width == KYDiscuzBasicViewController::kPortraitBoxWidth;
  const Rect frame = portrait ? Rect(0, 0, 302, 438) : Rect(0, 0, 460, 276);
  view()->setFrame(frame);
  // viewDidLoad asks isHorizontal() to decide about setFrame, so the direction has to be stored
  // while the view is loaded. Under another kind of navigation controller it stays as it was.
  if (auto* box = dynamic_cast<KYOlderBoxController*>(nav)) setIsHorizontal(box->isHorizontal());
  Ref<KYPerfectView> content = os::make<KYPerfectView>(Rect(0, 0, frame.size.width, frame.size.height));
  view()->addSubview(content);
  setPerfectView(content);
  content->setDelegate(this);
}

void KYPerfectOlderPage::viewDidLoad() {
  KYPerfectBasicViewController::viewDidLoad();
  // The order is fixed: addNewViews creates the page's own controls, and the setFrame overrides
  // move them without a null check, so setFrame comes last. The frames given at creation are the
  // portrait ones; setFrame replaces them in the landscape box.
  addAllViews();
  addNewViews();
  if (isHorizontal()) setFrame();
}

void KYPerfectOlderPage::message(const std::string& text, int type) {
  // Without a content view the message is dropped.
  if (KYPerfectView* content = olderView()) content->messageView()->showImageMessage(text, 3, type);
}

void KYPerfectOlderPage::dismissKeyboard(os::ui::TextField* field) {
  if (!field) return;
  field->resignFirstResponder();
  KYUtil::postKeyboardNeedHideNofificationWithFirstResponder(field);
}

// ---- the start page ----

void KYPerfectInfoViewController::addAllViews() {
  KYPerfectView* content = olderView();
  content->labelMain()->cnvSetUILabelText("使用邮箱/手机号作为正式账号", ReZuzIravurev::nickName());
}

void KYPerfectInfoViewController::addNewViews() {
  KYPerfectView* content = olderView();
  Rect line = content->line()->frame();
  line.origin.y = 322;
  content->line()->setFrame(line);

  buttonBack_ = olderPerfectButton(Rect(18, 343, 260, 44), "切换其他账号", "ky_exitUp.png", "ky_exitUp.png");
  onTap(buttonBack_.get(), this, &KYPerfectInfoViewController::quitTouchDown);
  content->addSubview(buttonBack_);

  labelThrid_ = os::ui::Label::make(Rect(16, 222, 250, 14));
  labelThrid_->setBackgroundColor(os::ui::Color::clear());
  labelThrid_->setFont(os::ui::Font::system(13));
  labelThrid_->setText("使用第三方账号");
  content->addSubview(labelThrid_);

  // The tag is the account type that jumpToThridPerfect hands to the next page: 1 for the QQ
  // button, 2 for the Sina button, 3 for the last. KYPerfectThirdViewController picks its title by
  // the same numbers, so the two must change together.
  auto outside = [&](double x, const char* image, int tag) {
    Ref<os::ui::Button> button = os::ui::Button::make(os::ui::ButtonType::Custom, Rect(x, 248, 44, 44));
    button->setImage(KYResourceBundle::image(image), os::ui::kControlStateNormal);
    button->setTag(tag);
    onTap(button.get(), this, &KYPerfectInfoViewController::jumpToThridPerfect);
    content->addSubview(button);
    return button;
  };
  buttonSina_ = outside(16, "sina-44.png", 2);
  buttonQQ_ = outside(80, "qq-44.png", 1);
  buttonPerfect_ = outside(148, "kr-44.png", 3);
}

void KYPerfectInfoViewController::setFrame() {
  KYPerfectView* content = olderView();
  content->settingTopView()->viewToRefit();
  // The field ends at 16 + 280 = 296 and the main button starts at 316 on the same y of 79, so in
  // landscape they stand side by side.
  content->textFieldMain()->setFrame(Rect(16, 79, 280, 44));
  Rect tips = content->labelMain()->frame();
  content->labelMain()->setFrame(Rect(16, 54, tips.size.width, 32));
  labelThrid_->setFrame(Rect(16, 138, 250, 14));
  for (os::ui::Button* button : {buttonSina_.get(), buttonQQ_.get(), buttonPerfect_.get()}) {
    Rect f = button->frame();
    f.origin.y = 163;
    button->setFrame(f);
  }
  buttonBack_->setFrame(Rect(142, 228, 175, 44));
  content->buttonMain()->setFrame(Rect(316, 79, 129, 44));
  Rect line = content->line()->frame();
  line.origin.y = 219;
  content->line()->setFrame(line);
}

void KYPerfectInfoViewController::sendInfo(os::ui::Control*) {
  os::ui::TextField* field = olderView()->textFieldMain();
  // The phone check comes first. A phone number needs a code, so the next page waits for the
  // answer in loadingSuccess; an e-mail address opens the password page at once. Text that is
  // neither brings up an alert and leaves the keyboard where it is.
  const std::string text = field->text();
  if (KYUtil::validateTel(text)) {
    field->resignFirstResponder();
    lastAccount_ = text;
    mainDataManager()->bangingNewMoblie(text);
  } else if (KYUtil::validateEmail(text)) {
    field->resignFirstResponder();
    push(KYPerfectAccountViewController::initWithInfo(text, true));
  } else {
    os::ui::AlertView::make("提示", "请输入正确的手机号或者邮箱号", nullptr, std::string("OK"), {})->show();
  }
}

void KYPerfectInfoViewController::loadingSuccess(bool success, const Ref<os::Object>& result,
                                                 const std::optional<std::string>& error, int type) {
  // Of the manager's answers only the one about sending a code moves this page on.
  if (type != KYMYSettingDataManager::kSendMobileCaptcha) return;
  if (!success) return message(error.value_or(""), 0);
  // A reply that comes once the player has gone on opens nothing.
  os::ui::NavigationController* nav = navigationController();
  if (!nav || nav->topViewController() != this) return;
  message(olderReplyMessage(result), 1);
  // The number comes from lastAccount_ and not from the field, whose text may have changed while
  // the request was out.
  push(KYPerfectMobileViewController::initWithNumber(lastAccount_.value_or("")));
}

void KYPerfectInfoViewController::jumpToThridPerfect(os::ui::Control* button) {
  // A call without a button passes type 0, which the next page titles like type 3.
  push(KYPerfectThirdViewController::initWithType(button ? button->tag() : 0));
}

void KYPerfectInfoViewController::quitTouchDown(os::ui::Control*) {
  // The keyboard goes while the page is still on screen; only then is the account manager entered
  // and the window asked to close.
  olderView()->textFieldMain()->resignFirstResponder();
  ReZuzIravurev::defaultPlatform().KyEnterAccountManage();
  os::NotificationCenter::defaultCenter().post(KYCloseSettingViewNotice);
}

bool KYPerfectInfoViewController::checkTel(const std::string& text) { return KYUtil::validateTel(text); }

bool KYPerfectInfoViewController::validateEmail(const std::string& text) {
  const std::size_t at = text.find('@');
  if (at == std::string::npos || text.find('.') == std::string::npos) return false;
  for (const std::string& side : {text.substr(0, at), text.substr(at + 1)}) {
    std::size_t start = 0;
    // The last piece has no dot after it, so the loop ends only after that piece has been checked
    // as well.
    while (true) {
      const std::size_t dot = side.find('.', start);
      if (!emailPartOk(side.substr(start, dot == std::string::npos ? std::string::npos : dot - start))) return false;
      if (dot == std::string::npos) break;
      start = dot + 1;
    }
  }
  return true;
}

// ---- the code page ----

void KYPerfectMobileViewController::addAllViews() {
  KYPerfectView* content = olderView();
  content->labelMain()->cnvSetUILabelText("验证码已经发往" + mobileNumber_ + "。", mobileNumber_);
}

void KYPerfectMobileViewController::addNewViews() {
  KYPerfectView* content = olderView();
  content->settingTopView()->addLeftButtonSetting(false);
  content->textFieldMain()->setPlaceholder("请输入收到的验证码");

  // The title starts empty because the countdown label lies over the whole button; endCountdown
  // puts a title in.
  buttonResend_ = olderPerfectButton(Rect(18, 269, 125, 44), "", "ky_exitUp.png", "ky_exitDown.png");
  onTap(buttonResend_.get(), this, &KYPerfectMobileViewController::rensend);
  content->addSubview(buttonResend_);
  countdownMain_ = os::make<KYCountdownLabel>(Rect(0, 0, 125, 44));
  countdownMain_->setCDDelegate(this);
  countdownMain_->setStringMain("后重发");
  buttonResend_->addSubview(countdownMain_);
  // The start page opens this one after a code has been sent, so the wait begins at once and the
  // button takes no taps until endCountdown.
  countdownMain_->startCountdown(60);
  buttonResend_->setUserInteractionEnabled(false);

  buttonChange_ = olderPerfectButton(Rect(158, 269, 125, 44), "更换手机", "ky_exitUp.png", "ky_exitDown.png");
  onTap(buttonChange_.get(), this, &KYPerfectMobileViewController::quitTouchDown);
  content->addSubview(buttonChange_);
}

void KYPerfectMobileViewController::setFrame() {
  KYPerfectView* content = olderView();
  content->settingTopView()->viewToRefit();
  // Button and countdown label get the same size, so the label still covers the button. In the
  // row, 18 + 204 = 222 leaves a gap of 18 before the other button, which ends at 444.
  buttonResend_->setFrame(Rect(18, 218, 204, 44));
  countdownMain_->setFrame(Rect(0, 0, 204, 44));
  buttonChange_->setFrame(Rect(240, 218, 204, 44));
  content->buttonMain()->setFrame(Rect(316, 104, 129, 44));
  Rect line = content->line()->frame();
  line.origin.y = 176;
  content->line()->setFrame(line);
}

void KYPerfectMobileViewController::endCountdown() {
  if (!buttonResend_) return;
  buttonResend_->setUserInteractionEnabled(true);
  buttonResend_->setTitle(std::string("重新发送"), os::ui::kControlStateNormal);
  os::ui::Button* main = olderView()->buttonMain();
  // The resend button takes over the main button's images to show that it can be tapped now;
  // loadingSuccess gives it back those of buttonChange_ when a new wait starts.
  buttonResend_->setBackgroundImage(main->backgroundImageForState(os::ui::kControlStateNormal), os::ui::kControlStateNormal);
  buttonResend_->setBackgroundImage(main->backgroundImageForState(os::ui::kControlStateHighlighted), os::ui::kControlStateHighlighted);
}

void KYPerfectMobileViewController::rensend(os::ui::Control*) {
  // Taps are off before the request goes out, so a quick second tap cannot ask for another code.
  buttonResend_->setUserInteractionEnabled(false);
  mainDataManager()->bangingNewMoblie(mobileNumber_);
}

void KYPerfectMobileViewController::sendInfo(os::ui::Control*) {
  os::ui::TextField* field = olderView()->textFieldMain();
  const std::string code = field->text();
  // An empty code sends nothing and leaves the keyboard up.
  if (code.empty()) return;
  field->resignFirstResponder();
  // sendMobileCode is given the code but not the number, so the number is put on the manager
  // first.
  mainDataManager()->setStringInfo(mobileNumber_);
  mainDataManager()->sendMobileCode(code, false, std::nullopt);
}

void KYPerfectMobileViewController::quitTouchDown(os::ui::Control*) {
  if (os::ui::NavigationController* nav = navigationController()) nav->popViewController(true);
}

void KYPerfectMobileViewController::loadingSuccess(bool success, const Ref<os::Object>&,
                                                   const std::optional<std::string>& error, int type) {
  if (type == KYMYSettingDataManager::kSendMobileCaptcha) {
    if (!success) return message(error.value_or(""), 0);
    message("重新获取验证码成功", 1);
    // The button has taken no taps since rensend, and a good answer keeps it so for another 60
    // seconds, until endCountdown. The title is emptied so that it does not show behind the
    // countdown.
    countdownMain_->startCountdown(60);
    buttonResend_->setTitle(std::string(""), os::ui::kControlStateNormal);
    buttonResend_->setBackgroundImage(buttonChange_->backgroundImageForState(os::ui::kControlStateNormal), os::ui::kControlStateNormal);
    buttonResend_->setBackgroundImage(buttonChange_->backgroundImageForState(os::ui::kControlStateHighlighted),
                                      os::ui::kControlStateHighlighted);
  } else if (type == KYMYSettingDataManager::kCheckMobileCaptcha) {
    if (!success) return message(error.value_or(""), 0);
    // Stopped before the next page covers this one, so the countdown does not run out behind it.
    countdownMain_->stopCountdown();
    push(KYPerfectAccountViewController::initWithInfo(mobileNumber_, false));
  }
}

// ---- the nick-name and password page ----

void KYPerfectAccountViewController::addAllViews() {
  // theEmail_ picks the wording here; sendInfo registers mainInfo_ in the same way whether it is
  // an e-mail address or a phone number.
  const std::string tips = theEmail_ ? "你填写的邮箱是" + mainInfo_ + "。其将与账号绑定，请检查确认后设置昵称和密码。"
                                     : "你填写的手机号是" + mainInfo_ + "。请设置你的昵称和登录密码。";
  olderView()->labelMain()->cnvSetUILabelText(tips, mainInfo_);
}

void KYPerfectAccountViewController::addNewViews() {
  KYPerfectView* content = olderView();
  const double w = content->bounds().size.width;
  // The content view's main field serves as the nick-name field: it loses its border, leaves the
  // content view and is put into the table's first row by cellForRow. Its frame is therefore
  // relative to a row, with y at 0.
  os::ui::TextField* nick = content->textFieldMain();
  nick->setBorderStyle(os::ui::TextBorderStyle::None);
  nick->setPlaceholder("昵称");
  nick->setFrame(Rect(24, 0, w - 40, 44));
  // The superview may hold the last reference to the field, so this one keeps it alive while it is
  // taken out.
  Ref<os::ui::TextField> keepNick(nick);
  nick->removeFromSuperview();
  content->buttonMain()->setTitle(std::string("进入游戏平台"), os::ui::kControlStateNormal);
  content->buttonMain()->setFrame(Rect(18, 297, 260, 44));
  content->line()->setHidden(true);

  textFieldPassword_ = os::ui::TextField::make(Rect(24, 0, w - 40, 44));
  textFieldPassword_->setBorderStyle(os::ui::TextBorderStyle::None);
  textFieldPassword_->setFont(os::ui::Font::system(16));
  textFieldPassword_->setPlaceholder("密码");
  textFieldPassword_->setClearButtonMode(static_cast<int>(os::ui::TextFieldViewMode::WhileEditing));
  textFieldPassword_->setAutocapitalizationType(0);
  textFieldPassword_->setReturnKeyType(KYPerfectView::kReturnKeyGo);
  // A password is never shown as typed.
  textFieldPassword_->setSecureTextEntry(true);
  textFieldPassword_->setTag(2);
  textFieldPassword_->setDelegate(this);

  tableViewMain_ = os::ui::TableView::make(Rect(0, 100, w, 120), os::ui::TableViewStyle::Grouped);
  tableViewMain_->setBackgroundColor(os::ui::Color::clear());
  tableViewMain_->setScrollEnabled(false);
  tableViewMain_->setDelegate(this);
  tableViewMain_->setDataSource(this);
  // Placed behind the button, so the table, which is as wide as the page, cannot cover it.
  content->insertSubviewBelow(tableViewMain_, content->buttonMain());

  theLabel_ = os::ui::Label::make(Rect(20, 106, 250, 16));
  theLabel_->setFont(os::ui::Font::system(15));
  theLabel_->setTextColor(os::ui::Color::rgba(220 / 255.0, 4 / 255.0, 3 / 255.0));
  theLabel_->setBackgroundColor(os::ui::Color::clear());
  theLabel_->setText("请你输入正确的密码");
  theLabel_->setHidden(true);
  content->addSubview(theLabel_);

  content->settingTopView()->addLeftButtonSetting(false);
}

Ref<os::ui::TableViewCell> KYPerfectAccountViewController::cellForRow(os::ui::TableView* table, os::ui::IndexPath path) {
  static const std::string kIdentifier = "appElementTableViewCell";
  Ref<os::ui::TableViewCell> cell = table->dequeueReusableCell(kIdentifier);
  if (!cell) cell = os::ui::TableViewCell::make(os::ui::TableViewCellStyle::Default, kIdentifier);
  cell->setSelectionStyle(0);
  // Row 0 shows the nick name, any other row the password. The fields are created outside the
  // cells and moved into the one that shows them, so typed text does not depend on which cell is
  // reused.
  os::ui::TextField* field = path.row == 0 ? olderView()->textFieldMain() : textFieldPassword_.get();
  // On the cell itself: its content view leaves touches to the table.
  if (field->superview() != cell.get()) cell->addSubview(Ref<os::ui::View>(field));
  return cell;
}

void KYPerfectAccountViewController::setFrame() {
  KYPerfectView* content = olderView();
  content->settingTopView()->viewToRefit();
  // Everything moves up because the landscape box is 276 high, not 438: the table ends at 80 + 120
  // = 200 and the button takes 219 to 263.
  theLabel_->setFrame(Rect(20, 94, 250, 16));
  content->labelMain()->setFrame(Rect(20, 53, content->bounds().size.width - 30, 32));
  tableViewMain_->setFrame(Rect(0, 80, content->bounds().size.width, 120));
  content->buttonMain()->setFrame(Rect(142, 219, 174, 44));
  Rect line = content->line()->frame();
  line.origin.y = 176;
  content->line()->setFrame(line);
}

void KYPerfectAccountViewController::sendInfo(os::ui::Control*) {
  os::ui::TextField* nickField = olderView()->textFieldMain();
  const std::string nick = nickField->text();
  const std::string password = textFieldPassword_->text();
  // The nick name's length is what KYUtil::convertToInt returns; the password's is counted in
  // UTF-16 units, so a character outside the basic plane counts as two. The limits are inclusive:
  // a password of 6 or 16 units passes, one of 5 or 17 is refused. The first check that fails
  // shows its message and ends the method before anything is sent.
  const int length = KYUtil::convertToInt(nick);
  if (length < 4 || length > 16) return message("账号由4到16位字符组成", 2);
  const std::size_t units = os::utf16Length(password);
  if (units < 6 || units > 16) return message("密码由6到16位字母及数字组成", 2);
  mainDataManager()->registerWithMain(mainInfo_, nick, password);
  dismissKeyboard(nickField);
  dismissKeyboard(textFieldPassword_.get());
}

void KYPerfectAccountViewController::buttonForKeyboard(os::ui::Control*) { dismissKeyboard(textFieldPassword_.get()); }

void KYPerfectAccountViewController::viewWillDisappear(bool animated) {
  // Closed before the page goes, so that the keyboard does not stay up over the next one.
  dismissKeyboard(textFieldPassword_.get());
  KYPerfectOlderPage::viewWillDisappear(animated);
}

void KYPerfectAccountViewController::leftTouchDown(os::ui::Control*) {
  if (os::ui::NavigationController* nav = navigationController()) nav->popViewController(true);
}

void KYPerfectAccountViewController::loadingSuccess(bool success, const Ref<os::Object>&,
                                                    const std::optional<std::string>& error, int type) {
  if (type != KYMYSettingDataManager::kCompleteAccount) return;
  if (!success) return message(error.value_or(""), 0);
  // With true the account page completes the session itself once the account has loaded; this
  // method has not changed the session.
  push(KYMYAccountViewController::initWithType(true));
}

// ---- the outside account's page ----

KYPerfectThirdViewController::KYPerfectThirdViewController(int type)
    // The sign-in pages' cookies live in this page's own jar, which takes every cookie; the
    // process's shared jar keeps its policy.
    : stringName_(type == 1 ? "QQ" : type == 2 ? "新浪微博" : "凯罗诺"),
      typeMain_(type),
      jar_(std::make_unique<os::net::CookieJar>(os::net::CookieJar::Policy::Always)) {}

KYPerfectThirdViewController::~KYPerfectThirdViewController() {
  // The web view may outlive the page if something else still holds it, while jar_ is destroyed
  // with the page. Both pointers are therefore cleared here, since members are destroyed only
  // after this body has run.
  if (webViewMain_) {
    webViewMain_->setDelegate(nullptr);
    webViewMain_->setCookieJar(nullptr);
  }
}

void KYPerfectThirdViewController::viewDidLoad() {
  KYDiscuzBasicViewController::viewDidLoad();
  addWebview();
  topViewMain()->setTitle(stringName_ + "账号完善");
  topViewMain()->addLeftButtonSetting(false);
}

void KYPerfectThirdViewController::addWebview() {
  const Rect b = view()->bounds();
  // Starts at 46 to leave room for the title bar and ends 2 above the bottom edge, as 46 + (height
  // - 48) = height - 2.
  webViewMain_ = os::ui::WebView::make(Rect(0, 46, b.size.width, b.size.height - 48));
  webViewMain_->setBackgroundColor(os::ui::Color::clear());
  webViewMain_->setOpaque(false);
  webViewMain_->setDelegate(this);
  webViewMain_->setCookieJar(jar_.get());
  view()->addSubview(webViewMain_);
  // Without a network nothing is asked for, so no loading message is left standing.
  if (KYCodeFlow::offline()) return;
  // Says that the loading message is up. It is set before loadRequest, so a load that ends at once
  // still takes the message down.
  lock_ = true;
  messageViewMain()->showZNTActivityWithMessage("加载中");
  webViewMain_->loadRequest(os::net::Request(KYPerfectThirdPartyViewController::startAddressFor(typeMain_)));
}

void KYPerfectThirdViewController::webViewDidFinishLoad(os::ui::WebView* web) {
  // Later pages find lock_ false and leave the message area alone, so a failure message shown by
  // webViewShouldStartLoad is not cut short by the next page.
  if (lock_) {
    messageViewMain()->stopActivity();
    lock_ = false;
  }
  const double w = web->bounds().size.width;
  const std::string url = web->currentURL();
  const std::string weibo = authorityOf(os::Settings::instance().getString("platform.weiboOAuth"));
  const std::string qq = authorityOf(os::Settings::instance().getString("platform.qqOAuth"));
  const std::string maker = KYLoginManager::accountServer() + "moauth";
  const char* element = nullptr;
  // authorityOf can give an empty text, and an empty text is found in every url, so emptiness is
  // checked before the search. The account server's pages are matched from the very start of the
  // url, the other two by host and port.
  if (!weibo.empty() && url.find(weibo) != std::string::npos)
    element = "html";
  else if ((!qq.empty() && url.find(qq) != std::string::npos) || url.rfind(maker, 0) == 0)
    element = "body";
  // Fits the page to the web view. A width of 302 is written as 302.000000px, since std::to_string
  // gives a double six decimals, and CSS accepts that. Pages from other addresses keep their own
  // width.
  if (element)
    web->evaluateScript(std::string("document.getElementsByTagName(\"") + element + "\")[0].style.width = \"" +
                        std::to_string(w) + "px\";");
  os::ui::ScrollView* scroll = scrollViewOfWebView(web);
  if (!scroll) return;
  if (KYUIKitHelper::deviceIsIPad()) {
    // A web view smaller than the screen makes the last two insets negative: 302 wide on a screen
    // of 768 gives -466.
    const os::ui::Rect screen = os::ui::Screen::main().bounds;
    scroll->setContentSize(web->bounds().size);
    scroll->setContentInset(os::ui::EdgeInsets{0, 0, web->bounds().size.height - screen.size.height,
                                               web->bounds().size.width - screen.size.width});
  } else {
    // Content as wide as the view leaves nothing to scroll sideways; the height stays the page's
    // own.
    scroll->setContentSize(os::ui::Size{w, scroll->contentSize().height});
  }
}

void KYPerfectThirdViewController::webViewDidFailLoad(os::ui::WebView*, const Ref<os::Error>&) {
  // A page that cannot load leaves no loading message standing.
  if (!lock_) return;
  // The same two steps as in webViewDidFinishLoad: whichever callback comes first ends the
  // message, and later ones find lock_ false.
  messageViewMain()->stopActivity();
  lock_ = false;
}

bool KYPerfectThirdViewController::webViewShouldStartLoad(os::ui::WebView* web, const os::net::Request& request,
                                                          os::ui::WebNavigationType) {
  // Only the account server's own landing page (scheme, host, port and path) carries a result.
  if (!KYThirdPartyLoginViewController::isLandingAddress(request.url)) return true;
  // From here on both outcomes return false: the landing address is read for its result and its
  // page is not loaded.
  const KYPerfectThirdPartyViewController::Landing landing = KYPerfectThirdPartyViewController::readLanding(request.url, typeMain_);
  if (!landing.success) {
    // After a failed sign-in the current page is loaded again, with the reason shown, so the
    // player can make another try.
    if (web) web->reload();
    messageViewMain()->showImageMessage(landing.message, 3, 0);
    return false;
  }
  // Taken over before updateInfo, which completes the session with typeMain_. The account page is
  // then opened with false, because its own updateInfo would set the login type back to 0.
  typeMain_ = landing.type;
  updateInfo(landing.nickname);
  if (os::ui::NavigationController* nav = navigationController())
    nav->pushViewController(KYMYAccountViewController::initWithType(false), true);
  return false;
}

void KYPerfectThirdViewController::updateInfo(const std::string& nickname) {
  KYPerfectBasicViewController::completeSession(typeMain_, std::nullopt, nickname);
}

void KYPerfectThirdViewController::viewWillDisappear(bool animated) {
  KYDiscuzBasicViewController::viewWillDisappear(animated);
}
