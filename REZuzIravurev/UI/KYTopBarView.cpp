/*
 * Builds a page's top bar from a title, a back button, a separator and optional item lists, and
 * passes back taps to the delegate. The factory picks the phone or tablet variant, and each
 * variant's layout() sets the bar's frame and separator. The phone variant takes its geometry from
 * a layout manager that holds the orientation. Items are placed by the bar's height, so the frame
 * must be set before them.
 */
#include "REZuzIravurev/UI/KYTopBarView.h"

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "os/ui/Application.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"

// The content starts at 70, where the bar ends, and fills the rest of the page: 70 + 230 = 300
// high in landscape, 70 + 376 = 446 in portrait.
os::ui::Rect KYViewLayoutManager::contentViewFrame() const {
  return landscape() ? os::ui::Rect(0, 70, 446, 230) : os::ui::Rect(0, 70, 300, 376);
}

// In landscape the bar starts at 65 and ends at 446, level with the content's right edge, leaving
// the page's top left corner free.
os::ui::Rect KYTopBarViewIphoneLayoutManager::topBarFrame() const {
  return landscape() ? os::ui::Rect(65, 0, 381, 70) : os::ui::Rect(0, 0, 300, 70);
}

// Inset 10 points from both ends of the bar: 75 to 436 in landscape, 10 to 290 in portrait.
os::ui::Rect KYTopBarViewIphoneLayoutManager::seperatorFrame() const {
  return landscape() ? os::ui::Rect(75, 50, 361, 6) : os::ui::Rect(10, 50, 280, 6);
}

const char* KYTopBarViewIphoneLayoutManager::seperatorImage() const {
  return landscape() ? "common_topbar_seperator_iphone_landscape.png" : "common_topbar_seperator_iphone_portrait.png";
}

os::Ref<KYTopBarView> KYTopBarView::kyTopBarView() {
  if (KYUIKitHelper::deviceIsIPad()) return create<KYTopBarViewIpad>();
  return create<KYTopBarViewIpone>();
}

// The bar starts with an empty frame and a separator without an image; layout() supplies them. The
// bar keeps only weak references to these three views, since the superview holds them, so the
// other methods check for null before using one.
KYTopBarView::KYTopBarView() : KYBaseView(os::ui::Rect()), uiGenerator_(KYUIGenerator::kyUIGenerator()) {
  os::Ref<KYLabel> label = uiGenerator_->kyLabelWithFrame(os::ui::Rect(0, 0, 250, 49));
  label->setFont(os::ui::Font::system(18));
  label->setTextAlignment(os::ui::TextAlignment::Center);
  addSubview(label);
  titleLabel_ = os::Weak<os::ui::Label>(label.get());
  os::Ref<KYTopBarButton> back = uiGenerator_->topBarButtonWithFrame(
      os::ui::Rect(0, 0, 54, 49), KYResourceBundle::image("common_back.png"), KYResourceBundle::image("common_back_down.png"));
  back->addTarget(this, [this](os::ui::Control*, unsigned) { this->back(); }, os::ui::kControlEventTouchUpInside);
  addSubview(back);
  backButton_ = os::Weak<os::ui::Button>(back.get());
  os::Ref<os::ui::ImageView> separator = uiGenerator_->kyImageViewWithImage(nullptr, os::ui::Rect());
  addSubview(separator);
  seperatorImageView_ = os::Weak<os::ui::ImageView>(separator.get());
}

void KYTopBarView::setTitle(const std::string& title) {
  if (os::Ref<os::ui::Label> label = titleLabel()) label->setText(title);
}

void KYTopBarView::setTitleView(const os::Ref<os::ui::View>& view) {
  // Returning early spares a view that is already in place from being removed and added again. A
  // null view just removes the old one.
  if (view == titleView_) return;
  if (titleView_) titleView_->removeFromSuperview();
  titleView_ = view;
  if (view) addSubview(view);
}

void KYTopBarView::setHidesBackButton(bool hides) {
  if (hides == hidesBackButton_) return;
  hidesBackButton_ = hides;
  if (os::Ref<os::ui::Button> b = backButton()) b->setHidden(hides);
}

void KYTopBarView::setLeftBarItems(const std::optional<std::vector<os::Ref<os::ui::View>>>& items) {
  // No value and an empty list differ: an empty list still hides the back button, while no value
  // only removes the old items and leaves the button as it is.
  if (items == leftBarItems_) return;
  if (leftBarItems_)
    for (const auto& v : *leftBarItems_) v->removeFromSuperview();
  leftBarItems_ = items;
  if (items) {
    for (const auto& v : *items) addSubview(v);
    setHidesBackButton(true);
  }
}

// Unlike the left items, these do not affect the back button.
void KYTopBarView::setRightBarItems(const std::optional<std::vector<os::Ref<os::ui::View>>>& items) {
  if (items == rightBarItems_) return;
  if (rightBarItems_)
    for (const auto& v : *rightBarItems_) v->removeFromSuperview();
  rightBarItems_ = items;
  if (items)
    for (const auto& v : *items) addSubview(v);
}

void KYTopBarView::back() {
  if (KYTopBarViewDelegate* d = delegate_.get()) d->topBarDidTriggerBack(this);
}

void KYTopBarView::layoutSubviews() {
  KYBaseView::layoutSubviews();
  const double w = bounds().size.width;
  // Half the label's own height as the centre keeps its top at 0, while the horizontal centre
  // follows the bar's width.
  if (os::Ref<os::ui::Label> label = titleLabel()) label->setCenter(os::ui::Point{w / 2, label->frame().size.height / 2});
  if (titleView_) titleView_->setCenter(os::ui::Point{w / 2, 0});
}

// Lays the items out rightwards from x with gaps of 3, each centred in the bar's height. Widths 40
// and 30 from x = 10 land at 10 and 53. Sizes are kept as the caller set them.
void KYTopBarView::placeLeftItems(double x) {
  if (!leftBarItems_) return;
  const double H = frame().size.height;
  for (const auto& item : *leftBarItems_) {
    os::ui::Size s = item->frame().size;
    item->setFrame(os::ui::Rect(x, (H - s.height) / 2, s.width, s.height));
    x += s.width + 3;
  }
}

void KYTopBarView::placeRightItems(double x) {
  if (!rightBarItems_) return;
  const double H = frame().size.height;
  // Walks backwards so that the last item ends at x and the list still reads left to right: widths
  // 40 and 30 with x = 290 put the second at 260 and the first at 217.
  for (auto it = rightBarItems_->rbegin(); it != rightBarItems_->rend(); ++it) {
    os::ui::Size s = (*it)->frame().size;
    (*it)->setFrame(os::ui::Rect(x - s.width, (H - s.height) / 2, s.width, s.height));
    x -= s.width + 3;
  }
}

// Made on first use from the status bar's orientation; later changes arrive through
// layoutWithInterfaceOrientation.
KYTopBarViewIphoneLayoutManager* KYTopBarViewIpone::layoutManager() {
  if (!layoutManager_)
    layoutManager_ = KYTopBarViewIphoneLayoutManager::layoutManagerWithInterfaceOrientation(os::ui::Application::shared().statusBarOrientation());
  return layoutManager_.get();
}

void KYTopBarViewIpone::layout() {
  KYTopBarView::layout();
  KYTopBarViewIphoneLayoutManager* manager = layoutManager();
  setFrame(manager->topBarFrame());
  if (os::Ref<os::ui::ImageView> separator = seperatorImageView()) {
    separator->setFrame(manager->seperatorFrame());
    // The separator has a different image for each orientation, so it is set on each layout along
    // with the frame.
    separator->setImage(KYResourceBundle::image(manager->seperatorImage()));
  }
}

void KYTopBarViewIpone::layoutWithInterfaceOrientation(int orientation) {
  KYTopBarView::layoutWithInterfaceOrientation(orientation);
  // The orientation must be stored before layout(), which reads the frames from the manager. The
  // items follow last, because they are centred on the height that layout() has just set.
  layoutManager()->setOrietation(orientation);
  layout();
  layoutLeftBarItems();
  layoutRightBarItems();
}

// One fixed geometry serves both orientations; the separator keeps 20 points free at each end, 20
// to 630 of 650.
void KYTopBarViewIpad::layout() {
  KYTopBarView::layout();
  setFrame(os::ui::Rect(0, 0, 650, 70));
  if (os::Ref<os::ui::ImageView> separator = seperatorImageView()) {
    separator->setFrame(os::ui::Rect(20, 50, 610, 6));
    separator->setImage(KYResourceBundle::image("common_topbar_seperator.png"));
  }
}
