#pragma once
// The 44-point bar at the top of the older window's pages: a centred white title, an optional
// left button (settings or back look), an optional right button (close, publish, or the opener of
// a right-hand menu whose entries are revealed one every 0.05 s) and an optional title drop-down
// list whose chosen row replaces the title. The menu column and the drop-down panel live in the
// bar's superview (the page's view), so they are drawn over the page below the bar.
//
// The opening buttons' tags hold the menus' states: the title button 100 closed, 101 open; the
// right button 200 closed, 201 open; menu entries are tagged by their index and their column by
// the entry count. While a menu changes, its opening button takes no touches. Main thread only.
#include <string>
#include <vector>

#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/TableView.h"
#include "os/ui/WeakPointer.h"

// The bar's delegate. Each operation is sent only when the delegate answers it.
class KYTopViewDelegate {
 public:
  virtual ~KYTopViewDelegate() = default;
  virtual bool answersRightTouchDown() const { return false; }
  virtual bool answersLeftTouchDown() const { return false; }
  virtual bool answersMiddleTouchDown() const { return false; }
  // The right button itself (close and publish forms) or the chosen menu entry (its tag is its
  // index).
  virtual void rightTouchDown(os::ui::Button*) {}
  virtual void leftTouchDown(os::ui::Button*) {}
  // The index of the chosen drop-down row.
  virtual void middleTouchDown(int) {}
};

// One row of the title drop-down: a centred white name over a background picture that flashes
// when the row is chosen.
class KYTopViewCell : public os::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "KYMyordersCell";
  static constexpr double kFlashSeconds = 0.5;

  KYTopViewCell(os::ui::TableViewCellStyle style, std::string reuseIdentifier)
      : os::ui::TableViewCell(style, std::move(reuseIdentifier)) {}

  void addViewWithWidth(double width);
  void updateWithName(const std::string& name);
  // Chosen: the background shows at full opacity and fades out, hidden at the end.
  void setSelected(bool selected, bool animated = false) override;
  void changeImage();

  os::ui::ImageView* imageViewBg() const { return imageViewBg_.get(); }
  os::ui::Label* labelName() const { return labelName_.get(); }

 private:
  os::Ref<os::ui::ImageView> imageViewBg_;
  os::Ref<os::ui::Label> labelName_;
};

class KYTopView : public os::ui::View, public os::ui::TableViewDataSource, public os::ui::TableViewDelegate {
 public:
  static constexpr double kBarHeight = 44;
  static constexpr double kButtonWidth = 60;
  static constexpr double kRowHeight = 44;
  static constexpr double kRevealStep = 0.05;
  static constexpr double kDropDownSeconds = 0.2;
  static constexpr int kMiddleClosed = 100, kMiddleOpen = 101;
  static constexpr int kRightClosed = 200, kRightOpen = 201;

  static os::Ref<KYTopView> initWithTitle(const std::string& title, const os::ui::Rect& frame) {
    return os::make<KYTopView>(title, frame);
  }
  KYTopView(const std::string& title, const os::ui::Rect& frame);
  ~KYTopView() override;

  void addLabel(const std::string& title);
  // The text; with a drop-down list the arrow moves after it.
  void setTitle(const std::string& title);
  void addLeftButtonSetting(bool setting);
  // Without `menu` the close button; with `menu` and no entries the publish button; with entries
  // the opener of the right-hand menu.
  void addRightButton(bool menu, const std::vector<std::string>* entries = nullptr);
  // Builds the right-hand menu column from arrayRight (in the bar's superview).
  void addLeftButtons();
  void rightViewshow(os::ui::Button* button);
  void ascendingNumber(int index);
  void descendingNumber(int index);
  void jumpview(os::ui::Button* entry);
  void changeButtonAtIndex(int index, const std::string& title);
  // Adds the title drop-down list; nothing without entries.
  void addMiddleInfo(const std::vector<std::string>* entries);
  void middleViewShow(os::ui::Button* button);

  KYTopViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYTopViewDelegate* delegate) { delegate_ = delegate; }
  os::ui::Button* buttonLeft() const { return buttonLeft_.get(); }
  os::ui::Button* buttonRight() const { return buttonRight_.get(); }
  os::ui::Button* buttonMiddle() const { return buttonMiddle_.get(); }
  os::ui::Label* labelTitle() const { return labelTitle_.get(); }
  os::ui::View* viewRight() const { return viewRight_.get(); }
  os::ui::ImageView* imageViewArrow() const { return imageViewArrow_.get(); }
  os::ui::ImageView* imageViewMiddle() const { return imageViewMiddle_.get(); }
  os::ui::TableView* tableViewMiddle() const { return tableViewMiddle_.get(); }
  // The right-hand menu's entry of that index, or null.
  os::ui::Button* rightEntry(int index) const;
  bool hasMiddle() const { return hasMiddle_; }
  const std::vector<std::string>& arrayMiddle() const { return arrayMiddle_; }
  const std::vector<std::string>& arrayRight() const { return arrayRight_; }
  void setArrayRight(std::vector<std::string> entries) { arrayRight_ = std::move(entries); }
  double xh() const { return xh_; }
  void setXh(double xh) { xh_ = xh; }
  double xoh() const { return xoh_; }
  void setXoh(double xoh) { xoh_ = xoh; }
  int middleNumber() const { return middleNumber_; }
  void setMiddleNumber(int n) { middleNumber_ = n; }
  bool cleanLock() const { return cleanLock_; }
  void setCleanLock(bool on) { cleanLock_ = on; }
  // The drop-down panel's open height: min(middleNumber, entries) rows and 10 points.
  double middleOpenHeight() const;

  // ---- the drop-down table ----
  int numberOfRows(os::ui::TableView*, int) override { return static_cast<int>(arrayMiddle_.size()); }
  os::Ref<os::ui::TableViewCell> cellForRow(os::ui::TableView* table, os::ui::IndexPath path) override;
  double heightForRow(os::ui::TableView*, os::ui::IndexPath) override { return kRowHeight; }
  void didSelectRow(os::ui::TableView* table, os::ui::IndexPath path) override;

 private:
  os::Ref<os::ui::Button> makeSideButton(double x, const char* normal, const char* highlighted);
  void placeArrow();
  void setPanelHeight(double height);

  os::Ref<os::ui::TableView> tableViewMiddle_;
  std::vector<std::string> arrayMiddle_, arrayRight_;
  bool hasMiddle_ = false;
  os::Ref<os::ui::Button> buttonRight_, buttonLeft_, buttonMiddle_;
  os::Ref<os::ui::Label> labelTitle_;
  os::Ref<os::ui::View> viewRight_;
  os::Ref<os::ui::ImageView> imageViewArrow_, imageViewMiddle_;
  double xh_ = 50, xoh_ = 20;
  int middleNumber_ = 6;
  os::ui::WeakPointer<KYTopViewDelegate> delegate_;
  bool cleanLock_ = false;
};
