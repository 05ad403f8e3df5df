#pragma once
// The user centre's frame view: a side bar with two tabs (0 the personal page, 1 the forum's post
// list) and the content area that shows one of them. It makes no requests and holds no data:
// every control reports to one delegate, the host, which decides what happens; a tab touch alone
// changes nothing on screen, only setSideBarIndex does. The phone lays the bar along the bottom in
// portrait and down the left in landscape; the tablet keeps one layout. Main thread only.
#include <string>
#include <vector>

#include "REZuzIravurev/UI/KYBaseView.h"
#include "REZuzIravurev/UI/KYBBSControls.h"
#include "REZuzIravurev/UserCenter/KYPersonalSettingView.h"
#include "REZuzIravurev/UserCenter/KYPostListView.h"
#include "os/ui/WeakPointer.h"

class KYUIGenerator;

class KYBBSSideBarDelegate {
 public:
  virtual ~KYBBSSideBarDelegate() = default;
  // A tab button was released inside itself: its tag minus 101000.
  virtual void sideBarButtonDidTouchDown(int index) = 0;
};

// Everything the frame view's one delegate (the host) answers.
class KYBBSViewDelegate : public KYBBSSideBarDelegate,
                          public KYPersonalSettingViewDelegate,
                          public KYPostListViewDelegate {};

class KYBBSSideBar : public KYBaseView {
 public:
  static constexpr int kButtonTagBase = 101000;
  // The phone's bar (0, 0, 300, 67) or the tablet's (0, 0, 75, 550).
  static os::Ref<KYBBSSideBar> kyBBSSideBar();
  explicit KYBBSSideBar(const os::ui::Rect& frame);
  ~KYBBSSideBar() override;

  KYBBSSideBarDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYBBSSideBarDelegate* delegate) { delegate_ = delegate; }
  int index() const { return index_; }
  // Styles every tab as not selected, then the tab `index` as selected.
  void setIndex(int index);
  void resetButton();
  void buttonTouchDownUp(os::ui::Button* button);
  // {title, normal image, highlighted image} per tab.
  const std::vector<std::vector<std::string>>& buttonImageInfo() const { return buttonImageInfo_; }
  const std::vector<os::Ref<KYBBSSideBarButtonIPad>>& buttonContainer() const { return buttonContainer_; }

 protected:
  // Makes the tab buttons with these frames.
  void addButton(bool pad);

  KYUIGenerator* generator_;

 private:
  os::ui::WeakPointer<KYBBSSideBarDelegate> delegate_;
  int index_ = 0;
  std::vector<std::vector<std::string>> buttonImageInfo_;
  std::vector<os::Ref<KYBBSSideBarButtonIPad>> buttonContainer_;
};

class KYBBSSideBarIPhone : public KYBBSSideBar {
 public:
  explicit KYBBSSideBarIPhone(const os::ui::Rect& frame);
  void layoutWithInterfaceOrientation(int orientation) override;
};

class KYBBSSideBarIPad : public KYBBSSideBar {
 public:
  explicit KYBBSSideBarIPad(const os::ui::Rect& frame);
};

class KYBBSView : public KYBaseView {
 public:
  // The phone's frame view (0, 0, 300, 446) or the tablet's (0, 0, 650, 550).
  static os::Ref<KYBBSView> kyBBSView();
  explicit KYBBSView(const os::ui::Rect& frame);
  ~KYBBSView() override;

  // Hands the delegate on to the side bar, the personal page and the post list.
  void setDelegate(KYBBSViewDelegate* delegate);
  int sideBarIndex() const { return sideBarIndex_; }
  void setSideBarIndex(int index);
  // The personal page is hidden exactly when the tab is 1, the post list exactly when it is not.
  void contentViewSwitch(int index);
  // The spinning tile in the game strip until the icons come.
  void setupMyGameImageLoading();

  KYBBSSideBar* sideBar() const { return sideBar_.get(); }
  KYPersonalSettingView* personalSettingView() const { return personalSettingView_.get(); }
  KYPostListView* postListView() const { return postListView_.get(); }

 private:
  int sideBarIndex_ = 0;
  os::Ref<KYBBSSideBar> sideBar_;
  os::Ref<KYPersonalSettingView> personalSettingView_;
  os::Ref<KYPostListView> postListView_;
};

class KYBBSViewIPhone : public KYBBSView {
 public:
  explicit KYBBSViewIPhone(const os::ui::Rect& frame);
  void layoutWithInterfaceOrientation(int orientation) override;
};

class KYBBSViewIPad : public KYBBSView {
 public:
  explicit KYBBSViewIPad(const os::ui::Rect& frame);
};
