/*
 * Turns a scroll view's offset into the states Normal, Pulling and Loading and shows them by text,
 * arrow and spinner. Scrolling moves a header between Normal and Pulling; a release past the
 * distance, or for a footer the drag itself, goes to trigger, which saves the inset in restInset_,
 * enlarges it and tells the delegate. dataSourceDidFinishLoading puts the inset back. The scroll
 * view is not stored, so the one passed at the end of a load must be the one that started it.
 */
#include "os/ui/PullRefreshView.h"

#include <cairo.h>

#include <algorithm>
#include <ctime>
#include <numbers>

#include "os/ui/Canvas.h"
#include "os/ui/ScrollView.h"

namespace os::ui {

namespace {

constexpr double kPullRefreshArrowW = 22, kPullRefreshArrowH = 44;

// An arrow pointing down: a stem and a head, in the view's colour.
class PullRefreshArrow final : public View {
 public:
  using View::View;
  Color color = Color::hex(0x576c89);
  void drawRect(Canvas& canvas, const Rect&) override {
    cairo_t* cr = canvas.cairo();
    Size s = bounds().size;
    // At 22 by 44 the stem is 4.4 wide and ends at 26.4, while the head starts at 24.2; the
    // overlap leaves no seam between them.
    double stem = std::max(2.0, s.width * 0.2);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_rectangle(cr, (s.width - stem) / 2, 0, stem, s.height * 0.6);
    cairo_fill(cr);
    cairo_move_to(cr, 0, s.height * 0.55);
    cairo_line_to(cr, s.width, s.height * 0.55);
    cairo_line_to(cr, s.width / 2, s.height);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
};

// Formats in the local time zone with fractions of a second cut off; a time that cannot be
// converted gives an empty string.
std::string pullRefreshDateText(double unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return {};
  char buf[64];
  std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local);
  return "最后更新: " + std::string(buf, n);
}

}  // namespace

PullRefreshView::PullRefreshView(const Rect& frame, PullRefreshKind kind) : View(frame), kind_(kind) {
  setAutoresizingMask(kFlexibleWidth);
  status_ = Label::make();
  status_->setFont(Font::boldSystem(13));
  status_->setTextAlignment(TextAlignment::Center);
  date_ = Label::make();
  date_->setFont(Font::system(12));
  date_->setTextAlignment(TextAlignment::Center);
  arrow_ = os::make<PullRefreshArrow>(Rect(0, 0, kPullRefreshArrowW, kPullRefreshArrowH));
  addSubview(status_);
  addSubview(date_);
  addSubview(arrow_);
  spinner_ = ActivityIndicatorView::make(ActivityIndicatorStyle::Gray);
  addSubview(spinner_);
  applyColors();
  // Needs all the subviews in place. The date line stays empty, since the delegate is asked for it
  // on leaving Loading or through refreshLastUpdatedDate.
  setState(PullRefreshState::Normal);
}

void PullRefreshView::setArrowAlignment(int alignment) {
  arrowAlignment_ = alignment;
  setNeedsLayout();
}

void PullRefreshView::setColorStyle(int style) {
  colorStyle_ = style;
  applyColors();
}

// Also overwrites text colours that a page has set on the two labels, so such colours must be set
// after the style.
void PullRefreshView::applyColors() {
  Color text = colorStyle_ == 1 ? Color::hex(0x929292) : Color::hex(0x576c89);
  setBackgroundColor(colorStyle_ == 1 ? std::nullopt : std::optional<Color>(Color::hex(0xe2e7ed)));
  status_->setTextColor(text);
  date_->setTextColor(text);
  // The cast holds because arrow_ is assigned once, in the constructor, with this type.
  static_cast<PullRefreshArrow*>(arrow_.get())->color = text;
  arrow_->setNeedsDisplay();
}

void PullRefreshView::layoutSubviews() {
  Size s = bounds().size;
  // The lines sit at the edge that comes into view: the bottom of a header, the top of a footer.
  double top = kind_ == PullRefreshKind::Header ? s.height - 60 : 0;
  status_->setFrame(Rect(0, top + 12, s.width, 20));
  date_->setFrame(Rect(0, top + 32, s.width, 18));
  double x = 25;
  if (arrowAlignment_ == 1) {
    double textWidth = status_->sizeThatFits(Size{s.width, 20}).width;
    // With a width of 320 and a text of 80 this is 120 - 22 - 12 = 86: the arrow ends at 108, 12
    // short of the text.
    x = std::max(0.0, (s.width - textWidth) / 2 - kPullRefreshArrowW - 12);
  }
  // Placed by its centre, which the half turn set in setState does not move.
  arrow_->setCenter(Point{x + kPullRefreshArrowW / 2, top + 30});
  spinner_->setCenter(arrow_->center());
}

void PullRefreshView::setState(PullRefreshState state) {
  PullRefreshState old = state_;
  state_ = state;
  // Text, arrow and spinner are all rewritten below, so a running load shown over them is gone.
  runningLoadShown_ = false;
  switch (state) {
    case PullRefreshState::Pulling:
      status_->setText(kind_ == PullRefreshKind::Header ? "松开即可刷新" : "松开即可加载");
      break;
    case PullRefreshState::Normal:
      status_->setText(kind_ == PullRefreshKind::Header ? "下拉刷新" : "上拉加载更多");
      if (old == PullRefreshState::Loading) refreshLastUpdatedDate();
      break;
    case PullRefreshState::Loading:
      status_->setText("加载中...");
      break;
  }
  arrow_->setHidden(state == PullRefreshState::Loading);
  if (state == PullRefreshState::Loading)
    spinner_->startAnimating();
  else
    spinner_->stopAnimating();
  // A header's arrow points down, a footer's up, and each turns over once the pull is enough.
  bool pointsDown = (kind_ == PullRefreshKind::Header) != (state == PullRefreshState::Pulling);
  // Turned at once: a half turn animated by its matrix would pass through a flat one.
  arrow_->setTransform(pointsDown ? Transform() : Transform::rotation(std::numbers::pi));
  // The arrow's place can depend on the width of the status text, which may have changed.
  setNeedsLayout();
}

void PullRefreshView::refreshLastUpdatedDate() {
  std::optional<double> when;
  if (PullRefreshViewDelegate* d = delegate()) when = d->pullRefreshViewLastUpdated(this);
  date_->setText(when ? pullRefreshDateText(*when) : std::string());
}

// A header at offset -70 is pulled by 70. For a footer with content 1000 high in a view of 400,
// offset 670 gives 670 + 400 - 1000 = 70; content shorter than the view counts as 400, so offset
// 70 also gives 70.
double PullRefreshView::pulled(const ScrollView* scrollView) const {
  Point offset = scrollView->contentOffset();
  if (kind_ == PullRefreshKind::Header) return -offset.y;
  double height = scrollView->bounds().size.height;
  return offset.y + height - std::max(scrollView->contentSize().height, height);
}

bool PullRefreshView::dataSourceLoading() {
  PullRefreshViewDelegate* d = delegate();
  return d && d->pullRefreshViewIsLoading(this);
}

// The references keep both views alive through the inset change and the delegate's call. Loading
// is set first so that a scroll event raised by the new inset cannot trigger again, and the
// delegate comes last so that it may finish the load at once, with restInset_ already saved.
void PullRefreshView::trigger(ScrollView* scrollView) {
  Ref<View> keep(this);
  Ref<View> keepScroll(scrollView);
  setState(PullRefreshState::Loading);
  EdgeInsets inset = scrollView->contentInset();
  if (kind_ == PullRefreshKind::Header) {
    restInset_ = inset.top;
    inset.top = std::max(inset.top, kLoadingInset);
  } else {
    restInset_ = inset.bottom;
    double height = scrollView->bounds().size.height;
    // Short content needs the empty space below it covered as well: 100 of content in a view of
    // 400 gives 60 + 300 = 360.
    inset.bottom = std::max(inset.bottom, kLoadingInset + std::max(0.0, height - scrollView->contentSize().height));
  }
  scrollView->setContentInset(inset);
  if (PullRefreshViewDelegate* d = delegate()) d->pullRefreshViewDidTriggerRefresh(this);
}

void PullRefreshView::scrollViewDidScroll(ScrollView* scrollView) {
  if (!scrollView || isHidden()) return;
  double d = pulled(scrollView);
  if (state_ == PullRefreshState::Loading) {
    // Scrolled back over the header while it loads, the content may cover it.
    if (kind_ == PullRefreshKind::Header) {
      EdgeInsets inset = scrollView->contentInset();
      // With a rest inset of 0, a pull of 30 gives 30, one of 80 gives 60 and a negative one 0.
      // The bounds are ordered by min and max because the rest inset may exceed kLoadingInset, and
      // clamp requires low before high.
      double top = std::clamp(d, std::min(restInset_, kLoadingInset), std::max(restInset_, kLoadingInset));
      if (inset.top != top) {
        inset.top = top;
        scrollView->setContentInset(inset);
      }
    }
    return;
  }
  // Movement without a finger down changes no state here.
  if (!scrollView->isDragging()) return;
  if (d > 0 && dataSourceLoading()) {
    // A load of the page's own is running: the view shows it instead of offering another.
    if (state_ == PullRefreshState::Pulling) setState(PullRefreshState::Normal);
    showRunningLoad(true);
    return;
  }
  showRunningLoad(false);
  // The footer skips Pulling; once triggered, the Loading check above stops further events of the
  // same drag from firing again.
  if (kind_ == PullRefreshKind::Footer) {
    if (d >= kTriggerDistance) trigger(scrollView);
    return;
  }
  if (state_ == PullRefreshState::Pulling && d < kTriggerDistance)
    setState(PullRefreshState::Normal);
  else if (state_ == PullRefreshState::Normal && d >= kTriggerDistance)
    setState(PullRefreshState::Pulling);
}

// Changes the look but not state_, so no inset is taken and none has to be given back. Switching
// off repaints the current state through setState, which also clears the flag.
void PullRefreshView::showRunningLoad(bool on) {
  if (runningLoadShown_ == on) return;
  runningLoadShown_ = on;
  if (on) {
    status_->setText("加载中...");
    arrow_->setHidden(true);
    spinner_->startAnimating();
  } else {
    setState(state_);
  }
}

void PullRefreshView::scrollViewDidEndDragging(ScrollView* scrollView) {
  if (!scrollView || isHidden() || state_ == PullRefreshState::Loading) return;
  if (pulled(scrollView) >= kTriggerDistance && !dataSourceLoading())
    trigger(scrollView);
  else
    setState(PullRefreshState::Normal);
}

void PullRefreshView::scrollViewDidEndDecelerating(ScrollView* scrollView) {
  // Content that came to rest past the trigger distance (an offset animated there rather than a
  // finger) refreshes as a release there would.
  scrollViewDidEndDragging(scrollView);
}

void PullRefreshView::dataSourceDidFinishLoading(ScrollView* scrollView) {
  bool wasLoading = state_ == PullRefreshState::Loading;
  // Leaves Loading before the inset is touched; otherwise a scroll event raised by that change
  // could set the header's inset again.
  setState(PullRefreshState::Normal);
  // Told at rest (a load the view did not start) it leaves the insets alone.
  if (!scrollView || !wasLoading) return;
  Ref<View> keep(scrollView);
  EdgeInsets inset = scrollView->contentInset();
  (kind_ == PullRefreshKind::Header ? inset.top : inset.bottom) = restInset_;
  scrollView->setContentInset(inset);
  // While a finger is down the offset is left to the drag.
  if (scrollView->isDragging()) return;
  Point at = scrollView->contentOffset(), min = scrollView->minimumOffset(), max = scrollView->maximumOffset();
  Point rest{at.x, std::clamp(at.y, min.y, max.y)};
  // Animated back over the scroll view's settling time.
  if (rest != at) scrollView->setContentOffset(rest, true);
}

}  // namespace os::ui
