#pragma once
// A pull-to-refresh view of a scroll view (a table): the header kind sits above the first row,
// the footer kind below the last one. It is told the scroll view's events by the scroll view's
// delegate (did scroll, did end dragging, did end decelerating); pulled past the trigger
// distance it shows "release", and let go there it asks its delegate whether the data source is
// loading and, when not, tells it to refresh, shows "loading" and keeps itself in view by the
// scroll view's inset (pulled while a load of the data source's own runs, it shows that load and
// starts nothing). Told that loading finished, it gives the inset back and the content
// settles. A status line, the date of the last update (asked of the delegate) and an arrow that
// turns over when the pull is far enough. Main thread only.
//
// The older footer kind is fed only the scrolling (its pages pass the end of a drag to the
// header alone), so it fires as soon as it is dragged past the trigger distance.
#include <optional>

#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Label.h"
#include "os/ui/WeakPointer.h"

namespace os::ui {

class ScrollView;
class PullRefreshView;

enum class PullRefreshKind { Header = 0, Footer = 1 };
enum class PullRefreshState { Pulling, Normal, Loading };

class PullRefreshViewDelegate {
 public:
  virtual ~PullRefreshViewDelegate() = default;
  // Let go past the trigger distance while the data source was not loading.
  virtual void pullRefreshViewDidTriggerRefresh(PullRefreshView*) = 0;
  virtual bool pullRefreshViewIsLoading(PullRefreshView*) { return false; }
  // Seconds since the Unix epoch; none: no date is shown.
  virtual std::optional<double> pullRefreshViewLastUpdated(PullRefreshView*) { return std::nullopt; }
};

class PullRefreshView : public View {
 public:
  static Ref<PullRefreshView> make(const Rect& frame, PullRefreshKind kind = PullRefreshKind::Header) {
    return os::make<PullRefreshView>(frame, kind);
  }
  PullRefreshView(const Rect& frame, PullRefreshKind kind);

  // How far past the content's edge a pull must go to refresh, and the inset kept while loading.
  static constexpr double kTriggerDistance = 65;
  static constexpr double kLoadingInset = 60;

  PullRefreshKind refreshKind() const { return kind_; }
  PullRefreshState state() const { return state_; }
  PullRefreshViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(PullRefreshViewDelegate* delegate) { delegate_ = delegate; }

  // 0: the arrow at the left edge; 1: the arrow just left of the centred status text.
  int arrowAlignment() const { return arrowAlignment_; }
  void setArrowAlignment(int alignment);
  // 0: dark blue-grey text on a light blue-grey band; 1: grey text over whatever is behind.
  int colorStyle() const { return colorStyle_; }
  void setColorStyle(int style);
  // The status line ("下拉刷新", "松开即可刷新", "加载中...") and the date line; pages set their
  // font and colour.
  Label* statusLabel() const { return status_.get(); }
  // The spinner in the arrow's place while a load runs.
  ActivityIndicatorView* activityIndicator() const { return spinner_.get(); }
  Label* lastUpdatedLabel() const { return date_.get(); }
  // Asks the delegate for the date of the last update and shows it.
  void refreshLastUpdatedDate();

  // The scroll view's events, passed on by its delegate.
  void scrollViewDidScroll(ScrollView* scrollView);
  void scrollViewDidEndDragging(ScrollView* scrollView);
  void scrollViewDidEndDecelerating(ScrollView* scrollView);
  // The data source finished loading: back to rest, the inset given back.
  void dataSourceDidFinishLoading(ScrollView* scrollView);

  void layoutSubviews() override;
  ViewKind kind() const override { return ViewKind::PullRefresh; }
  bool isKind(ViewKind k) const override { return k == ViewKind::PullRefresh || View::isKind(k); }
  std::string shownText() const override { return status_->text(); }

 private:
  // How far the content is pulled past its edge on this view's side (positive: pulled).
  double pulled(const ScrollView* scrollView) const;
  bool dataSourceLoading();
  void trigger(ScrollView* scrollView);
  void setState(PullRefreshState state);
  // "Loading" shown for a load the data source runs on its own, while the view is at rest.
  void showRunningLoad(bool on);
  void applyColors();

  PullRefreshKind kind_;
  PullRefreshState state_ = PullRefreshState::Normal;
  WeakPointer<PullRefreshViewDelegate> delegate_;
  int arrowAlignment_ = 0, colorStyle_ = 0;
  Ref<Label> status_, date_;
  Ref<View> arrow_;
  Ref<ActivityIndicatorView> spinner_;
  bool runningLoadShown_ = false;
  double restInset_ = 0;  // the scroll view's inset on this side before loading took it
};

}  // namespace os::ui
