#pragma once
// A full-screen web page under a slim browser bar: back, forward, a refresh button that a loading
// indicator replaces while a page loads, and a close button. The view loads nothing by itself: its
// owner (the delegate) loads pages into webView and decides whether each navigation may start;
// with no network every navigation is refused. Device variants place the subviews per orientation.
// Main thread only.
#include "REZuzIravurev/UI/KYBaseView.h"
#include "REZuzIravurev/UI/KYButton.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/ImageView.h"
#include "os/ui/WebView.h"
#include "os/ui/WeakPointer.h"

class KYUIGenerator;
class KYThirdPartyLoginView;

// Every operation is optional except cancel; the web view's own messages are passed on too.
class KYThirdPartyLoginViewDelegate : public os::ui::WebViewDelegate {
 public:
  virtual void thirdPartyLoginDidCancel(KYThirdPartyLoginView*) = 0;
  virtual void thirdPartyLoginDidGoBack(KYThirdPartyLoginView*) {}
  virtual void thirdPartyLoginDidGoForward(KYThirdPartyLoginView*) {}
  virtual void thirdPartyLoginDidRefresh(KYThirdPartyLoginView*) {}
};

class KYThirdPartyLoginView : public KYBaseView, public os::ui::WebViewDelegate {
 public:
  static constexpr double kBarHeight = 50;

  // The tablet's or the phone's variant over the main screen's bounds, laid out for the status
  // bar's orientation.
  static os::Ref<KYThirdPartyLoginView> kyThirdPartyLoginView();
  // Made and laid out for the status bar's orientation.
  template <class Variant, class... Args>
  static os::Ref<Variant> create(Args&&... args) {
    os::Ref<Variant> v = os::make<Variant>(std::forward<Args>(args)...);
    v->layoutForStatusBar();
    return v;
  }
  explicit KYThirdPartyLoginView(const os::ui::Rect& frame);

  KYThirdPartyLoginViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYThirdPartyLoginViewDelegate* delegate) { delegate_ = delegate; }

  // Bar buttons.
  void back();
  void forward();
  void refresh();
  void dismiss();

  // The web view's messages.
  bool webViewShouldStartLoad(os::ui::WebView* web, const os::net::Request& request,
                              os::ui::WebNavigationType type) override;
  void webViewDidStartLoad(os::ui::WebView* web) override;
  void webViewDidFinishLoad(os::ui::WebView* web) override;
  void webViewDidFailLoad(os::ui::WebView* web, const os::Ref<os::Error>& error) override;

  // Whether the bar shows a load under way.
  bool isLoadingState() const;
  void layoutForStatusBar();
  // Landscape (3 and 4) or portrait, with the variant's width of back and forward.
  void layoutWithInterfaceOrientation(int orientation) override;
  void layoutPortrait() { placeBar(1); }
  void layoutLandscape() { placeBar(4); }

  os::ui::WebView* webView() const { return webView_.get(); }
  os::ui::View* topBar() const { return topBar_.get(); }
  KYButton* backButton() const { return backButton_.get(); }
  KYButton* forwardButton() const { return forwardButton_.get(); }
  KYButton* refreshButton() const { return refreshButton_.get(); }
  os::ui::ActivityIndicatorView* activityIndicatorView() const { return indicator_.get(); }
  KYButton* dismissButton() const { return dismissButton_.get(); }
  os::ui::ImageView* seperatorView() const { return seperator_.get(); }

 protected:
  ~KYThirdPartyLoginView() override;
  // Every frame for the screen of the orientation.
  virtual void placeBar(int orientation);
  // Back's and forward's width: the phone's.
  virtual double barButtonWidth() const { return 45; }
  void idle();

  KYUIGenerator* uiGenerator_;
  os::Ref<os::ui::WebView> webView_;
  os::Ref<os::ui::View> topBar_;
  os::Ref<KYButton> backButton_, forwardButton_, refreshButton_, dismissButton_;
  os::Ref<os::ui::ActivityIndicatorView> indicator_;
  os::Ref<os::ui::ImageView> seperator_;
  os::ui::WeakPointer<KYThirdPartyLoginViewDelegate> delegate_;
};

class KYThirdPartyLoginViewIphone : public KYThirdPartyLoginView {
 public:
  using KYThirdPartyLoginView::KYThirdPartyLoginView;
};

class KYThirdPartyLoginViewIpad : public KYThirdPartyLoginView {
 public:
  using KYThirdPartyLoginView::KYThirdPartyLoginView;

 protected:
  double barButtonWidth() const override { return 50; }
};
