/*
 * Keeps one picker sheet on the main view and slides it in and out over the bottom edge. The sheet
 * is found again by its tag, or made, measured from the main view and laid out just below it.
 * Callers hand it the rows, show it, and learn the chosen row through the delegate.
 */
#include "REZuzIravurev/Forum/Older/KYSelectView.h"

#include "REZuzIravurev/Forum/Older/Frame/KYDiscuzBasicViewController.h"
#include "os/device/Profile.h"
#include "os/ui/Animation.h"

using os::ui::Rect;

// Null when there is no main view. A sheet already there is returned unchanged, so `horizontal`
// counts only on the first call: a 320 by 480 view then gives a sheet 480 wide, resting at y 320.
// The main size must be set before resetAllView, which lays out from it.
KYSelectView* KYSelectView::getSelectView(bool horizontal) {
  os::ui::View* main = KYDiscuzBasicViewController::settingMainView();
  if (!main) return nullptr;
  if (auto* found = dynamic_cast<KYSelectView*>(main->viewWithTag(KYDiscuzBasicViewController::kTypeSheetTag)))
    return found;
  os::Ref<KYSelectView> sheet = make();
  sheet->setTag(KYDiscuzBasicViewController::kTypeSheetTag);
  Rect frame = main->frame();
  if (horizontal) std::swap(frame.size.width, frame.size.height);
  sheet->setRectMain(frame);
  main->addSubview(sheet);
  sheet->resetAllView();
  return sheet.get();
}

void KYSelectView::resetAllView() {
  setFrame(Rect(0, rectMain_.size.height, rectMain_.size.width, kHeight));
  addSelectView();
}

void KYSelectView::addSelectView() {
  const double width = rectMain_.size.width;
  navigationBarMain_ = os::ui::Toolbar::make(Rect(0, 0, width, 44));
  navigationBarMain_->setBarStyle(os::ui::BarStyle::BlackTranslucent);
  navigationBarMain_->setItems({
      os::ui::BarButtonItem::withTitle("取消", os::ui::BarButtonItemStyle::Bordered, this,
                                       [this](os::ui::BarButtonItem*) { hiddleSelectView(); }),
      os::ui::BarButtonItem::withSystemItem(os::ui::BarButtonSystemItem::FlexibleSpace, nullptr, nullptr),
      os::ui::BarButtonItem::withTitle("完成", os::ui::BarButtonItemStyle::Done, this,
                                       [this](os::ui::BarButtonItem*) { back(); }),
  });
  addSubview(navigationBarMain_);
  pickViewMain_ = os::ui::PickerView::make(Rect(0, 43, width, 215));
  pickViewMain_->setShowsSelectionIndicator(true);
  pickViewMain_->setDelegate(this);
  pickViewMain_->setDataSource(this);
  // Later systems draw the picker without a backdrop, and the page would show through it.
  if (os::device::current().systemVersionNumber() > 6.1) pickViewMain_->setBackgroundColor(os::ui::Color::white(1));
  addSubview(pickViewMain_);
}

std::optional<std::string> KYSelectView::pickerViewTitleForRow(os::ui::PickerView*, int row, int) {
  // The negative test must come before the cast, which would turn -1 into a huge index. An entry
  // that is no dictionary also gives no title.
  if (row < 0 || static_cast<std::size_t>(row) >= arrayMain_->count()) return std::nullopt;
  auto* type = os::as<os::Dictionary>(arrayMain_->at(static_cast<std::size_t>(row)));
  return type ? std::optional<std::string>(os::textOf(type->object("typename"))) : std::nullopt;
}

// A null list becomes an empty one, so the title lookup can use the array without testing it.
void KYSelectView::updateWithArrary(const os::Ref<os::Array>& types) {
  arrayMain_ = types ? types : os::Array::make();
  if (pickViewMain_) pickViewMain_->reloadAllComponents();
}

void KYSelectView::resetDate() { updateWithArrary(nullptr); }

void KYSelectView::slideTo(double y) {
  os::ui::animate(kSlideSeconds, [this, y] { setFrame(Rect(0, y, rectMain_.size.width, kHeight)); });
}

void KYSelectView::showSelectView() { slideTo(rectMain_.size.height - kShownHeight); }

// The sheet stays a subview with its rows, ready for getSelectView to find again.
void KYSelectView::hiddleSelectView() { slideTo(rectMain_.size.height); }

// Reports -1 when there is no picker, and leaves the sheet where it is; lowering it takes a
// separate hiddleSelectView call.
void KYSelectView::back() {
  if (KYSelectViewDelegate* d = delegate_.get()) d->selectAtIndex(pickViewMain_ ? pickViewMain_->selectedRowInComponent(0) : -1);
}
