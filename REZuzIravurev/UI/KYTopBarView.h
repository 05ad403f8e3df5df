#pragma once
// The simpler top bar: a title label, a back button and lists of left and right bar items, laid
// out per device (the phone's by a layout manager for the orientation).
#include <optional>
#include <string>
#include <vector>

#include "REZuzIravurev/UI/KYBaseView.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/WeakPointer.h"

class KYUIGenerator;
class KYTopBarView;

class KYTopBarViewDelegate {
 public:
  virtual ~KYTopBarViewDelegate() = default;
  virtual void topBarDidTriggerBack(KYTopBarView*) {}
};

// Frames of a page for an interface orientation (3 and 4 landscape).
class KYViewLayoutManager : public os::Object {
 public:
  // None here; the phone's top-bar manager answers a new manager.
  static os::Ref<KYViewLayoutManager> layoutManagerWithInterfaceOrientation(int) { return nullptr; }
  explicit KYViewLayoutManager(int orientation) : orietation_(orientation) {}
  int orietation() const { return orietation_; }
  void setOrietation(int orientation) { orietation_ = orientation; }
  os::ui::Rect contentViewFrame() const;

 protected:
  bool landscape() const { return orietation_ == 3 || orietation_ == 4; }
  int orietation_;
};

class KYTopBarViewIphoneLayoutManager : public KYViewLayoutManager {
 public:
  static os::Ref<KYTopBarViewIphoneLayoutManager> layoutManagerWithInterfaceOrientation(int orientation) {
    return os::make<KYTopBarViewIphoneLayoutManager>(orientation);
  }
  using KYViewLayoutManager::KYViewLayoutManager;
  os::ui::Rect topBarFrame() const;
  os::ui::Rect seperatorFrame() const;
  const char* seperatorImage() const;
};

class KYTopBarView : public KYBaseView {
 public:
  // The tablet's or the phone's bar, laid out.
  static os::Ref<KYTopBarView> kyTopBarView();
  // Made and laid out for its device.
  template <class Variant>
  static os::Ref<Variant> create() {
    os::Ref<Variant> bar = os::make<Variant>();
    bar->layout();
    return bar;
  }
  KYTopBarView();

  KYTopBarViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYTopBarViewDelegate* delegate) { delegate_ = delegate; }
  void setTitle(const std::string& title);
  os::ui::View* titleView() const { return titleView_.get(); }
  void setTitleView(const os::Ref<os::ui::View>& view);
  bool hidesBackButton() const { return hidesBackButton_; }
  void setHidesBackButton(bool hides);
  // None removes the old items; a list hides the back button.
  void setLeftBarItems(const std::optional<std::vector<os::Ref<os::ui::View>>>& items);
  void setRightBarItems(const std::optional<std::vector<os::Ref<os::ui::View>>>& items);
  const std::optional<std::vector<os::Ref<os::ui::View>>>& leftBarItems() const { return leftBarItems_; }
  const std::optional<std::vector<os::Ref<os::ui::View>>>& rightBarItems() const { return rightBarItems_; }
  os::Ref<os::ui::Label> titleLabel() const { return titleLabel_.lock(); }
  os::Ref<os::ui::Button> backButton() const { return backButton_.lock(); }
  os::Ref<os::ui::ImageView> seperatorImageView() const { return seperatorImageView_.lock(); }

  void back();
  virtual void layout() {}
  virtual void layoutLeftBarItems() {}
  virtual void layoutRightBarItems() {}
  void layoutSubviews() override;

 protected:
  void placeLeftItems(double startX);
  void placeRightItems(double startX);

  KYUIGenerator* uiGenerator_;
  bool hidesBackButton_ = false;
  os::ui::WeakPointer<KYTopBarViewDelegate> delegate_;
  os::Weak<os::ui::Label> titleLabel_;
  os::Ref<os::ui::View> titleView_;
  os::Weak<os::ui::Button> backButton_;
  std::optional<std::vector<os::Ref<os::ui::View>>> leftBarItems_, rightBarItems_;
  os::Weak<os::ui::ImageView> seperatorImageView_;
};

class KYTopBarViewIpone : public KYTopBarView {
 public:
  void layout() override;
  void layoutWithInterfaceOrientation(int orientation) override;
  void layoutLeftBarItems() override { placeLeftItems(10); }
  void layoutRightBarItems() override { placeRightItems(frame().size.width - 10); }
  KYTopBarViewIphoneLayoutManager* layoutManager();

 private:
  os::Ref<KYTopBarViewIphoneLayoutManager> layoutManager_;
};

class KYTopBarViewIpad : public KYTopBarView {
 public:
  void layout() override;
  void layoutLeftBarItems() override { placeLeftItems(20); }
  void layoutRightBarItems() override { placeRightItems(630); }
};
