/*
 * Shows the overlay for the settings window, the payment page or a short welcome banner, chosen by
 * the login state. Each entry point lays the parts out in upright coordinates, then changeFrame
 * centres the overlay and turns it to the status bar. A prompt can replace itself with the account
 * upgrade page through jumpToPerfectView. Timers and button handlers hold the overlay weakly, and
 * closeNotice_ decides whether the banner's timers may still act. The closing paths end in
 * closeSendinfo, which announces the close only when it is handed a dictionary.
 */
#include "REZuzIravurev/UserCenter/Older/KYSettingMainView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Screens/KYPayBasicViewController.h"
#include "REZuzIravurev/UI/KYMessageView.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UserCenter/Older/KYMYAccountViewController.h"
#include "REZuzIravurev/UserCenter/Older/KYPerfectOlderPages.h"
#include "os/foundation/Notification.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/Application.h"
#include "os/ui/Canvas.h"
#include "os/ui/Screen.h"

using os::Ref;
using os::ui::Rect;

namespace {

constexpr const char kPayPrompt[] = "为保障账号安全，请完善账号后再购买。";
constexpr const char kTemporaryPrompt[] = "当前为临时账号，完善账号以保障安全，并解锁多设备登录功能。";
constexpr const char kWelcomeBack[] = " ,欢迎回来。";
// A longer name is clamped to this width, so the greeting after it starts at most 150 points
// further right.
constexpr double kBannerNameMaxWidth = 150;

bool portraitOrientation(int o) { return o == os::ui::kOrientationPortrait || o == os::ui::kOrientationPortraitUpsideDown; }

Ref<os::ui::View> dimmedView(const Rect& frame) {
  Ref<os::ui::View> dim = os::ui::View::make(frame);
  dim->setBackgroundColor(os::ui::Color::white(0, 0.5));
  return dim;
}

Ref<os::ui::Button> reminderButton(const Rect& frame, const char* title, const char* up, const char* down) {
  Ref<os::ui::Button> button = os::ui::Button::make(os::ui::ButtonType::Custom, frame);
  button->setTitle(std::string(title), os::ui::kControlStateNormal);
  button->setBackgroundImage(KYResourceBundle::image(up), os::ui::kControlStateNormal);
  button->setBackgroundImage(KYResourceBundle::image(down), os::ui::kControlStateHighlighted);
  return button;
}

Ref<os::ui::Label> bannerLabel(const Rect& frame, const std::string& text, const os::ui::Color& colour) {
  Ref<os::ui::Label> label = os::ui::Label::make(frame);
  label->setFont(os::ui::Font::system(12));
  label->setBackgroundColor(os::ui::Color::clear());
  label->setTextColor(colour);
  label->setText(text);
  return label;
}

}  // namespace

// getFrame also fills mainViewFrame_, which the later layout relies on. Until changeFrame has run,
// kNotPlaced makes turnStatusBar ignore orientation notices.
KYSettingMainView::KYSettingMainView() {
  setFrame(getFrame());
  satbar_ = kNotPlaced;
  os::NotificationCenter& centre = os::NotificationCenter::defaultCenter();
  closeObserver_ = centre.observe(KYCloseSettingViewNotice, nullptr, [this](const os::Notification&) { closeMessage(); });
  turnObserver_ = centre.observe(os::ui::kWillChangeStatusBarOrientationNotification, nullptr,
                                 [this](const os::Notification& notice) { turnStatusBar(notice); });
}

// Both observers capture a bare this, so they are dropped before anything else is torn down.
KYSettingMainView::~KYSettingMainView() {
  closeObserver_.reset();
  turnObserver_.reset();
  theSettingView_.reset();
}

// The timer doesn't keep the overlay alive and can't be cancelled; a task that may have become
// stale has to check the state itself, as closeNotice and cleanMessageView do.
void KYSettingMainView::later(double seconds, void (KYSettingMainView::*task)()) {
  os::Weak<os::Object> self(this);
  os::RunLoop::main().after(seconds, [self, task] {
    Ref<os::Object> alive = self.lock();
    if (auto* overlay = static_cast<KYSettingMainView*>(alive.get())) (overlay->*task)();
  });
}

// Closes through the run loop, so the entry point can first return the overlay to its caller. The
// object is held until then and decides whether closeSendinfo posts its notification.
void KYSettingMainView::closeSoon(const Ref<os::Object>& object) {
  os::Weak<os::Object> self(this);
  os::RunLoop::main().after(kNobodyCloseSeconds, [self, object] {
    Ref<os::Object> alive = self.lock();
    if (auto* overlay = static_cast<KYSettingMainView*>(alive.get())) overlay->closeSendinfo(object);
  });
}

// ---- the entry points ----

Ref<KYSettingMainView> KYSettingMainView::initWithPayInfo(const Ref<KyBuyInfo>& payInfo) {
  // A full account gets the payment page and a temporary one the prompt; any other state gets an
  // overlay that closes itself shortly. No banner is made here, so the prompt's close button
  // closes the whole overlay.
  Ref<KYSettingMainView> overlay = os::make<KYSettingMainView>();
  overlay->closeNotice_ = false;
  const int state = ReZuzIravurev::getCurrentLoginState();
  if (state == ReZuzIravurev::kFullAccount) {
    overlay->addPayInfo(payInfo);
  } else if (state == ReZuzIravurev::kTemporaryAccount) {
    overlay->addPromptView(kPayPrompt);
  } else {
    overlay->closeSoon(nullptr);
  }
  overlay->changeFrame();
  overlay->addMessageShowView();
  return overlay;
}

Ref<KYSettingMainView> KYSettingMainView::initWithMainView() {
  Ref<KYSettingMainView> overlay = os::make<KYSettingMainView>();
  overlay->closeNotice_ = false;
  const int state = ReZuzIravurev::getCurrentLoginState();
  if (ReZuzIravurev::isLogined() && state == ReZuzIravurev::kFullAccount) {
    overlay->addSetMainViewSetting(true);
  } else if (ReZuzIravurev::isLogined() && state == ReZuzIravurev::kTemporaryAccount) {
    overlay->addSetMainViewSetting(false);
  } else {
    // Being a dictionary, this makes closeSendinfo post the leave notification, unlike the null
    // passed by the other two entry points.
    overlay->closeSoon(os::Dictionary::make({{"result", os::String::make("0")}, {"error", os::String::make("-11")}}));
  }
  // Turning comes after the box is laid out and before addMessageShowView, which reads the turned
  // frame.
  overlay->changeFrame();
  overlay->addCloseButton();
  overlay->addMessageShowView();
  return overlay;
}

Ref<KYSettingMainView> KYSettingMainView::initWithMessageShow(bool reminder) {
  Ref<KYSettingMainView> overlay = os::make<KYSettingMainView>();
  overlay->setAutoresizesSubviews(true);
  // While only the banner shows, touches pass through to what lies beneath; addPromptView turns
  // interaction back on.
  overlay->setUserInteractionEnabled(false);
  // Arms the timers below; jumpToPerfectView clears the flag, so they can't close the upgrade page
  // that replaced the prompt.
  overlay->closeNotice_ = true;
  if (ReZuzIravurev::isLogined()) {
    if (reminder && ReZuzIravurev::getCurrentLoginState() == ReZuzIravurev::kTemporaryAccount) {
      // The banner has to exist before the prompt, because addPromptView shrinks the overlay and
      // moves the banner to match. The banner then goes after 3 s and the overlay after 10 s;
      // without a prompt both go after 3 s.
      overlay->addMessageView(false);
      overlay->addPromptView(kTemporaryPrompt);
      overlay->later(10, &KYSettingMainView::closeNotice);
    } else {
      overlay->later(3, &KYSettingMainView::closeNotice);
      overlay->addMessageView(false);
    }
    overlay->later(3, &KYSettingMainView::cleanMessageView);
  } else {
    overlay->closeSoon(nullptr);
  }
  overlay->changeFrame();
  return overlay;
}

// ---- orientation ----

Rect KYSettingMainView::getFrame() {
  // The application frame is taken as portrait-based, so its sides are swapped in landscape: 300 x
  // 480 becomes 480 x 300. The origin is dropped, as changeFrame places the overlay by its centre.
  const Rect app = os::ui::Screen::applicationFrame();
  if (portraitOrientation(os::ui::Application::shared().statusBarOrientation()))
    mainViewFrame_ = Rect(0, 0, app.size.width, app.size.height);
  else
    mainViewFrame_ = Rect(0, 0, app.size.height, app.size.width);
  return mainViewFrame_;
}

void KYSettingMainView::setTurn(double radians) { setTransform(os::ui::Transform::rotation(radians)); }

void KYSettingMainView::changeFrame() {
  // Records whether the layout is portrait or landscape, which limits the turns turnStatusBar
  // accepts later. Upright portrait leaves the transform alone, so a reused overlay must be reset
  // to identity beforehand, as jumpToPerfectView does.
  satbar_ = kPortrait;
  const Rect app = os::ui::Screen::applicationFrame();
  setCenter(os::ui::Point{app.size.width / 2, app.size.height / 2});
  switch (os::ui::Application::shared().statusBarOrientation()) {
    case os::ui::kOrientationPortraitUpsideDown:
      setTurn(std::numbers::pi);
      break;
    case os::ui::kOrientationLandscapeLeft:
      satbar_ = kLandscape;
      setTurn(std::numbers::pi * 3 / 2);
      break;
    case os::ui::kOrientationLandscapeRight:
      satbar_ = kLandscape;
      setTurn(std::numbers::pi / 2);
      break;
    default:
      break;
  }
}

void KYSettingMainView::turnStatusBar(const os::Notification& notice) {
  // The notice comes before the status bar changes, so the new orientation is read from its user
  // info, not from the application. A missing or non-integer value is ignored.
  const auto& info = notice.userInfo;
  if (!info.is_object() || !info.contains(os::ui::kStatusBarOrientationUserInfoKey)) return;
  const auto& value = info[os::ui::kStatusBarOrientationUserInfoKey];
  if (!value.is_number_integer()) return;
  const int orientation = value.get<int>();
  // Only half turns within the recorded layout are followed, since the size stays the same there.
  // A change between portrait and landscape leaves the overlay as it is.
  if (satbar_ == kPortrait) {
    if (orientation == os::ui::kOrientationPortrait)
      setTransform(os::ui::Transform::identity());
    else if (orientation == os::ui::kOrientationPortraitUpsideDown)
      setTurn(std::numbers::pi);
  } else if (satbar_ == kLandscape) {
    if (orientation == os::ui::kOrientationLandscapeRight)
      setTurn(std::numbers::pi / 2);
    else if (orientation == os::ui::kOrientationLandscapeLeft)
      setTurn(std::numbers::pi * 3 / 2);
  }
}

// ---- the overlay's parts ----

void KYSettingMainView::addPayInfo(const Ref<KyBuyInfo>& payInfo) {
  addSubview(dimmedView(bounds()));
  Ref<KYPayBasicViewController> page = os::make<KYPayBasicViewController>(payInfo);
  // Embedded, not presented: the page's close is the window's, as its close button's is.
  os::Weak<os::Object> self(this);
  // The overlay holds the box, which holds this page; a strong capture would close that circle and
  // keep all of them alive.
  page->setEmbeddedClose([self] {
    Ref<os::Object> alive = self.lock();
    if (auto* overlay = static_cast<KYSettingMainView*>(alive.get())) overlay->closeSendinfo(nullptr);
  });
  Ref<KYSettingMainViewController> box = KYSettingMainViewController::initWithRootViewController(page);
  addSubview(Ref<os::ui::View>(box->view()));
  // Must be set before addCloseButton, which places the button by this box's frame.
  theSettingView_ = box;
  addCloseButton();
}

void KYSettingMainView::addSetMainViewSetting(bool full) {
  setTag(KYSettingWindowTag);
  setUserInteractionEnabled(true);
  // A preceding prompt may have shrunk the overlay to 289 x 159; the full size has to be back
  // before the dimmed view copies the bounds.
  setFrame(mainViewFrame_);
  addSubview(dimmedView(bounds()));
  Ref<os::ui::ViewController> root;
  if (full) {
    root = KYMYAccountViewController::initWithType(false);
  } else {
    root = os::make<KYPerfectInfoViewController>();
  }
  Ref<KYSettingMainViewController> box = KYSettingMainViewController::initWithRootViewController(root);
  box->addDiscuzViews();
  addSubview(Ref<os::ui::View>(box->view()));
  // A temporary account sees only the upgrade pages, so the switch bar, if there is one, is
  // hidden.
  if (!full && box->swithchBarMain()) box->swithchBarMain()->setHidden(true);
  theSettingView_ = box;
}

void KYSettingMainView::addCloseButton() {
  // The button hangs over the box's top right corner. For a box whose right edge is 311 and top 30
  // it sits at (273, 2), and the picture, offset by 18, covers 291 to 305 across and 20 to 34
  // down.
  const Rect box = theSettingView_ ? theSettingView_->view()->frame() : Rect();
  Ref<os::ui::Button> close = os::ui::Button::make(os::ui::ButtonType::Custom, Rect(box.maxX() - 38, box.minY() - 28, 30, 30));
  close->setImage(KYResourceBundle::image("KyCloseButton.png"), os::ui::kControlStateNormal);
  // The picture is 14 x 14 at (18, 18) of the button.
  close->setImageEdgeInsets(os::ui::EdgeInsets{18, 18, 30 - 18 - 14, 30 - 18 - 14});
  close->setTag(kCloseButtonTag);
  os::Weak<os::Object> self(this);
  close->addTarget(this, [self](os::ui::Control* sender, unsigned) {
    Ref<os::Object> alive = self.lock();
    if (auto* overlay = static_cast<KYSettingMainView*>(alive.get())) overlay->closeSendinfo(Ref<os::Object>(sender));
  }, os::ui::kControlEventTouchUpInside);
  addSubview(close);
}

void KYSettingMainView::addMessageShowView() {
  os::ui::Size size = frame().size;
  // A quarter turn swaps the sides of frame(), while subviews are placed in unturned coordinates,
  // so a landscape box needs them swapped back.
  if (theSettingView_ && theSettingView_->isHorizontal()) std::swap(size.width, size.height);
  // Centred as if 120 high, the 87-high view sits 16.5 points above the middle.
  Ref<KYMessageView> message = os::make<KYMessageView>(Rect((size.width - 162) / 2, (size.height - 120) / 2, 162, 87));
  message->setTag(kMessageViewTag);
  addSubview(message);
}

void KYSettingMainView::addPromptView(const std::string& text) {
  // The overlay itself shrinks to the prompt, so touches around it reach what lies beneath. In 320
  // x 460 the box starts at (15.5, 150.5), and a banner is then moved to (-12.5, -144.5) inside
  // it. The centre is unchanged, so changeFrame can still place the overlay by it.
  const Rect box((mainViewFrame_.size.width - 289) / 2, (mainViewFrame_.size.height - 159) / 2, 289, 159);
  setFrame(box);
  // The banner stays where it was on the screen.
  if (messageView_) messageView_->setFrame(Rect(3 - box.origin.x, 6 - box.origin.y, mainViewFrame_.size.width - 6, 54));
  setUserInteractionEnabled(true);

  reminderView_ = os::ui::ImageView::make(bounds(), KYResourceBundle::stretchableImage("promptViewBG.png", 5));
  reminderView_->setUserInteractionEnabled(true);
  Ref<os::ui::Label> label = os::ui::Label::make(Rect(27, 24, 240, 40));
  label->setBackgroundColor(os::ui::Color::clear());
  label->setTextColor(os::ui::Color::white(1));
  label->setFont(os::ui::Font::system(16));
  label->setNumberOfLines(2);
  label->setText(text);
  reminderView_->addSubview(label);

  // The buttons are the overlay's own descendants, so their handlers hold it weakly to avoid a
  // cycle.
  os::Weak<os::Object> self(this);
  Ref<os::ui::Button> perfect = reminderButton(Rect(151, 92, 123, 44), "完善账号", "ky_myOrderUp.png", "ky_myOrderDown.png");
  perfect->addTarget(this, [self](os::ui::Control* sender, unsigned) {
    Ref<os::Object> alive = self.lock();
    if (auto* overlay = static_cast<KYSettingMainView*>(alive.get())) overlay->jumpToPerfectView(sender);
  }, os::ui::kControlEventTouchUpInside);
  reminderView_->addSubview(perfect);
  Ref<os::ui::Button> close = reminderButton(Rect(12, 92, 123, 44), "关闭", "ky_exitUp.png", "ky_exitDown.png");
  close->addTarget(this, [self](os::ui::Control* sender, unsigned) {
    Ref<os::Object> alive = self.lock();
    if (auto* overlay = static_cast<KYSettingMainView*>(alive.get())) overlay->closeReminderView(sender);
  }, os::ui::kControlEventTouchUpInside);
  reminderView_->addSubview(close);
  addSubview(reminderView_);
}

void KYSettingMainView::addMessageView(bool) {
  const double width = bounds().size.width;
  // Up to 320 wide the banner is 300; beyond that it takes three quarters rounded down, so 480
  // gives 360.
  const double bannerWidth = width <= 320 ? 300 : std::floor(width * 3 / 4);
  messageView_ = os::ui::ImageView::make(Rect((width - bannerWidth) / 2, 6, bannerWidth, 54),
                                         KYResourceBundle::stretchableImage("messsageViewBG.png", 150));
  std::optional<std::string> name = ReZuzIravurev::nickName();
  // An empty nick name counts as missing and the user name stands in; with neither, a blank 15
  // points wide is kept.
  if (!name || name->empty()) name = ReZuzIravurev::userName();
  const os::ui::Font font = os::ui::Font::system(12);
  const double nameWidth = name ? std::min(os::ui::measureText(*name, font).width, kBannerNameMaxWidth) : 15;
  // Name and greeting are centred together but never start left of 115. With a 40-wide name, a 360
  // banner gives 122.5, while a 300 banner gives 92.5 and so uses 115.
  const double x = std::max(115.0, (bannerWidth - 75 - nameWidth) / 2);
  messageView_->addSubview(bannerLabel(Rect(x, 20, nameWidth, 13), name.value_or(""),
                                       os::ui::Color::rgba(244 / 255.0, 187 / 255.0, 25 / 255.0)));
  messageView_->addSubview(bannerLabel(Rect(x + nameWidth, 20, 72, 13), kWelcomeBack, os::ui::Color::white(1)));
  addSubview(messageView_);
}

// ---- actions and closing ----

void KYSettingMainView::jumpToPerfectView(os::ui::Control* sender) {
  // The tapped button sits in the prompt removed below, so it is kept alive until this handler
  // ends.
  Ref<os::Object> keepSender(sender);
  closeNotice_ = false;
  // Works on a copy, because removing a view changes the overlay's own list.
  const std::vector<Ref<os::ui::View>> parts = subviews();
  for (const Ref<os::ui::View>& part : parts) part->removeFromSuperview();
  messageView_.reset();
  reminderView_.reset();
  // The frame is set again in addSetMainViewSetting, which needs an unturned overlay; changeFrame
  // then applies the turn anew.
  setTransform(os::ui::Transform::identity());
  addSetMainViewSetting(false);
  changeFrame();
  addCloseButton();
}

void KYSettingMainView::closeReminderView(os::ui::Control*) {
  // Without a banner, whether never made or already cleaned up after 3 s, nothing would be left to
  // show, so the whole overlay closes.
  if (!messageView_) {
    closeMessage();
    return;
  }
  if (reminderView_) {
    reminderView_->removeFromSuperview();
    reminderView_.reset();
  }
  // The banner stays until its timer, and touches pass through the overlay again meanwhile.
  setUserInteractionEnabled(false);
}

void KYSettingMainView::cleanMessageView() {
  // Does nothing once the upgrade page has taken over or the banner is already gone.
  if (!closeNotice_ || !messageView_) return;
  messageView_->removeFromSuperview();
  messageView_.reset();
}

void KYSettingMainView::closeNotice() {
  if (closeNotice_) closeSendinfo(nullptr);
}

void KYSettingMainView::closeMessage() {
  // Serves both the close notice and the prompt's close button; the dictionary makes this close an
  // announced one.
  closeSendinfo(os::Dictionary::make({{"result", os::String::make("1")}, {"error", os::String::make("0")}}));
}

void KYSettingMainView::closeSendinfo(const Ref<os::Object>& object) {
  // Null and the close button's sender are not dictionaries, so those closes stay silent. The
  // contents are not read here, and the notification goes out while the overlay is still in place.
  if (os::as<os::Dictionary>(object)) os::NotificationCenter::defaultCenter().post(kKyCPLeaveSettingNotification);
  // The overlay may be the caller's last holder: it goes once the current call has returned.
  Ref<os::Object> keep(this);
  removeFromSuperview();
  os::RunLoop::main().post([keep] {});
}
