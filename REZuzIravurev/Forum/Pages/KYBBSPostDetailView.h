#pragma once
// The post page's view: the top bar (back, more, on the tablet refresh), the thread's page in a
// web view, and below it the reply bar (picture button, reply field, send button) over the image
// strip, which slides up into sight. Every navigation of the page is refused; the bridge links
// ("nextpage", "imageindex", "userinfo", "replyindex") reach the delegate as a kind and the whole
// link. Main thread only.
#include <string>
#include <vector>

#include "REZuzIravurev/Forum/KYBBSNewPostImage.h"
#include "REZuzIravurev/UI/KYBaseView.h"
#include "REZuzIravurev/UI/KYProTopBar.h"
#include "REZuzIravurev/UI/KYTextField.h"
#include "REZuzIravurev/UI/KYTypeButton.h"
#include "os/ui/Layer.h"
#include "os/ui/PopoverList.h"
#include "os/ui/WebView.h"

class KYBBSPostDetailViewDelegate {
 public:
  virtual ~KYBBSPostDetailViewDelegate() = default;
  virtual void kyMorePopoverViewDidTapped(int /*index*/) {}
  // 0 picture button, 2 send button, 3 refresh, 4 back, 5 more.
  virtual void kyPostDetailButtonDidTapped(int /*code*/) {}
  // 0 next page, 1 image, 2 poster, 3 floor; the whole link.
  virtual void kyWebViewControlDidTapped(int /*kind*/, const std::string& /*param*/) {}
  virtual void kyWebFinishLoad(os::ui::WebView*) {}
  virtual void kyWebFailLoad(os::ui::WebView*, const os::Ref<os::Error>&) {}
};

class KYBBSPostDetailView : public KYBaseView,
                            public KYProTopBarDelegate,
                            public os::ui::WebViewDelegate,
                            public os::ui::PopoverListDelegate {
 public:
  static constexpr int kTagBase = 105000;
  static constexpr double kSlideSeconds = 0.2;

  static os::Ref<KYBBSPostDetailView> kyPostDetailView();
  explicit KYBBSPostDetailView(const os::ui::Rect& frame);

  void setupWebViewWithHtml(const std::optional<std::string>& html);
  std::string bbsWebViewJavascipt(const std::string& script);
  void loadWebViewMoreDataWithHtml(const std::optional<std::string>& html);
  bool isBottomShow() const { return isBottomShow_; }
  void setBottomShow(bool show);
  void setMorePopoverArray(const std::vector<std::string>* items);
  void layoutWithInterfaceOrientation(int orientation) override;

  KYBBSPostDetailViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYBBSPostDetailViewDelegate* delegate) { delegate_ = delegate; }
  KYProTopBar* topBar() const { return topBar_.get(); }
  os::ui::WebView* webView() const { return webView_.get(); }
  os::ui::ScrollView* webScrollView() const { return webView_->scrollView(); }
  os::ui::View* bottomView() const { return bottomView_.get(); }
  os::ui::View* replyBackground() const { return replyBackground_.get(); }
  os::ui::Button* uploadButton() const { return uploadButton_.get(); }
  KYTypeButton* sendButton() const { return sendButton_.get(); }
  KYBorderedTextField* replyTextField() const { return replyTextField_.get(); }
  KYBBSNewPostImage* uploadImageScrollView() const { return uploadImageScrollView_.get(); }
  os::ui::PopoverList* morePopover() const { return morePopover_.get(); }
  os::ui::Point morePopoverCenter() const { return morePopoverCenter_; }
  double bottomDistance() const { return bottomDistance_; }
  const std::vector<std::string>& morePopoverArray() const { return morePopoverArray_; }

  // The top bar's buttons: 1 back, 2 refresh, 3 more.
  void kyTopBarButtonDidTapped(int index) override;
  bool webViewShouldStartLoad(os::ui::WebView*, const os::net::Request& request, os::ui::WebNavigationType) override;
  void webViewDidFinishLoad(os::ui::WebView*) override;
  void webViewDidFailLoad(os::ui::WebView*, const os::Ref<os::Error>& error) override;
  void popoverListDidChooseIndex(os::ui::PopoverList*, int index) override;
  void popoverListDidDismiss(os::ui::PopoverList*) override { morePopover_ = nullptr; }
  os::ui::View* hitTest(os::ui::Point point) override;

 protected:
  // Places the bar and the bottom area (hidden) for a view of this width and height; the device
  // forms give their measures.
  struct Measures {
    double webHeight, barHeight, fieldWidth, fieldHeight, sendWidth, gap, fieldY, stripWidth, pictureX;
  };
  void place(const Measures& m);
  // The more menu points 10 below the more button's centre where the bar has placed it.
  void relocateMorePopoverCenter();
  void buttonTapped(int code);

  bool isBottomShow_ = false;
  double bottomDistance_ = 100;
  os::Ref<os::ui::Layer> bottomBackgroundLayer_;

 private:
  os::ui::WeakPointer<KYBBSPostDetailViewDelegate> delegate_;
  os::Ref<KYProTopBar> topBar_;
  os::Ref<os::ui::PopoverList> morePopover_;
  os::ui::Point morePopoverCenter_;
  os::Ref<os::ui::WebView> webView_;
  os::Ref<os::ui::View> bottomView_, replyBackground_;
  os::Ref<os::ui::Button> uploadButton_;
  os::Ref<KYTypeButton> sendButton_;
  os::Ref<KYBorderedTextField> replyTextField_;
  os::Ref<KYBBSNewPostImage> uploadImageScrollView_;
  std::vector<std::string> morePopoverArray_;
  bool finishTold_ = false, failTold_ = false;
};

class KYBBSPostDetailViewIPhone : public KYBBSPostDetailView {
 public:
  explicit KYBBSPostDetailViewIPhone(const os::ui::Rect& frame);
  void layoutWithInterfaceOrientation(int orientation) override;
};

class KYBBSPostDetailViewIPad : public KYBBSPostDetailView {
 public:
  explicit KYBBSPostDetailViewIPad(const os::ui::Rect& frame);
};
