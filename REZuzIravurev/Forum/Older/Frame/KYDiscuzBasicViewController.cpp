/*
 * Sets up a page inside the older window's box and moves that box out of the keyboard's way.
 * Loading finds or makes the shared views, records where the box and the message view rest, and
 * only then sizes the page and builds its bar. Those two recorded frames drive everything later:
 * editing a field lifts both views from them, and ending the edit or leaving the page puts both
 * back. The box, and the message view when borrowed, are used by other pages too, so a page must
 * not leave them displaced.
 */
#include "REZuzIravurev/Forum/Older/Frame/KYDiscuzBasicViewController.h"

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "os/ui/Animation.h"
#include "os/ui/Application.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Window.h"

using os::Ref;
using os::ui::Rect;

namespace {

constexpr double kMessageLift = 80;
constexpr double kLiftPerTag = 40;

bool landscape(int orientation) {
  return orientation == os::ui::kOrientationLandscapeRight || orientation == os::ui::kOrientationLandscapeLeft;
}

Rect raised(Rect r, double by) {
  r.origin.y -= by;
  return r;
}

}  // namespace

// The bar's delayed steps hold the bar itself and can outlive the page; the lock makes them stop,
// and clearing the delegate keeps the bar from calling a page that is gone.
KYDiscuzBasicViewController::~KYDiscuzBasicViewController() {
  if (topViewMain_) {
    topViewMain_->setCleanLock(true);
    topViewMain_->setDelegate(nullptr);
  }
  buttonClose_ = nullptr;
}

os::ui::Window* KYDiscuzBasicViewController::olderKeyWindow() {
  os::ui::Application& app = os::ui::Application::shared();
  if (os::ui::Window* key = app.keyWindow()) return key;
  return app.windows().empty() ? nullptr : app.windows().front();
}

os::ui::View* KYDiscuzBasicViewController::settingMainView() {
  os::ui::Window* window = olderKeyWindow();
  return window ? window->viewWithTag(kSettingWindowTag) : nullptr;
}

os::ui::View* KYDiscuzBasicViewController::navigationView() const {
  os::ui::NavigationController* nav = navigationController();
  return nav ? nav->viewIfLoaded() : nullptr;
}

void KYDiscuzBasicViewController::viewDidLoad() {
  os::ui::View* main = settingMainView();
  auto* close = main ? dynamic_cast<os::ui::Button*>(main->viewWithTag(kCloseButtonTag)) : nullptr;
  buttonClose_ = close ? Ref<os::ui::Button>(close) : os::ui::Button::make(os::ui::ButtonType::Custom);

  os::ui::View* nav = navigationView();
  auto* shared = main ? dynamic_cast<KYMessageView*>(main->viewWithTag(kMessageViewTag)) : nullptr;
  if (shared) {
    messageViewMain_ = Ref<KYMessageView>(shared);
  } else {
    double w = nav ? nav->frame().size.width : 0, h = nav ? nav->frame().size.height : 0;
    // In landscape the sides are exchanged before centring: a frame 276 wide and 460 high gives w
    // = 460 and a left edge of (460 - 162) / 2 = 149.
    if (landscape(os::ui::Application::shared().statusBarOrientation())) std::swap(w, h);
    messageViewMain_ = os::make<KYMessageView>(
        Rect((w - kMessageWidth) / 2, (h - 120) / 2, kMessageWidth, kMessageHeight));
    if (nav) nav->addSubview(messageViewMain_);
  }
  // The rest positions. Lifts are computed from these and not from the current frames, so going
  // from one field straight to another doesn't add up.
  navFrame_ = nav ? nav->frame() : Rect();
  messageFrame_ = messageViewMain_->frame();

  // Without a navigation view the page counts as horizontal.
  isHorizontal_ = !(nav && nav->frame().size.width == kPortraitBoxWidth);
  view()->setFrame(isHorizontal_ ? Rect(0, 0, 460, 276) : Rect(0, 0, kPortraitBoxWidth, 438));
  const Rect page = view()->bounds();

  imageviewNoContent_ = os::ui::ImageView::make(Rect((page.size.width - 103) / 2, (page.size.height - 98) / 2, 103, 98),
                                                KYResourceBundle::image("KyDiscuzNoContext.png"));
  imageviewNoContent_->setHidden(true);
  view()->addSubview(imageviewNoContent_);

  buttonKeyboard_ = os::ui::Button::make(os::ui::ButtonType::Custom, page);
  buttonKeyboard_->setHidden(true);
  // Held weakly so that the page's own button doesn't keep the page alive.
  os::Weak<os::Object> self(this);
  buttonKeyboard_->addTarget(this, [self](os::ui::Control* sender, unsigned) {
    if (Ref<os::Object> alive = self.lock())
      static_cast<KYDiscuzBasicViewController*>(alive.get())->buttonForKeyboard(static_cast<os::ui::Button*>(sender));
  }, os::ui::kControlEventTouchUpInside);
  view()->addSubview(buttonKeyboard_);

  // Needs the page's size and isHorizontal_, both settled above.
  addAllViews();
  os::ui::ViewController::viewDidLoad();
}

// A subclass adds buttons, menu and drop-down after this, and the order matters: the bar reads
// these spacing values while building them, hangs their panels on its superview, and asks its
// delegate at that moment whether to wire a button.
void KYDiscuzBasicViewController::addAllViews() {
  topViewMain_ = KYTopView::initWithTitle("", Rect(0, 0, view()->bounds().size.width, KYTopView::kBarHeight));
  if (isHorizontal_) {
    topViewMain_->setXh(45);
    topViewMain_->setXoh(10);
    topViewMain_->setMiddleNumber(3);
  }
  view()->addSubview(topViewMain_);
  topViewMain_->setDelegate(this);
}

void KYDiscuzBasicViewController::buttonForKeyboard(os::ui::Button*) {}

void KYDiscuzBasicViewController::placeCloseButton(const Rect& box) {
  // A box with its right edge at 311 and its top at 40 puts the button at (273, 12), its lower 2
  // points overlapping the box.
  if (buttonClose_) buttonClose_->setFrame(Rect(box.maxX() - 38, box.minY() - 28, 30, 30));
}

void KYDiscuzBasicViewController::moveBox(const Rect& box, const Rect& message) {
  messageViewMain_->setFrame(message);
  os::ui::View* nav = navigationView();
  os::ui::beginAnimations("anim");
  os::ui::setAnimationDuration(kKeyboardLiftSeconds);
  os::ui::setAnimationCurve(os::ui::AnimationCurve::EaseInOut);
  if (nav) nav->setFrame(box);
  placeCloseButton(box);
  os::ui::commitAnimations();
}

// The field's tag says how far the box rises: tag 2 lifts it 2 * 40 = 80 points, tag 0 leaves it
// in place. The message view rises 80 whatever the tag.
void KYDiscuzBasicViewController::textFieldDidBeginEditing(os::ui::TextField* field) {
  moveBox(raised(navFrame_, kLiftPerTag * (field ? field->tag() : 0)), raised(messageFrame_, kMessageLift));
}

void KYDiscuzBasicViewController::textFieldDidEndEditing(os::ui::TextField*) { moveBox(navFrame_, messageFrame_); }

// Undoes a lift that is still in force, without animation, since the page may leave while a field
// is being edited.
void KYDiscuzBasicViewController::viewWillDisappear(bool animated) {
  if (os::ui::View* nav = navigationView()) nav->setFrame(navFrame_);
  messageViewMain_->setFrame(messageFrame_);
  messageViewMain_->stopActivity();
  placeCloseButton(navFrame_);
  os::ui::ViewController::viewWillDisappear(animated);
}

void KYDiscuzBasicViewController::leftTouchDown(os::ui::Button*) {
  if (os::ui::NavigationController* nav = navigationController()) nav->popViewController(true);
}
