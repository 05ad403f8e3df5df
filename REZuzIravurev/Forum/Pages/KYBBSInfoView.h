#pragma once
// The forum profile's view: the top bar "论坛资料", the avatar and name, the buttons to the
// player's favourites and own threads (hidden on another player's profile), and two groups of
// figure cells. Plus the two widgets it is made of: a rounded cell with a label pair, and a
// rounded button with an arrow. Main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "REZuzIravurev/UI/KYBaseView.h"
#include "REZuzIravurev/UI/KYProTopBar.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/ScrollView.h"

// A rounded box with a left and a right text; `corners` picks the rounded corners (1 top left,
// 2 top right, 4 bottom left, 8 bottom right).
class KYInfoCellView : public KYBaseView {
 public:
  static constexpr std::uint32_t kAllCorners = 0xffffffffu;
  static os::Ref<KYInfoCellView> initWithFrame(const os::ui::Rect& frame, std::uint32_t corners = kAllCorners) {
    return os::make<KYInfoCellView>(frame, corners);
  }
  explicit KYInfoCellView(const os::ui::Rect& frame = os::ui::Rect(), std::uint32_t corners = kAllCorners);

  const std::optional<std::string>& leftText() const { return leftText_; }
  void setLeftText(const std::optional<std::string>& text);
  const std::optional<std::string>& rightText() const { return rightText_; }
  void setRightText(const std::optional<std::string>& text);
  std::uint32_t corners() const { return corners_; }
  void setCorners(std::uint32_t corners);
  void setFrame(const os::ui::Rect& frame) override;
  void drawRect(os::ui::Canvas& canvas, const os::ui::Rect& rect) override;
  std::string shownText() const override { return leftText_.value_or("") + " " + rightText_.value_or(""); }

  os::ui::Label* leftLabel() const { return leftLabel_.get(); }
  os::ui::Label* rightLabel() const { return rightLabel_.get(); }

 private:
  void place(os::ui::Label& label, const std::optional<std::string>& text, bool left);

  os::ui::Color borderColor_ = os::ui::Color::rgba(0.83, 0.83, 0.83);
  float fontSize_ = 16;
  os::Ref<os::ui::Label> leftLabel_, rightLabel_;
  std::optional<std::string> leftText_, rightText_;
  std::uint32_t corners_;
};

// A rounded white button with its title at the left and an arrow at the right.
class KYInfoCellButton : public os::ui::Button {
 public:
  explicit KYInfoCellButton(const os::ui::Rect& frame);
  const os::Ref<os::ui::Image>& rightImage() const { return rightImage_; }
  void setRightImage(const os::Ref<os::ui::Image>& image);
  void setFrame(const os::ui::Rect& frame) override;
  void relocateRightView();
  void drawRect(os::ui::Canvas& canvas, const os::ui::Rect& rect) override;
  os::ui::ImageView* rightView() const { return rightView_.get(); }

 private:
  os::Ref<os::ui::ImageView> rightView_;
  os::Ref<os::ui::Image> rightImage_;
  os::ui::Color borderColor_ = os::ui::Color::rgba(0.83, 0.83, 0.83);
};

class KYBBSInfoViewDelegate : public KYProTopBarDelegate {
 public:
  // 0 my favourites, 1 my threads.
  virtual void kyBBSInfoViewButtonDidTapped(int /*index*/) {}
};

class KYBBSInfoView : public KYBaseView {
 public:
  static constexpr int kTagBase = 106000;

  static os::Ref<KYBBSInfoView> kyBBSInfoView() { return kyBBSInfoViewWithHidesInfoButton(false); }
  static os::Ref<KYBBSInfoView> kyBBSInfoViewWithHidesInfoButton(bool hides);
  KYBBSInfoView(const os::ui::Rect& frame, bool hidesMineInfoButton);

  KYBBSInfoViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYBBSInfoViewDelegate* delegate);
  void buttonDidTapped(os::ui::Button* button);
  void layoutWithInterfaceOrientation(int orientation) override;

  bool hidesMineInfoButton() const { return hidesMineInfoButton_; }
  KYProTopBar* topBar() const { return topBar_.get(); }
  os::ui::ScrollView* scrollContentView() const { return scrollContentView_.get(); }
  os::ui::ImageView* avatarImageView() const { return avatarImageView_.get(); }
  os::ui::Label* userNameLabel() const { return userNameLabel_.get(); }
  KYInfoCellButton* myFavorButton() const { return myFavorButton_.get(); }
  KYInfoCellButton* myThreadButton() const { return myThreadButton_.get(); }
  // In layout order: group, registered, online, last visit, last post, other, credits, silver
  // coins, coupons, claw credit.
  KYInfoCellView* cell(int index) const { return cells_[index].get(); }
  static constexpr int kCellCount = 10;
  enum Cell { kUserGroup, kRegistDate, kOnLineTime, kLastLoginDate, kLastPostDate, kOther, kIntegral, kCoin,
              kPrestige, kPopular };

 protected:
  void layoutPortrait();
  // Two columns: cell size and row step, the left x, the avatar's y, the buttons' size and gap.
  void layoutColumns(double cellWidth, double rightWidth, double cellHeight, double step, double left,
                     double avatarY, os::ui::Size button, double groupGap);

 private:
  bool hidesMineInfoButton_;
  os::ui::WeakPointer<KYBBSInfoViewDelegate> delegate_;
  os::Ref<os::ui::ScrollView> scrollContentView_;
  os::Ref<KYProTopBar> topBar_;
  os::Ref<os::ui::ImageView> avatarImageView_;
  os::Ref<os::ui::Label> userNameLabel_;
  os::Ref<KYInfoCellButton> myFavorButton_, myThreadButton_;
  os::Ref<KYInfoCellView> cells_[kCellCount];
};

class KYBBSInfoViewIPhone : public KYBBSInfoView {
 public:
  KYBBSInfoViewIPhone(const os::ui::Rect& frame, bool hides);
  void layoutWithInterfaceOrientation(int orientation) override;
};

class KYBBSInfoViewIPad : public KYBBSInfoView {
 public:
  KYBBSInfoViewIPad(const os::ui::Rect& frame, bool hides);
};
