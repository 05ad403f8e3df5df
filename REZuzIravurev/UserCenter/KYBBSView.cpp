/*
 * Builds the forum window from a side bar, a personal page and a post list, with one variant for
 * the phone and one for the tablet. KYBBSView creates the three parts, fills the personal page
 * with placeholders and selects entry 0; the subclass constructors then add and place them. A
 * side-bar tap only reports an index to the delegate, and setSideBarIndex is what repaints the bar
 * and switches the page. The phone lays itself out again for each orientation, while the tablet's
 * frames are set once.
 */
#include "REZuzIravurev/UserCenter/KYBBSView.h"

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Application.h"
#include "os/ui/Layer.h"

namespace {

bool frameLandscape(int orientation) { return orientation == 3 || orientation == 4; }

}  // namespace

// ---- the side bar ----

os::Ref<KYBBSSideBar> KYBBSSideBar::kyBBSSideBar() {
  if (KYUIKitHelper::deviceIsIPad()) return os::make<KYBBSSideBarIPad>(os::ui::Rect(0, 0, 75, 550));
  return os::make<KYBBSSideBarIPhone>(os::ui::Rect(0, 0, 300, 67));
}

// Each entry holds a title, a normal image and a highlighted image, in that order. An entry's
// position is its index everywhere else: 0 for personal, 1 for community.
KYBBSSideBar::KYBBSSideBar(const os::ui::Rect& frame)
    : KYBaseView(frame),
      generator_(KYUIGenerator::kyUIGenerator()),
      buttonImageInfo_{{"个人", "bbs_avatar_default_normal.png", "bbs_avatar_default_highlighted.png"},
                       {"社区", "bbs_community_default_normal.png", "bbs_community_default_highlighted.png"}} {}

KYBBSSideBar::~KYBBSSideBar() {
  delegate_ = nullptr;
  buttonContainer_.clear();
  buttonImageInfo_.clear();
}

// On the tablet the buttons stack 70 points apart, so entry 1 starts at y 70. On the phone they
// get an empty frame, which layoutWithInterfaceOrientation fills in.
void KYBBSSideBar::addButton(bool pad) {
  for (std::size_t i = 0; i < buttonImageInfo_.size(); ++i) {
    const std::vector<std::string>& entry = buttonImageInfo_[i];
    const os::ui::Rect frame = pad ? os::ui::Rect(0, 70.0 * static_cast<double>(i), bounds().size.width, 70) : os::ui::Rect();
    os::Ref<KYBBSSideBarButtonIPad> button = generator_->kyBBSSideBarButtonWithFrame(
        frame, entry[0], KYResourceBundle::image(entry[1]), KYResourceBundle::image(entry[2]));
    button->setBackgroundColor(os::ui::Color::clear());
    button->setTag(kButtonTagBase + static_cast<int>(i));
    // The handler captures this, so it relies on the bar being alive when a button fires. The cast
    // holds because the handler is attached only to buttons.
    button->addTarget(
        this, [this](os::ui::Control* c, unsigned) { buttonTouchDownUp(static_cast<os::ui::Button*>(c)); },
        os::ui::kControlEventTouchUpInside);
    // Kept in the same order as buttonImageInfo_, because setIndex and resetButton use one i for
    // both.
    buttonContainer_.push_back(button);
    addSubview(button);
  }
}

// Clears every button and then paints the one whose tag matches. An index with no matching button
// is still stored and leaves all of them unselected.
void KYBBSSideBar::setIndex(int index) {
  index_ = index;
  if (buttonContainer_.empty()) return;
  resetButton();
  for (std::size_t i = 0; i < buttonContainer_.size(); ++i) {
    KYBBSSideBarButtonIPad* button = buttonContainer_[i].get();
    if (button->tag() != kButtonTagBase + index) continue;
    button->setTitleColor(KYButton::highlightedColor(), os::ui::kControlStateNormal);
    // The highlighted image goes into the normal state, so the selected look stays after the
    // finger lifts.
    button->setBackgroundImage(KYResourceBundle::image(buttonImageInfo_[i][2]), os::ui::kControlStateNormal);
    button->setBackgroundColor(os::ui::Color::white(1));
  }
}

void KYBBSSideBar::resetButton() {
  for (std::size_t i = 0; i < buttonContainer_.size(); ++i) {
    KYBBSSideBarButtonIPad* button = buttonContainer_[i].get();
    button->setTitleColor(KYButton::normalColor(), os::ui::kControlStateNormal);
    button->setBackgroundImage(KYResourceBundle::image(buttonImageInfo_[i][1]), os::ui::kControlStateNormal);
    button->setBackgroundColor(os::ui::Color::clear());
  }
}

// Turns the tag back into an index and reports it. The selection does not change here; that
// happens when setIndex is called.
void KYBBSSideBar::buttonTouchDownUp(os::ui::Button* button) {
  if (KYBBSSideBarDelegate* d = delegate_.get()) d->sideBarButtonDidTouchDown(button->tag() - kButtonTagBase);
}

KYBBSSideBarIPhone::KYBBSSideBarIPhone(const os::ui::Rect& frame) : KYBBSSideBar(frame) {
  addButton(false);
  setBackgroundColor(os::ui::Color::hex(0xF8F8F8));
}

// Landscape stacks the buttons in rows 67 high (entry 1 at y 67), portrait sets them side by side
// 100 wide (entry 1 at x 100). The bar's own frame must be set first, because the row width is
// read from it.
void KYBBSSideBarIPhone::layoutWithInterfaceOrientation(int orientation) {
  const bool landscape = frameLandscape(orientation);
  const double width = bounds().size.width;
  for (std::size_t i = 0; i < buttonContainer().size(); ++i) {
    const double k = static_cast<double>(i);
    buttonContainer()[i]->setFrame(landscape ? os::ui::Rect(0, 67 * k, width, 67) : os::ui::Rect(100 * k, 0, 100, 67));
    buttonContainer()[i]->layoutIfNeeded();
  }
}

// The buttons take their width from the bar's bounds, 75 for the bar kyBBSSideBar makes, and keep
// these frames.
KYBBSSideBarIPad::KYBBSSideBarIPad(const os::ui::Rect& frame) : KYBBSSideBar(frame) {
  addButton(true);
  setBackgroundColor(os::ui::Color::hex(0xF1F1F1));
}

// ---- the frame view ----

os::Ref<KYBBSView> KYBBSView::kyBBSView() {
  // The tablet's 650 is the 75-wide side bar plus 575 of content.
  if (KYUIKitHelper::deviceIsIPad()) return os::make<KYBBSViewIPad>(os::ui::Rect(0, 0, 650, 550));
  return os::make<KYBBSViewIPhone>(os::ui::Rect(0, 0, 300, 446));
}

// Creates the parts but does not add them to the view; each subclass does that in its own stacking
// order. The texts set here are placeholders that show until real data replaces them.
KYBBSView::KYBBSView(const os::ui::Rect& frame) : KYBaseView(frame) {
  sideBar_ = KYBBSSideBar::kyBBSSideBar();
  personalSettingView_ = KYPersonalSettingView::kyPersonalSettingView();
  postListView_ = KYPostListView::kyPostListView();

  os::Ref<os::ui::ActivityIndicatorView> avatarSpinner = os::ui::ActivityIndicatorView::make(os::ui::ActivityIndicatorStyle::White);
  os::ui::ImageView* avatar = personalSettingView_->avatarImageView();
  // The spinner becomes a child of the avatar, so its centre is given in the avatar's own
  // coordinates, from the bounds rather than the frame.
  avatarSpinner->setCenter(os::ui::Point{avatar->bounds().size.width / 2, avatar->bounds().size.height / 2});
  avatar->addSubview(avatarSpinner);
  personalSettingView_->setUserType(-1);
  personalSettingView_->setUserName(std::string("加载中..."));
  personalSettingView_->userTypeIcon()->setHidden(true);
  personalSettingView_->setOrderNumber("-");
  personalSettingView_->setOrderPrice("￥-");
  personalSettingView_->setOrderStatus(1);
  personalSettingView_->setIntegral(std::string("-"));
  personalSettingView_->setCoupon(std::string("-"));
  setupMyGameImageLoading();
  // Comes after the three parts exist, since it repaints the side bar and hides the post list.
  setSideBarIndex(0);
}

// The parts are counted references and may outlive this view, so their delegates are cleared here.
KYBBSView::~KYBBSView() { setDelegate(nullptr); }

void KYBBSView::setupMyGameImageLoading() {
  os::Ref<os::ui::View> tile = os::ui::View::make(os::ui::Rect(0, 0, 57, 57));
  tile->setBackgroundColor(os::ui::Color::white(2.0 / 3, 0.1));
  tile->layer()->setCornerRadius(10);
  os::Ref<os::ui::ActivityIndicatorView> spinner = os::ui::ActivityIndicatorView::make(os::ui::ActivityIndicatorStyle::Gray);
  spinner->setCenter(os::ui::Point{28.5, 28.5});
  spinner->startAnimating();
  tile->addSubview(spinner);
  personalSettingView_->myGameScrollView()->addSubview(tile);
}

// One delegate serves all three parts, so it must be set here rather than on one part; null
// detaches them all.
void KYBBSView::setDelegate(KYBBSViewDelegate* delegate) {
  sideBar_->setDelegate(delegate);
  personalSettingView_->setDelegate(delegate);
  postListView_->setDelegate(delegate);
}

// Switches from code without telling the delegate, so a delegate may call it while handling a
// side-bar tap.
void KYBBSView::setSideBarIndex(int index) {
  sideBarIndex_ = index;
  sideBar_->setIndex(index);
  contentViewSwitch(index);
}

// Only index 1 shows the post list; any other value shows the personal page, so exactly one of the
// two is visible.
void KYBBSView::contentViewSwitch(int index) {
  personalSettingView_->setHidden(index == 1);
  postListView_->setHidden(index != 1);
}

KYBBSViewIPhone::KYBBSViewIPhone(const os::ui::Rect& frame) : KYBBSView(frame) {
  setBackgroundColor(os::ui::Color::white(1));
  addSubview(os::Ref<os::ui::View>(personalSettingView()));
  addSubview(os::Ref<os::ui::View>(sideBar()));
  sideBar()->setFrame(os::ui::Rect(0, bounds().size.height - 67, bounds().size.width, 67));
  addSubview(os::Ref<os::ui::View>(postListView()));
  // Runs last, once all three parts are in the view, and sets the frames for the current
  // orientation, including the side bar's from above.
  layoutWithInterfaceOrientation(os::ui::Application::shared().statusBarOrientation());
}

void KYBBSViewIPhone::layoutWithInterfaceOrientation(int orientation) {
  const bool landscape = frameLandscape(orientation);
  // The origin is kept, so turning the phone only swaps the size between 300 x 446 and 446 x 300.
  const os::ui::Point origin = frame().origin;
  setFrame(os::ui::Rect(origin.x, origin.y, landscape ? 446 : 300, landscape ? 300 : 446));
  // Read after setFrame so they hold the new size. Landscape leaves the content 371 x 300 beside
  // the 75-wide bar; portrait leaves it 300 x 379 above the 67-high bar.
  const double w = bounds().size.width, h = bounds().size.height;
  if (landscape) {
    sideBar()->setFrame(os::ui::Rect(0, 0, 75, h));
    personalSettingView()->setFrame(os::ui::Rect(75, 0, w - 75, h));
    postListView()->setFrame(os::ui::Rect(75, 0, w - 75, h));
  } else {
    sideBar()->setFrame(os::ui::Rect(0, h - 67, w, 67));
    personalSettingView()->setFrame(os::ui::Rect(0, 0, w, h - 67));
    postListView()->setFrame(os::ui::Rect(0, 0, w, h - 67));
  }
  // The parts are laid out after their frames are set, because the side bar sizes its landscape
  // rows from its own bounds.
  sideBar()->layoutWithInterfaceOrientation(orientation);
  personalSettingView()->layoutWithInterfaceOrientation(orientation);
  postListView()->layoutWithInterfaceOrientation(orientation);
}

// Side bar and content fill 650 x 550 exactly (75 + 575). Both pages share one frame, and
// contentViewSwitch decides which of them is seen.
KYBBSViewIPad::KYBBSViewIPad(const os::ui::Rect& frame) : KYBBSView(frame) {
  setBackgroundColor(os::ui::Color::white(1));
  addSubview(os::Ref<os::ui::View>(sideBar()));
  addSubview(os::Ref<os::ui::View>(personalSettingView()));
  addSubview(os::Ref<os::ui::View>(postListView()));
  sideBar()->setFrame(os::ui::Rect(0, 0, 75, 550));
  personalSettingView()->setFrame(os::ui::Rect(75, 0, 575, 550));
  postListView()->setFrame(os::ui::Rect(75, 0, 575, 550));
}
