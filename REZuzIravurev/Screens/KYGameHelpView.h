#pragma once
// The game help page: a web-page view with one more bar button, home, which loads the help
// address again; and its controller, presented over the game's controller, which dismisses itself
// and tells the game (kKyCPLeaveGameHelpNotification) when the player closes it. Main thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "REZuzIravurev/Screens/KYThirdPartyLoginView.h"

class KYGameHelpView : public KYThirdPartyLoginView {
 public:
  // The tablet's or the phone's variant over the main screen's bounds for `url`.
  static os::Ref<KYGameHelpView> kyGameHelpViewWithUrl(const std::optional<std::string>& url);
  KYGameHelpView(const os::ui::Rect& frame, const std::optional<std::string>& url);

  // Loads the help address; "加载失败" on the view without one.
  void startLoad();
  void home() { startLoad(); }

  KYButton* homeButton() const { return homeButton_.get(); }
  const std::optional<std::string>& helpUrl() const { return helpUrl_; }

 protected:
  // The web page's frames, and the home button's.
  void placeBar(int orientation) override;

 private:
  os::Ref<KYButton> homeButton_;
  std::optional<std::string> helpUrl_;
};

class KYGameHelpViewIphone : public KYGameHelpView {
 public:
  using KYGameHelpView::KYGameHelpView;
};

class KYGameHelpViewIpad : public KYGameHelpView {
 public:
  using KYGameHelpView::KYGameHelpView;

 protected:
  double barButtonWidth() const override { return 50; }
};

class KYGameHelpWebViewController : public KYBaseViewController, public KYThirdPartyLoginViewDelegate {
 public:
  explicit KYGameHelpWebViewController(const std::optional<std::string>& url) : loadingUrl_(url) {}
  ~KYGameHelpWebViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  // Loads the help page when the network is reachable (else the network toast).
  void loadContent();
  void willRotateToInterfaceOrientation(int orientation, double duration) override;

  void thirdPartyLoginDidCancel(KYThirdPartyLoginView*) override;
  void thirdPartyLoginDidRefresh(KYThirdPartyLoginView*) override { loadContent(); }
  bool webViewShouldStartLoad(os::ui::WebView*, const os::net::Request&, os::ui::WebNavigationType) override {
    return true;
  }

  KYGameHelpView* gameHelpView() const { return gameHelpView_; }
  const std::optional<std::string>& loadingUrl() const { return loadingUrl_; }

 private:
  KYGameHelpView* gameHelpView_ = nullptr;  // the controller's view
  std::optional<std::string> loadingUrl_;
};
