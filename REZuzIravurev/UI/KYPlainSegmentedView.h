#pragma once
// A row that spreads a few views evenly over its width, with a one-point separator image between
// each pair; every view keeps its size and is centred at half the row's height.
#include <vector>

#include "REZuzIravurev/UI/KYBaseView.h"
#include "os/ui/ImageView.h"

class KYPlainSegmentedView : public KYBaseView {
 public:
  static os::Ref<KYPlainSegmentedView> plainSegmentedViewWithSubviews(const std::vector<os::Ref<os::ui::View>>& views) {
    return os::make<KYPlainSegmentedView>(os::ui::Rect(), views);
  }
  static os::Ref<KYPlainSegmentedView> plainSegmentedViewWithFrame(const os::ui::Rect& frame,
                                                                   const std::vector<os::Ref<os::ui::View>>& views) {
    return os::make<KYPlainSegmentedView>(frame, views);
  }
  explicit KYPlainSegmentedView(const os::ui::Rect& frame = os::ui::Rect(),
                                const std::vector<os::Ref<os::ui::View>>& views = {});

  // Adds the views in order with a separator after each but the last.
  void addSubviews(const std::vector<os::Ref<os::ui::View>>& views);
  const std::vector<os::Ref<os::ui::View>>& lSubviews() const { return lSubviews_; }
  void setLSubviews(std::vector<os::Ref<os::ui::View>> views) { lSubviews_ = std::move(views); }
  const std::vector<os::Ref<os::ui::ImageView>>& lGapViews() const { return lGapViews_; }
  void setLGapViews(std::vector<os::Ref<os::ui::ImageView>> views) { lGapViews_ = std::move(views); }
  // The size of one cell; (0, 0): the first view's.
  os::ui::Size subviewSize() const { return subviewSize_; }
  void setSubviewSize(os::ui::Size size) { subviewSize_ = size; }

  void layoutSubviews() override;

 private:
  std::vector<os::Ref<os::ui::View>> lSubviews_;
  std::vector<os::Ref<os::ui::ImageView>> lGapViews_;
  os::ui::Size subviewSize_;
};
