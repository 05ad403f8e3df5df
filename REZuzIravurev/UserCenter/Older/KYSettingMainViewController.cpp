/*
 * Builds the box in one fixed order when its view loads: size and frame pieces first, then the
 * background and logo, which measure themselves by that size, and last the first page. The switch
 * bar and the forum page come in only through addDiscuzViews. Whenever a page is shown, didShow
 * puts the frame pieces back behind it and the bar and logo in front, because page changes can
 * disturb the stacking. Box width, not orientation, picks the artwork, so a landscape iPad gets
 * the narrow set.
 */
#include "REZuzIravurev/UserCenter/Older/KYSettingMainViewController.h"

#include <algorithm>
#include <numbers>

#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UserCenter/Older/KYMYAccountViewController.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/Animation.h"
#include "os/ui/Application.h"
#include "os/ui/Canvas.h"
#include "os/ui/Image.h"
#include "os/ui/Screen.h"
#include "os/ui/Window.h"

using os::Ref;
using os::ui::Rect;

namespace {

// A view filled with an image repeated at its own size from the top left.
class KYSettingPatternView final : public os::ui::View {
 public:
  KYSettingPatternView(const Rect& frame, Ref<os::ui::Image> image) : os::ui::View(frame), image_(std::move(image)) {
    setUserInteractionEnabled(false);
  }
  void drawRect(os::ui::Canvas& canvas, const Rect&) override {
    // Nothing is drawn without an image, and a tile with a zero side must stop here because the
    // loops below step by the tile's size and would never end.
    if (!image_) return;
    const os::ui::Size tile = image_->size();
    if (tile.width <= 0 || tile.height <= 0) return;
    const Rect b = bounds();
    canvas.save();
    // The last column and row may reach past the view: a tile 100 wide in a width of 302 is drawn
    // at 0, 100, 200 and 300, and the clip cuts the fourth after 2 points.
    canvas.clipToRect(Rect(0, 0, b.size.width, b.size.height));
    for (double y = 0; y < b.size.height; y += tile.height)
      for (double x = 0; x < b.size.width; x += tile.width) canvas.drawImage(*image_, Rect(x, y, tile.width, tile.height));
    canvas.restore();
  }

 private:
  Ref<os::ui::Image> image_;
};

bool statusBarInLandscape() {
  const int o = os::ui::Application::shared().statusBarOrientation();
  return o == os::ui::kOrientationLandscapeLeft || o == os::ui::kOrientationLandscapeRight;
}

Ref<os::ui::ImageView> framePiece(const Rect& frame, const char* name) {
  Ref<os::ui::ImageView> piece = os::ui::ImageView::make(frame, KYResourceBundle::image(name));
  piece->setUserInteractionEnabled(false);
  return piece;
}

}  // namespace

KYSettingMainViewController::Pages& KYSettingMainViewController::pages() {
  // One table for the whole process. A factory has to be installed before addDiscuzViews runs,
  // since that is where it is read.
  static Pages table;
  return table;
}

// The base class gets no root page; root_ holds it until viewDidLoad has sized the box.
KYSettingMainViewController::KYSettingMainViewController(const Ref<os::ui::ViewController>& root)
    : os::ui::NavigationController(nullptr), root_(root) {}

KYSettingMainViewController::~KYSettingMainViewController() {
  // The window holds the dimming view as well, so dropping the reference alone would leave it on
  // screen.
  if (viewBackground_) viewBackground_->removeFromSuperview();
}

os::ui::Size KYSettingMainViewController::boxSize(bool* horizontal) {
  const bool landscape = statusBarInLandscape();
  if (horizontal) *horizontal = landscape;
  // A landscape iPad keeps 302 x 438 although *horizontal is already true, so the flag tells the
  // orientation and not the shape of the box.
  if (landscape && !KYUIKitHelper::deviceIsIPad()) return os::ui::Size{460, 276};
  return os::ui::Size{302, 438};
}

void KYSettingMainViewController::viewDidLoad() {
  os::ui::NavigationController::viewDidLoad();
  // The callback is stored in this same object; a counted reference in it would keep the box alive
  // for good.
  os::ui::WeakPointer<KYSettingMainViewController> self(this);
  didShowViewController = [self](os::ui::NavigationController&, os::ui::ViewController& shown, bool) {
    if (KYSettingMainViewController* box = self.get()) box->didShow(shown);
  };
  setNavigationBarHidden(true);
  addBox();
  addBGView();
  addLogoImageView();
  // The first page comes once the box has its size: it lays itself out by the box's width.
  if (Ref<os::ui::ViewController> root = std::move(root_)) setViewControllers({root}, false);
}

void KYSettingMainViewController::addBox() {
  const os::ui::Size box = boxSize(&isHorizontal_);
  const Rect app = os::ui::Screen::applicationFrame();
  const bool landscape = statusBarInLandscape();
  // The application frame is read as unturned, so landscape swaps its sides. A frame of 300 x 480
  // gives w = 480 and h = 300, which puts the 460 x 276 box at x = 10 and y = 12 + 14 = 26. The 14
  // is half the logo strip's height of 28, so box and strip together are centred.
  const double w = landscape ? app.size.height : app.size.width;
  const double h = landscape ? app.size.width : app.size.height;
  view()->setFrame(Rect((w - box.width) / 2, (h - box.height) / 2 + 14, box.width, box.height));

  const bool wide = box.width != 302;
  frameViews_.push_back(framePiece(Rect(0, 0, box.width, 46), "ky_topBG.png"));
  frameViews_.push_back(framePiece(Rect(0, 46, 3, box.height - 46), wide ? "ky_whriteLeftHorizontal.png" : "ky_whriteLeft.png"));
  frameViews_.push_back(
      framePiece(Rect(box.width - 3, 46, 3, box.height - 46), wide ? "ky_whriteRightHorizontal.png" : "ky_whriteRight.png"));
  frameViews_.push_back(os::make<KYSettingPatternView>(Rect(0, box.height - 3, box.width, 3), KYResourceBundle::image("ky_whriteDown.png")));
  for (const Ref<os::ui::View>& piece : frameViews_) view()->addSubview(piece);
}

void KYSettingMainViewController::addBGView() {
  const Rect b = view()->bounds();
  bgView_ = os::make<KYSettingPatternView>(Rect(1, 1, b.size.width - 2, b.size.height - 2),
                                           KYResourceBundle::image("ky_account_bg.png"));
  // The background goes to the front of the list because orderBoxViews reads the list from back to
  // front.
  frameViews_.insert(frameViews_.begin(), bgView_);
  view()->insertSubview(bgView_, 0);
}

void KYSettingMainViewController::addLogoImageView() {
  const Rect b = view()->bounds();
  // The strip lies above the view's own bounds, its lower edge on the box's top edge, so clipping
  // the view to its bounds would hide it.
  imageViewLogo_ = os::ui::ImageView::make(Rect(9, -28, b.size.width - 18, 28), KYResourceBundle::stretchableImage("ky_qorLogo.png", 150));
  view()->addSubview(imageViewLogo_);
}

void KYSettingMainViewController::orderBoxViews() {
  if (!isViewLoaded()) return;
  // Walking backwards matters: the view sent to the back last ends up lowest, so the bottom border
  // goes first and the background finishes beneath all the other pieces.
  for (auto it = frameViews_.rbegin(); it != frameViews_.rend(); ++it) view()->sendSubviewToBack(it->get());
  if (swithchBarMain_) view()->bringSubviewToFront(swithchBarMain_);
  if (imageViewLogo_) view()->bringSubviewToFront(imageViewLogo_.get());
}

void KYSettingMainViewController::addDiscuzViews() {
  const Rect b = view()->bounds();
  // Must match the index the bar starts with, because SwitchBarDidSelectedChange compares the two
  // to tell a real change from a repeated tap.
  selectIndex_ = 0;
  Ref<KYSwitchBarView> bar = os::make<KYSwitchBarView>(Rect(1, b.size.height - 56, b.size.width - 2, 55), 0);
  bar->setDelegate(this);
  const bool narrow = b.size.width == 302;
  auto images = [](std::initializer_list<const char*> names) {
    std::vector<Ref<os::ui::Image>> out;
    for (const char* name : names) out.push_back(KYResourceBundle::image(name));
    return out;
  };
  if (narrow) {
    bar->setButtonNormalImages(images({"bottomPersonalUp.png", "bottomDiscuzUp.png"}));
    bar->setButtonSelectedImages(images({"bottomPersonalDown.png", "bottomDiscuzDown.png"}));
  } else {
    bar->setButtonNormalImages(images({"bottomPersonalUpHorizontal.png", "bottomDiscuzUpHorizontal.png"}));
    bar->setButtonSelectedImages(images({"bottomPersonalDownHorizontal.png", "bottomDiscuzDownHorizontal.png"}));
  }
  bar->customSwitchBar();
  view()->addSubview(bar);
  swithchBarMain_ = bar.get();
  arrayViewControllers_.clear();
  // The forum page is made once here and kept, so switching tabs brings back the same page.
  // Without a factory, or when it returns null, the list stays empty and tab 1 pushes nothing.
  if (pages().forum)
    if (Ref<os::ui::ViewController> forum = pages().forum()) arrayViewControllers_.push_back(forum);
}

void KYSettingMainViewController::SwitchBarDidSelectedChange(KYSwitchBarView* bar) {
  // A repeated tap on the current tab ends here; otherwise the same forum page would be pushed
  // while already on the stack.
  if (!bar || bar->currentSelectedIndex() == selectIndex_) return;
  selectIndex_ = bar->currentSelectedIndex();
  if (selectIndex_ != 0) {
    if (!arrayViewControllers_.empty()) pushViewController(arrayViewControllers_.front(), false);
  } else {
    popViewController(false);
  }
}

void KYSettingMainViewController::didShow(os::ui::ViewController& shown) {
  // After cleanViews the stack may be root, old page, new page; it is cut down to the new one
  // here, once that page is shown, so the push can animate over the old page. With a single page
  // the stack is left alone.
  if (dynamic_cast<KYMYAccountViewController*>(&shown)) {
    if (viewControllers().size() > 1) setViewControllers({Ref<os::ui::ViewController>(&shown)}, false);
    if (swithchBarMain_) swithchBarMain_->setHidden(false);
  }
  orderBoxViews();
}

void KYSettingMainViewController::cleanViews() {
  pushViewController(os::make<KYMYAccountViewController>(), true);
}

os::ui::Transform KYSettingMainViewController::transformForOrientation() {
  return KYBaseViewController::transformForOrientation();
}

void KYSettingMainViewController::show() {
  // The posted task holds its own reference, so the box survives until the task runs even if the
  // caller lets go of it.
  Ref<KYSettingMainViewController> self(this);
  os::RunLoop::main().post([self] {
    os::ui::Application& app = os::ui::Application::shared();
    os::ui::Window* window = app.keyWindow();
    if (!window && !app.windows().empty()) window = app.windows().front();
    if (!window) return;
    const Rect wb = window->bounds();
    self->viewBackground_ = os::ui::View::make(wb);
    self->viewBackground_->setBackgroundColor(os::ui::Color::white(0, 0.5));
    self->viewBackground_->setUserInteractionEnabled(true);
    window->addSubview(self->viewBackground_);
    os::ui::View* box = self->view();
    window->addSubview(Ref<os::ui::View>(box));
    const os::ui::Transform turn = transformForOrientation();
    // The growth starts from a tiny scale on top of the status bar's turn, so the box is already
    // upright while it grows.
    box->setTransform(turn.scaled(0.001, 0.001));
    os::ui::animate(0.2, [box, turn] { box->setTransform(turn); });
    // The 14 points make room for the logo strip, as in addBox, but the window's axes do not turn
    // with the box, so its "down" becomes a different axis or sign in each orientation. In a 320 x
    // 480 window, portrait gives (160, 254) and landscape right gives (146, 240).
    os::ui::Point centre{wb.size.width / 2, wb.size.height / 2};
    switch (app.statusBarOrientation()) {
      case os::ui::kOrientationLandscapeRight: centre.x -= 14; break;
      case os::ui::kOrientationLandscapeLeft: centre.x += 14; break;
      case os::ui::kOrientationPortraitUpsideDown: centre.y -= 14; break;
      default: centre.y += 14; break;
    }
    box->setCenter(centre);
  });
}
