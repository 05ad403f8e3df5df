/*
 * Places a row of views by their centres, with separators in the gaps between them. addSubviews
 * puts them in the view tree and creates the separators; layoutSubviews then computes positions
 * from the stored lists.
 */
#include "REZuzIravurev/UI/KYPlainSegmentedView.h"

#include <algorithm>

#include "REZuzIravurev/UI/KYResourceBundle.h"

KYPlainSegmentedView::KYPlainSegmentedView(const os::ui::Rect& frame, const std::vector<os::Ref<os::ui::View>>& views)
    : KYBaseView(frame) {
  if (!views.empty()) {
    lSubviews_ = views;
    addSubviews(views);
  }
  setBackgroundColor(os::ui::Color::clear());
}

// Replaces the separator list but does not store the views in lSubviews_, which is the list layout
// uses; views added later need setLSubviews as well.
void KYPlainSegmentedView::addSubviews(const std::vector<os::Ref<os::ui::View>>& views) {
  std::vector<os::Ref<os::ui::ImageView>> gaps;
  for (std::size_t i = 0; i < views.size(); ++i) {
    addSubview(views[i]);
    if (i + 1 == views.size()) break;
    os::Ref<os::ui::ImageView> gap =
        os::ui::ImageView::make(os::ui::Rect(), KYResourceBundle::image("login_thirdparty_login_seperator.png"));
    addSubview(gap);
    gaps.push_back(gap);
  }
  lGapViews_ = std::move(gaps);
  setNeedsLayout();
}

void KYPlainSegmentedView::layoutSubviews() {
  KYBaseView::layoutSubviews();
  if (lSubviews_.empty()) return;
  const double W = frame().size.width, H = frame().size.height;
  const double n = static_cast<double>(lSubviews_.size());
  os::ui::Size cell = subviewSize_ == os::ui::Size{} ? lSubviews_.front()->frame().size : subviewSize_;
  // Three cells of 80 in a width of 320 leave gaps of (320 - 240) / 2 = 40: centres at 40, 160 and
  // 280, separators at 100 and 220. A single view would divide by zero, so it gets 0.
  const double gap = lSubviews_.size() == 1 ? 0 : (W - n * cell.width) / (n - 1);
  // Keeps at least one point for the separator; cells too wide for the row then run past its right
  // edge.
  const double g = std::max(1.0, gap);
  for (std::size_t i = 0; i < lSubviews_.size(); ++i)
    lSubviews_[i]->setCenter(os::ui::Point{cell.width * (i + 0.5) + g * i, H / 2});
  for (std::size_t i = 0; i < lGapViews_.size(); ++i) {
    os::ui::ImageView* sep = lGapViews_[i].get();
    os::ui::Rect f = sep->frame();
    sep->setFrame(os::ui::Rect(f.origin.x, f.origin.y, 1, cell.height));
    sep->setCenter(os::ui::Point{cell.width * (i + 1) + g * (i + 0.5), H / 2});
  }
}
