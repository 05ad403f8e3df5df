/*
 * Draws a list's pull-up footer and runs its three states: idle, pulled and loading. The
 * controller is told of scrolls and releases, measures the pull past the content's end, switches
 * the footer's look and, on a release far enough up, widens the bottom inset and calls the client.
 * Loading lasts until the reload is reported finished or the footer is hidden, and both paths take
 * back only the inset that was added. The scroll view is held weakly, so later steps on it lock it
 * first and are skipped once it is gone.
 */
#include "os/ui/BottomPullRefreshManager.h"

#include <cairo.h>

#include <algorithm>

#include "os/ui/Canvas.h"
#include "os/ui/ScrollView.h"

namespace os::ui {

namespace {

constexpr double kBottomPullArrowW = 14, kBottomPullArrowH = 20, kBottomPullGap = 8, kBottomPullMargin = 20;

// Any value other than 1 and 2 gets the dark colour.
Color bottomPullThemeColor(int theme) {
  switch (theme) {
    case 1: return Color::white(1);
    case 2: return Color::hex(0x929292);
    default: return Color::hex(0x333333);
  }
}

}  // namespace

BottomPullRefreshView::BottomPullRefreshView(const Rect& frame) : View(frame) {
  setAutoresizingMask(kFlexibleWidth);
  status_ = Label::make();
  status_->setFont(Font::system(13));
  addSubview(status_);
  spinner_ = ActivityIndicatorView::make(ActivityIndicatorStyle::Gray);
  addSubview(spinner_);
  // Both calls use the label, and the second also the spinner, so they must come after the
  // subviews are made.
  setColorTheme(0);
  showState(BottomPullRefreshState::Idle);
}

void BottomPullRefreshView::setColorTheme(int theme) {
  theme_ = theme;
  status_->setTextColor(bottomPullThemeColor(theme));
  // The arrow is painted from theme_ in drawRect, so a new label colour alone would leave it in
  // the old one.
  setNeedsDisplay();
}

void BottomPullRefreshView::setContentAlignment(int alignment) {
  alignment_ = alignment;
  setNeedsLayout();
}

void BottomPullRefreshView::showState(BottomPullRefreshState state) {
  state_ = state;
  switch (state) {
    case BottomPullRefreshState::Idle: status_->setText("上拉加载更多"); break;
    case BottomPullRefreshState::Pulled: status_->setText("松开加载更多"); break;
    case BottomPullRefreshState::Loading: status_->setText("加载中..."); break;
  }
  if (state == BottomPullRefreshState::Loading)
    spinner_->startAnimating();
  else
    spinner_->stopAnimating();
  // The new text may have another width, which moves label and arrow; the arrow also flips or
  // gives way to the spinner, hence the redraw too.
  setNeedsLayout();
  setNeedsDisplay();
}

// Measured back from the label's frame, so it is right only once layoutSubviews has placed the
// label.
Rect BottomPullRefreshView::arrowRect() const {
  Rect f = status_->frame();
  return Rect(f.origin.x - kBottomPullGap - kBottomPullArrowW, (bounds().size.height - kBottomPullArrowH) / 2,
              kBottomPullArrowW, kBottomPullArrowH);
}

// Arrow, gap and text are placed as one group. Centred in a width of 320 with text 80 wide, the
// group is 14 + 8 + 80 = 102, so the arrow starts at 109 and the label at 131.
void BottomPullRefreshView::layoutSubviews() {
  Size s = bounds().size;
  Size text = status_->sizeThatFits(Size{s.width, s.height});
  double group = kBottomPullArrowW + kBottomPullGap + text.width;
  double x = alignment_ == 0 ? kBottomPullMargin
             : alignment_ == 2 ? s.width - kBottomPullMargin - group
                               : (s.width - group) / 2;
  status_->setFrame(Rect(x + kBottomPullArrowW + kBottomPullGap, 0, text.width, s.height));
  const Rect arrow = arrowRect();
  spinner_->setCenter(Point{arrow.midX(), arrow.midY()});
}

void BottomPullRefreshView::drawRect(Canvas& canvas, const Rect&) {
  if (state_ == BottomPullRefreshState::Loading) return;
  Rect r = arrowRect();
  Color c = bottomPullThemeColor(theme_);
  cairo_t* cr = canvas.cairo();
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
  // Up while it is pulled too little, down once letting go will load.
  bool up = state_ == BottomPullRefreshState::Idle;
  // The head's base lies just off the middle: in the 20-high box it is 9 down for the up arrow and
  // 11 down for the down arrow, which leaves an 11-high stem either way.
  double stem = 3, headY = up ? r.origin.y + r.size.height * 0.45 : r.origin.y + r.size.height * 0.55;
  cairo_rectangle(cr, r.midX() - stem / 2, up ? headY : r.origin.y, stem,
                  up ? r.maxY() - headY : headY - r.origin.y);
  cairo_fill(cr);
  cairo_move_to(cr, r.origin.x, headY);
  cairo_line_to(cr, r.maxX(), headY);
  cairo_line_to(cr, r.midX(), up ? r.origin.y : r.maxY());
  cairo_close_path(cr);
  cairo_fill(cr);
}

BottomPullRefreshManager::BottomPullRefreshManager(double pullHeight, ScrollView* scrollView,
                                                   BottomPullRefreshClient* client)
    : pullHeight_(pullHeight), scroll_(scrollView), client_(client) {
  double width = scrollView ? scrollView->bounds().size.width : 0;
  view_ = os::make<BottomPullRefreshView>(Rect(0, 0, width, pullHeight));
  if (scrollView) scrollView->addSubview(view_);
  relocatePullRefreshView();
}

BottomPullRefreshManager::~BottomPullRefreshManager() {
  giveInsetBack();
  view_->removeFromSuperview();
}

void BottomPullRefreshManager::setPullHeight(double height) {
  pullHeight_ = height;
  relocatePullRefreshView();
}

// With bounds 400 high, content 1000 and offset 660 the result is 60. Content shorter than the
// bounds counts as filling them, so at rest it gives 0 and not a false pull.
double BottomPullRefreshManager::pulled() const {
  Ref<ScrollView> scroll = scroll_.lock();
  if (!scroll) return 0;
  double height = scroll->bounds().size.height;
  return scroll->contentOffset().y + height - std::max(scroll->contentSize().height, height);
}

void BottomPullRefreshManager::relocatePullRefreshView() {
  Ref<ScrollView> scroll = scroll_.lock();
  if (!scroll) return;
  Size s = scroll->bounds().size;
  Rect want(0, std::max(scroll->contentSize().height, s.height), s.width, pullHeight_);
  // This runs on every reported scroll, so an unchanged frame is not set again.
  if (view_->frame() != want) view_->setFrame(want);
}

void BottomPullRefreshManager::setState(BottomPullRefreshState state) {
  if (state_ == state) return;
  state_ = state;
  view_->showState(state);
}

void BottomPullRefreshManager::tableViewScrolled() {
  // The client's callback may drop the last outside reference; this one keeps the object alive
  // until the method returns.
  Ref<BottomPullRefreshManager> keep(this);
  relocatePullRefreshView();
  if (isPullRefreshViewVisible() && state_ != BottomPullRefreshState::Loading)
    setState(pulled() >= pullHeight_ ? BottomPullRefreshState::Pulled : BottomPullRefreshState::Idle);
  if (BottomPullRefreshClient* c = client()) c->bottomPullRefreshScrolled(this);
}

void BottomPullRefreshManager::tableViewReleased() {
  Ref<BottomPullRefreshManager> keep(this);
  Ref<ScrollView> scroll = scroll_.lock();
  // Decided once, up front: setting Loading below would make the same test fail, and a release
  // while already loading must not fire a second load.
  bool fire = scroll && isPullRefreshViewVisible() && state_ != BottomPullRefreshState::Loading &&
              pulled() >= pullHeight_;
  if (fire) {
    setState(BottomPullRefreshState::Loading);
    // Enough inset that the content comes to rest with the footer in view, however short it is.
    double height = scroll->bounds().size.height;
    // With bounds 400, content 250 and pull height 60 this is 60 + 150 = 210, so content and inset
    // reach 460, the footer's lower edge.
    heldInset_ = pullHeight_ + std::max(0.0, height - scroll->contentSize().height);
    EdgeInsets inset = scroll->contentInset();
    inset.bottom += heldInset_;
    scroll->setContentInset(inset);
  }
  // The end of the drag is reported before the load is triggered, and the client is fetched anew
  // for the second call because the first may have changed it.
  if (BottomPullRefreshClient* c = client()) c->bottomPullRefreshDragEnded(this);
  if (fire)
    if (BottomPullRefreshClient* c = client()) c->bottomPullRefreshTriggered(this);
}

void BottomPullRefreshManager::tableViewDidEndDecelerating() { relocatePullRefreshView(); }

// Subtracts the held amount instead of restoring a saved inset, so changes others made to the
// inset during loading survive. Calling it again with nothing held changes nothing.
void BottomPullRefreshManager::giveInsetBack() {
  Ref<ScrollView> scroll = scroll_.lock();
  if (!scroll || heldInset_ == 0) {
    heldInset_ = 0;
    return;
  }
  EdgeInsets inset = scroll->contentInset();
  inset.bottom = std::max(0.0, inset.bottom - heldInset_);
  heldInset_ = 0;
  scroll->setContentInset(inset);
  // A finger on the list keeps control of the offset. Otherwise the list glides back into the
  // range, which is read after the inset has shrunk.
  if (scroll->isDragging()) return;
  Point at = scroll->contentOffset(), min = scroll->minimumOffset(), max = scroll->maximumOffset();
  Point rest{at.x, std::clamp(at.y, min.y, max.y)};
  if (rest != at) scroll->setContentOffset(rest, true);
}

void BottomPullRefreshManager::tableViewReloadFinished() {
  Ref<BottomPullRefreshManager> keep(this);
  setState(BottomPullRefreshState::Idle);
  giveInsetBack();
  relocatePullRefreshView();
}

// Hiding comes first, so a scroll reported during the steps below cannot change the state. Showing
// again only unhides the view.
void BottomPullRefreshManager::setPullRefreshViewVisible(bool visible) {
  view_->setHidden(!visible);
  if (visible) return;
  setState(BottomPullRefreshState::Idle);
  giveInsetBack();
}

}  // namespace os::ui
