#pragma once
// The forum's top bar, carried by the post list and the personal page: the title button (tag
// 102000) with its drop-down arrow, the new-post (102001) and more (102003) tool buttons and, on
// the tablet, the refresh button (102002) with a spinner that stands in for it while a list
// loads. It is the kit's standard bar with the forum's own bottom rules, title placement and
// delegate: a released control reports its tag minus 102000. Main thread only.
#include <string>

#include "REZuzIravurev/UI/KYProTopBar.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/WeakPointer.h"

class KYBBSTopBarDelegate {
 public:
  virtual ~KYBBSTopBarDelegate() = default;
  virtual void bbsTopBarButtonDidTapped(int /*index*/) {}
};

class KYBBSTopBar : public KYProTopBar, public KYProTopBarDelegate {
 public:
  // The phone's bar at (0, 0, 300, 56) or the tablet's at (0, 0, 575, 56).
  static os::Ref<KYBBSTopBar> kyBBSTopBar();
  explicit KYBBSTopBar(const os::ui::Rect& frame);

  KYBBSTopBarDelegate* delegate() const { return bbsDelegate_.get(); }
  void setDelegate(KYBBSTopBarDelegate* delegate) { bbsDelegate_ = delegate; }

  void setTitle(const std::string& title);
  // 0 "bbs_topbar_separator.png" 280 wide, 1 the 358-wide middle rule, 2 the 535-wide long one.
  void setupSeparatorWithType(int type);
  // The arrow one icon width right of the title text's end, the text counted at most eight
  // ideographs wide.
  void relocationTitleIcon();
  // Tablet only (the phone has no refresh button): the spinner in the refresh button's place.
  void refreshButtonLoading(bool loading);
  os::ui::ActivityIndicatorView* refreshAct() const { return refreshAct_.get(); }

  void kyTopBarButtonDidTapped(int index) override;

 protected:
  // The title button 138 x 48, vertically centred, its centre `offset` left of the bar's.
  void placeTitleButton(double offset);
  // The rule, the tool buttons' ends (the right one 62.5 in from the bar's end), the 60-point gap
  // and the title button.
  void setupBar(int ruleType, float leftMinX, double titleOffset);
  // The tool pieces not made yet; a new title icon starts hidden (shown once there are boards).
  void setupBBSToolButtons();
  os::Ref<os::ui::ActivityIndicatorView> refreshAct_;

 private:
  os::ui::WeakPointer<KYBBSTopBarDelegate> bbsDelegate_;
};

class KYBBSTopBarIPhone : public KYBBSTopBar {
 public:
  explicit KYBBSTopBarIPhone(const os::ui::Rect& frame);
  void setupToolButton() override;
  void layoutWithInterfaceOrientation(int orientation) override;
};

class KYBBSTopBarIPad : public KYBBSTopBar {
 public:
  explicit KYBBSTopBarIPad(const os::ui::Rect& frame);
  void setupToolButton() override;
};
