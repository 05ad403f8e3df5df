/*
 * Builds the bar and the web view, then switches the bar between an idle and a loading state. A
 * navigation let through by webViewShouldStartLoad normally starts the loading state, and idle()
 * ends it when the page finishes or fails. The web view reports to this view first, which updates
 * its bar and then passes the message to its delegate. The constructor sets no frames on the
 * subviews, so a layout call must follow it; create() makes that call.
 */
#include "REZuzIravurev/Screens/KYThirdPartyLoginView.h"

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/ui/Application.h"
#include "os/ui/Screen.h"

using os::Ref;
using os::ui::Rect;

namespace {

// Only 3 and 4 count as landscape; any other value, 0 included, is laid out as portrait.
bool webPageLandscape(int orientation) { return orientation == 3 || orientation == 4; }

bool networkReachable() { return KYUtil::currentNetworkStatus() != os::net::Reachability::Status::NotReachable; }

// The button starts with an empty frame, which placeBar fills in later. A null `disabled` skips
// the image for the disabled state.
Ref<KYButton> barButton(KYUIGenerator* ui, const char* normal, const char* highlighted, const char* disabled = nullptr) {
  Ref<KYButton> b = ui->topBarButtonWithFrame(Rect(), KYResourceBundle::image(normal), KYResourceBundle::image(highlighted));
  if (disabled) b->setImage(KYResourceBundle::image(disabled), os::ui::kControlStateDisabled);
  return b;
}

}  // namespace

// Layout runs from create(), after construction, because placeBar calls the virtual
// barButtonWidth(). Inside the base constructor that call would not reach the tablet's override,
// and the tablet would get the phone's width of 45 instead of 50.
Ref<KYThirdPartyLoginView> KYThirdPartyLoginView::kyThirdPartyLoginView() {
  const Rect bounds = os::ui::Screen::main().bounds;
  if (KYUIKitHelper::deviceIsIPad()) return create<KYThirdPartyLoginViewIpad>(bounds);
  return create<KYThirdPartyLoginViewIphone>(bounds);
}

KYThirdPartyLoginView::KYThirdPartyLoginView(const Rect& frame)
    : KYBaseView(frame), uiGenerator_(KYUIGenerator::kyUIGenerator()) {
  setBackgroundColor(os::ui::Color::rgba(0, 0, 0));
  topBar_ = os::ui::View::make();
  topBar_->setBackgroundColor(os::ui::Color::rgba(22 / 255.0, 22 / 255.0, 22 / 255.0));
  backButton_ = barButton(uiGenerator_, "common_back.png", "common_back_down.png");
  backButton_->addTarget(this, [this](os::ui::Control*, unsigned) { back(); }, os::ui::kControlEventTouchUpInside);
  forwardButton_ = barButton(uiGenerator_, "login_thirdparty_forward@2x.png", "login_thirdparty_forward_down@2x.png",
                             "login_thirdparty_forward_disabled@2x.png");
  forwardButton_->addTarget(this, [this](os::ui::Control*, unsigned) { forward(); }, os::ui::kControlEventTouchUpInside);
  seperator_ = os::ui::ImageView::make(KYResourceBundle::image("login_thirdparty_seperator.png"));
  dismissButton_ = barButton(uiGenerator_, "login_thirdparty_dimiss@2x.png", "login_thirdparty_dimiss_down@2x.png",
                             "login_thirdparty_dismiss_disabled@2x.png");
  dismissButton_->addTarget(this, [this](os::ui::Control*, unsigned) { dismiss(); }, os::ui::kControlEventTouchUpInside);
  refreshButton_ = barButton(uiGenerator_, "login_thirdparty_refresh@2x.png", "login_thirdparty_refresh_down@2x.png");
  refreshButton_->addTarget(this, [this](os::ui::Control*, unsigned) { refresh(); }, os::ui::kControlEventTouchUpInside);
  indicator_ = os::ui::ActivityIndicatorView::make();
  // The indicator's colour can only be set from iOS 5 on, hence the version check.
  if (KYUIKitHelper::isIOS5Later()) indicator_->setColor(os::ui::Color::rgba(195 / 255.0, 174 / 255.0, 103 / 255.0));
  // Hidden from the start while refresh is visible, so a new view is in the idle state and
  // isLoadingState() is false.
  indicator_->setHidden(true);
  for (const Ref<os::ui::View>& item : std::initializer_list<Ref<os::ui::View>>{
           backButton_, forwardButton_, seperator_, dismissButton_, refreshButton_, indicator_})
    topBar_->addSubview(item);
  addSubview(topBar_);

  webView_ = os::ui::WebView::make();
  webView_->setBackgroundColor(os::ui::Color::rgba(85 / 255.0, 85 / 255.0, 85 / 255.0));
  webView_->setDelegate(this);
  addSubview(webView_);
}

KYThirdPartyLoginView::~KYThirdPartyLoginView() {
  // No late message of the page may reach this view or its owner.
  webView_->setDelegate(nullptr);
  delegate_ = nullptr;
}

void KYThirdPartyLoginView::layoutForStatusBar() {
  layoutWithInterfaceOrientation(os::ui::Application::shared().statusBarOrientation());
}

// Both landscape values share one set of frames: 3 and 4 each end in placeBar(4), everything else
// in placeBar(1).
void KYThirdPartyLoginView::layoutWithInterfaceOrientation(int orientation) {
  if (webPageLandscape(orientation))
    layoutLandscape();
  else
    layoutPortrait();
}

// With W = 320 and the phone's b = 45, back covers 0 to 45, forward 45 to 90, refresh 125 to 195,
// the separator sits at 265 and dismiss covers 266 to 320. The indicator starts at 149.5, so it
// shares refresh's centre of 160 and can take its place. The web view gets the height left below
// the bar, H - 50.
void KYThirdPartyLoginView::placeBar(int orientation) {
  const double b = barButtonWidth();
  const double W = KYUIKitHelper::kySDKScreenWidthWithOrientation(orientation);
  const double H = KYUIKitHelper::kySDKScreenHeightWithOrientation(orientation);
  topBar_->setFrame(Rect(0, 0, W, kBarHeight));
  backButton_->setFrame(Rect(0, 0, b, kBarHeight));
  forwardButton_->setFrame(Rect(b, 0, b, kBarHeight));
  indicator_->setFrame(Rect((W - 21) / 2, (kBarHeight - 21) / 2, 21, 21));
  refreshButton_->setFrame(Rect((W - 70) / 2, 0, 70, kBarHeight));
  seperator_->setFrame(Rect(W - 55, 10, 1, 30));
  dismissButton_->setFrame(Rect(W - 54, 0, 54, kBarHeight));
  webView_->setFrame(Rect(0, kBarHeight, W, H - kBarHeight));
}

// ---- the bar ----

void KYThirdPartyLoginView::back() {
  // With no network the tap is dropped whole: the page stays and the delegate hears nothing.
  if (!networkReachable()) return;
  webView_->goBack();
  if (KYThirdPartyLoginViewDelegate* d = delegate_.get()) d->thirdPartyLoginDidGoBack(this);
}

void KYThirdPartyLoginView::forward() {
  if (!networkReachable()) return;
  webView_->goForward();
  if (KYThirdPartyLoginViewDelegate* d = delegate_.get()) d->thirdPartyLoginDidGoForward(this);
}

// The web view is not reloaded here; the delegate has to do that. Without a delegate the tap has
// no effect.
void KYThirdPartyLoginView::refresh() {
  if (KYThirdPartyLoginViewDelegate* d = delegate_.get()) d->thirdPartyLoginDidRefresh(this);
}

void KYThirdPartyLoginView::dismiss() {
  if (KYThirdPartyLoginViewDelegate* d = delegate_.get()) d->thirdPartyLoginDidCancel(this);
}

// The state is read from the two views' hidden flags, not kept separately, so code that changes
// one flag must change the other too.
bool KYThirdPartyLoginView::isLoadingState() const { return refreshButton_->isHidden() && !indicator_->isHidden(); }

// Undoes each change webViewShouldStartLoad makes to the bar; a new change there needs its
// counterpart here.
void KYThirdPartyLoginView::idle() {
  refreshButton_->setHidden(false);
  indicator_->setHidden(true);
  backButton_->setEnabled(true);
  forwardButton_->setEnabled(true);
  indicator_->stopAnimating();
}

// ---- the page's navigation ----

bool KYThirdPartyLoginView::webViewShouldStartLoad(os::ui::WebView* web, const os::net::Request& request,
                                                   os::ui::WebNavigationType type) {
  // Both refusals, for no network and by the delegate, come before any change to the bar, so a
  // refused navigation leaves it as it was.
  if (!networkReachable()) return false;
  if (KYThirdPartyLoginViewDelegate* d = delegate_.get())
    if (!d->webViewShouldStartLoad(web, request, type)) return false;
  const std::string& url = request.url;
  // An address ending in "#0", such as "page#0", may proceed but leaves the bar idle, while
  // "page#01" takes the normal path. The size test comes first because size() - 2 would wrap
  // around for a shorter string.
  if (url.size() >= 2 && url.compare(url.size() - 2, 2, "#0") == 0) return true;
  refreshButton_->setHidden(true);
  indicator_->setHidden(false);
  indicator_->startAnimating();
  backButton_->setEnabled(false);
  forwardButton_->setEnabled(false);
  return true;
}

void KYThirdPartyLoginView::webViewDidStartLoad(os::ui::WebView* web) {
  if (KYThirdPartyLoginViewDelegate* d = delegate_.get()) d->webViewDidStartLoad(web);
}

void KYThirdPartyLoginView::webViewDidFinishLoad(os::ui::WebView* web) {
  // The bar is reset before the delegate is told, so a delegate that asks isLoadingState() here
  // gets false.
  idle();
  if (KYThirdPartyLoginViewDelegate* d = delegate_.get()) d->webViewDidFinishLoad(web);
}

void KYThirdPartyLoginView::webViewDidFailLoad(os::ui::WebView* web, const Ref<os::Error>& error) {
  idle();
  if (KYThirdPartyLoginViewDelegate* d = delegate_.get()) d->webViewDidFailLoad(web, error);
}
