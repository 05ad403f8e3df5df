#pragma once
// The pull-up footer of a list: a footer view kept just below the content of a scroll view (a
// table), and the controller that is fed the scroll view's events by its delegate. Pulled up
// past the pull height the footer shows "release"; let go there it shows "loading", keeps itself
// in view by the scroll view's bottom inset and tells its client to load more. Told that the
// reload finished, it gives the inset back and moves under the new content. Hidden (every page
// loaded) it shows nothing and fires nothing. Main thread only.
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Label.h"
#include "os/ui/WeakPointer.h"

namespace os::ui {

class ScrollView;
class BottomPullRefreshManager;

enum class BottomPullRefreshState { Idle, Pulled, Loading };

class BottomPullRefreshClient {
 public:
  virtual ~BottomPullRefreshClient() = default;
  // After the footer handled a scroll or the end of a drag.
  virtual void bottomPullRefreshScrolled(BottomPullRefreshManager*) {}
  virtual void bottomPullRefreshDragEnded(BottomPullRefreshManager*) {}
  // Let go past the pull height: load the next page, then call tableViewReloadFinished.
  virtual void bottomPullRefreshTriggered(BottomPullRefreshManager*) = 0;
};

// What the footer shows: an arrow (a spinner's place while loading) and a status line.
class BottomPullRefreshView : public View {
 public:
  explicit BottomPullRefreshView(const Rect& frame);

  // 0: dark text, 1: white text, 2: grey text; the background stays clear.
  int colorTheme() const { return theme_; }
  void setColorTheme(int theme);
  // Where the arrow and the line sit across the footer: 0 left, 1 centred, 2 right.
  int contentAlignment() const { return alignment_; }
  void setContentAlignment(int alignment);
  Label* statusLabel() const { return status_.get(); }
  // The spinner in the arrow's place while it loads.
  ActivityIndicatorView* activityIndicator() const { return spinner_.get(); }
  void showState(BottomPullRefreshState state);

  void layoutSubviews() override;
  void drawRect(Canvas& canvas, const Rect& rect) override;
  ViewKind kind() const override { return ViewKind::PullUpFooter; }
  bool isKind(ViewKind k) const override { return k == ViewKind::PullUpFooter || View::isKind(k); }
  std::string shownText() const override { return status_->text(); }

 private:
  Rect arrowRect() const;
  int theme_ = 0, alignment_ = 1;
  BottomPullRefreshState state_ = BottomPullRefreshState::Idle;
  Ref<Label> status_;
  Ref<ActivityIndicatorView> spinner_;
};

class BottomPullRefreshManager : public Object {
 public:
  static Ref<BottomPullRefreshManager> make(double pullHeight, ScrollView* scrollView,
                                            BottomPullRefreshClient* client) {
    return os::make<BottomPullRefreshManager>(pullHeight, scrollView, client);
  }
  // The footer view is added to `scrollView` at once.
  BottomPullRefreshManager(double pullHeight, ScrollView* scrollView, BottomPullRefreshClient* client);
  ~BottomPullRefreshManager() override;

  double pullHeight() const { return pullHeight_; }
  void setPullHeight(double height);
  void setColorTheme(int theme) { view_->setColorTheme(theme); }
  void setContentAlignment(int alignment) { view_->setContentAlignment(alignment); }
  BottomPullRefreshClient* client() const { return client_.get(); }
  void setClient(BottomPullRefreshClient* client) { client_ = client; }
  BottomPullRefreshView* footerView() const { return view_.get(); }
  BottomPullRefreshState state() const { return state_; }

  // The scroll view's events, passed on by its delegate.
  void tableViewScrolled();
  void tableViewReleased();
  void tableViewDidEndDecelerating();
  // The next page arrived (or failed): back to rest under the content.
  void tableViewReloadFinished();
  // Puts the footer just below the content (or the scroll view's bottom when the content is
  // shorter).
  void relocatePullRefreshView();
  // Hidden, the footer fires nothing and gives back what it held of the inset.
  void setPullRefreshViewVisible(bool visible);
  bool isPullRefreshViewVisible() const { return !view_->isHidden(); }

 private:
  // How far the content is pulled up past its end (positive: pulled).
  double pulled() const;
  void setState(BottomPullRefreshState state);
  void giveInsetBack();

  double pullHeight_;
  Weak<ScrollView> scroll_;
  WeakPointer<BottomPullRefreshClient> client_;
  Ref<BottomPullRefreshView> view_;
  BottomPullRefreshState state_ = BottomPullRefreshState::Idle;
  double heldInset_ = 0;  // what loading added to the bottom inset
};

}  // namespace os::ui
