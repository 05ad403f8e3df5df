#pragma once
// The older new-post page's thread-type sheet: a dark toolbar ("取消", "完成") over a picker of
// the board's types by name, sliding up from below the settings window's main view. A row turned
// to counts only when "完成" is tapped. Main thread only.
#include "os/ui/PickerView.h"
#include "os/ui/Toolbar.h"
#include "os/ui/WeakPointer.h"
#include "os/values/Value.h"

class KYSelectViewDelegate {
 public:
  virtual ~KYSelectViewDelegate() = default;
  // "完成": the picker's selected row.
  virtual void selectAtIndex(int) {}
};

class KYSelectView : public os::ui::View, public os::ui::PickerViewDataSource, public os::ui::PickerViewDelegate {
 public:
  static constexpr double kHeight = 258;
  static constexpr double kShownHeight = 223;
  static constexpr double kRowHeight = 43;
  static constexpr double kSlideSeconds = 0.3;

  static os::Ref<KYSelectView> make(const os::ui::Rect& frame = os::ui::Rect()) { return os::make<KYSelectView>(frame); }
  explicit KYSelectView(const os::ui::Rect& frame = os::ui::Rect()) : os::ui::View(frame) {}

  // The settings window's sheet, made there (turned when `horizontal`) when it has none; null
  // without the window.
  static KYSelectView* getSelectView(bool horizontal);
  // Builds the sheet below `rectMain`.
  void resetAllView();
  void addSelectView();
  void updateWithArrary(const os::Ref<os::Array>& types);
  void resetDate();
  void showSelectView();
  void hiddleSelectView();
  // "完成".
  void back();

  int numberOfRowsInComponent(os::ui::PickerView*, int) override { return static_cast<int>(arrayMain_->count()); }
  std::optional<std::string> pickerViewTitleForRow(os::ui::PickerView*, int row, int) override;
  std::optional<double> pickerViewRowHeightForComponent(os::ui::PickerView*, int) override { return kRowHeight; }

  os::ui::PickerView* pickViewMain() const { return pickViewMain_.get(); }
  os::ui::Toolbar* navigationBarMain() const { return navigationBarMain_.get(); }
  const os::Ref<os::Array>& arrayMain() const { return arrayMain_; }
  const os::ui::Rect& rectMain() const { return rectMain_; }
  void setRectMain(const os::ui::Rect& rect) { rectMain_ = rect; }
  KYSelectViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYSelectViewDelegate* delegate) { delegate_ = delegate; }

 private:
  void slideTo(double y);

  os::Ref<os::ui::PickerView> pickViewMain_;
  os::Ref<os::ui::Toolbar> navigationBarMain_;
  os::Ref<os::Array> arrayMain_ = os::Array::make();
  os::ui::Rect rectMain_;
  os::ui::WeakPointer<KYSelectViewDelegate> delegate_;
};
