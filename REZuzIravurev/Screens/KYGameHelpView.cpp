/*
 * Shows a help address in a web view with a home button, and runs the controller around it. The
 * controller builds the view in loadView and starts loading in viewDidLoad. Refreshing goes
 * through the controller and its network test, while the home button calls the view's startLoad
 * directly.
 */
#include "REZuzIravurev/Screens/KYGameHelpView.h"

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/UI/KYMessageTipView.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/NotificationCenter.h"
#include "os/ui/Animation.h"
#include "os/ui/Screen.h"

using os::Ref;
using os::ui::Rect;

Ref<KYGameHelpView> KYGameHelpView::kyGameHelpViewWithUrl(const std::optional<std::string>& url) {
  const Rect bounds = os::ui::Screen::main().bounds;
  if (KYUIKitHelper::deviceIsIPad()) return create<KYGameHelpViewIpad>(bounds, url);
  return create<KYGameHelpViewIphone>(bounds, url);
}

KYGameHelpView::KYGameHelpView(const Rect& frame, const std::optional<std::string>& url)
    : KYThirdPartyLoginView(frame), helpUrl_(url) {
  // Made with an empty frame; placeBar gives it its place.
  homeButton_ = uiGenerator_->topBarButtonWithFrame(Rect(), KYResourceBundle::image("common_web_topbar_home.png"),
                                                    KYResourceBundle::image("common_web_topbar_home_down.png"));
  homeButton_->addTarget(this, [this](os::ui::Control*, unsigned) { home(); }, os::ui::kControlEventTouchUpInside);
  topBar_->addSubview(homeButton_);
}

void KYGameHelpView::placeBar(int orientation) {
  KYThirdPartyLoginView::placeBar(orientation);
  const double W = KYUIKitHelper::kySDKScreenWidthWithOrientation(orientation);
  // Counted from the right edge so that it follows the width of each orientation. With W = 480 the
  // button spans 369 to 423, leaving 57 points to its right.
  homeButton_->setFrame(Rect(W - 111, 0, 54, kBarHeight));
}

void KYGameHelpView::startLoad() {
  if (!helpUrl_) {
    KYMessageTipView::showHUDAddedTo(this, std::string("加载失败"));
    return;
  }
  webView_->loadRequest(os::net::Request(*helpUrl_));
}

// ---- the controller ----

KYGameHelpWebViewController::~KYGameHelpWebViewController() {
  // Someone else may still hold the view when the controller goes, so its pointer back to the
  // controller is cleared.
  if (gameHelpView_) gameHelpView_->setDelegate(nullptr);
}

void KYGameHelpWebViewController::loadView() {
  Ref<KYGameHelpView> page = KYGameHelpView::kyGameHelpViewWithUrl(loadingUrl_);
  page->setDelegate(this);
  // A plain pointer is enough here, because setView takes the reference that keeps the page alive.
  gameHelpView_ = page.get();
  setView(page);
}

void KYGameHelpWebViewController::viewDidLoad() {
  KYBaseViewController::viewDidLoad();
  loadContent();
}

void KYGameHelpWebViewController::loadContent() {
  // Serves both the first load and the delegate's refresh. The page is tested as well, since it is
  // null until loadView has run.
  if (KYUtil::currentNetworkStatus() != os::net::Reachability::Status::NotReachable && gameHelpView_)
    gameHelpView_->startLoad();
}

void KYGameHelpWebViewController::willRotateToInterfaceOrientation(int orientation, double duration) {
  KYBaseViewController::willRotateToInterfaceOrientation(orientation, duration);
  KYGameHelpView* page = gameHelpView_;
  // The frames are changed inside an animation of the same duration, so the page moves along with
  // the rotation.
  if (page) os::ui::animate(duration, [page, orientation] { page->layoutWithInterfaceOrientation(orientation); });
}

void KYGameHelpWebViewController::thirdPartyLoginDidCancel(KYThirdPartyLoginView*) {
  // Dismissal may drop the last reference to the controller, which is still needed as the sender
  // of the notification below.
  Ref<KYGameHelpWebViewController> self(this);
  dismissViewController(true);
  os::NotificationCenter::defaultCenter().post(kKyCPLeaveGameHelpNotification, this);
}
