#pragma once
// The kit's standard top bar: a centred title (or title view) with a drop-down arrow, a new-post
// or back button on the left, a more button on the right (and a refresh button on the tablet),
// a separator along the bottom. Taps reach the delegate as an index (tag - 102000): 0 title,
// 1 post or back, 2 refresh, 3 more. The left and right buttons take taps within 40 x 40 around
// their centres; the bar's empty area lets touches through to what is behind it.
#include <string>

#include "REZuzIravurev/UI/KYBaseView.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/WeakPointer.h"

class KYUIGenerator;

class KYProTopBarDelegate {
 public:
  virtual ~KYProTopBarDelegate() = default;
  virtual void kyTopBarButtonDidTapped(int /*index*/) {}
};

class KYProTopBar : public KYBaseView {
 public:
  static constexpr int kTitleTag = 102000;
  static constexpr int kPostTag = 102001;
  static constexpr int kRefreshTag = 102002;
  static constexpr int kMoreTag = 102003;

  // The tablet's or the phone's bar, (0, 0, 650, 56).
  static os::Ref<KYProTopBar> kyProTopBar();
  explicit KYProTopBar(const os::ui::Rect& frame);

  KYProTopBarDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYProTopBarDelegate* delegate) { delegate_ = delegate; }
  const std::string& title() const { return title_; }
  void setTitle(const std::string& title);
  os::ui::View* titleView() const { return titleView_.get(); }
  void setTitleView(const os::Ref<os::ui::View>& view);
  bool isTitleDropDown() const { return isTitleDropDown_; }
  // Turns the arrow: by pi when open, by 2 pi (upright) when closed.
  void setIsTitleDropDown(bool on);
  bool isTool() const { return isTool_; }
  void setTool(bool on);
  void setupToolWithTitle(const std::string& title);
  bool isBackbutton() const { return isBackbutton_; }
  // Makes the left button when there is none and gives it the back or the new-post images.
  void setIsBackbutton(bool on);

  float buttonLeftMinX() const { return buttonLeftMinX_; }
  float buttonRightMaxX() const { return buttonRightMaxX_; }
  float buttonSpace() const { return buttonSpace_; }
  os::ui::ImageView* separatorImage() const { return separatorImage_.get(); }
  os::ui::ImageView* titleIcon() const { return titleIcon_.get(); }
  os::ui::Button* titleButton() const { return titleButton_.get(); }
  os::ui::Button* postButton() const { return postButton_.get(); }
  os::ui::Button* refreshButton() const { return refreshButton_.get(); }
  os::ui::Button* moreButton() const { return moreButton_.get(); }

  // Makes what is missing of the arrow, post, more (and on the tablet refresh) buttons.
  virtual void setupToolButton();
  // 0 the phone's portrait line, 2 the tablet's, anything else the phone's landscape line.
  void setupSeparatorWithType(int type);
  // Puts the arrow one arrow width right of the end of the centred title text.
  void relocationTitleIcon();
  void buttonTapped(os::ui::Button* button);
  os::ui::View* hitTest(os::ui::Point point) override;

 protected:
  ~KYProTopBar() override;
  os::Ref<os::ui::Button> makeToolButton(const char* normal, const char* highlighted, int tag);
  void addProTitleButton();
  // The device variants' tool buttons: the arrow, then the post and more buttons at the ends.
  void addToolButtons();
  void placeSideButtons();

  KYUIGenerator* generator_;
  os::ui::WeakPointer<KYProTopBarDelegate> delegate_;
  std::string title_;
  bool isTitleDropDown_ = false, isTool_ = false, isBackbutton_ = false;
  float buttonLeftMinX_ = 0, buttonRightMaxX_ = 0, buttonSpace_ = 0;
  os::Ref<os::ui::View> titleView_;
  os::Ref<os::ui::ImageView> separatorImage_, titleIcon_;
  os::Ref<os::ui::Button> titleButton_, postButton_, refreshButton_, moreButton_;
};

class KYProTopBarIPhone : public KYProTopBar {
 public:
  explicit KYProTopBarIPhone(const os::ui::Rect& frame);
  void setupToolButton() override;
  void layoutWithInterfaceOrientation(int orientation) override;
  void layoutLandscape();
  void layoutPortrait();
};

class KYProTopBarIPad : public KYProTopBar {
 public:
  explicit KYProTopBarIPad(const os::ui::Rect& frame);
  void setupToolButton() override;
};
