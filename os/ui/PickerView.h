#pragma once
// A picker: one wheel of rows per component, the selected row of each in the middle band. The
// data source gives the number of components and of rows, the delegate each row's title and
// height and hears when a finger leaves a wheel on a row (not when code selects one). Counts and
// titles are asked when the picker is laid out after a reload (or first read). A drag turns a
// wheel to the row nearest where it is let go; a tap on a row above or below the band turns to
// it. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "os/ui/Label.h"
#include "os/ui/WeakPointer.h"

namespace os::ui {

class PickerView;

class PickerViewDataSource {
 public:
  virtual ~PickerViewDataSource() = default;
  virtual int numberOfComponentsInPickerView(PickerView*) { return 1; }
  virtual int numberOfRowsInComponent(PickerView*, int component) = 0;
};

class PickerViewDelegate {
 public:
  virtual ~PickerViewDelegate() = default;
  virtual std::optional<std::string> pickerViewTitleForRow(PickerView*, int /*row*/, int /*component*/) {
    return std::nullopt;
  }
  // Rows' height in a component; none: the picker's own.
  virtual std::optional<double> pickerViewRowHeightForComponent(PickerView*, int /*component*/) { return std::nullopt; }
  virtual void pickerViewDidSelectRow(PickerView*, int /*row*/, int /*component*/) {}
};

class PickerView : public View {
 public:
  // The phone's picker is 216 points high.
  static Ref<PickerView> make(const Rect& frame = Rect(0, 0, 320, 216)) { return os::make<PickerView>(frame); }
  explicit PickerView(const Rect& frame = Rect(0, 0, 320, 216));

  PickerViewDataSource* dataSource() const { return dataSource_.get(); }
  void setDataSource(PickerViewDataSource* source);
  PickerViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(PickerViewDelegate* delegate);
  // Asks the data source and the delegate again at the next layout.
  void reloadAllComponents();
  void reloadComponent(int component);

  int numberOfComponents();
  int numberOfRowsInComponent(int component);
  double rowSizeForComponent(int component);
  // Turns the wheel to `row` (clamped), drawn moving there when animated; the delegate is not told.
  void selectRow(int row, int component, bool animated);
  // -1 when the component has no rows.
  int selectedRowInComponent(int component);
  // A finger turned the wheel to `row` (clamped) and let go: selected, and the delegate told.
  void spinToRow(int row, int component);
  // The view showing a row (null when there is none).
  Label* viewForRow(int row, int component);

  bool showsSelectionIndicator() const { return showsIndicator_; }
  void setShowsSelectionIndicator(bool on);

  void touchesBegan(const Touches& touches) override;
  void touchesMoved(const Touches& touches) override;
  void touchesEnded(const Touches& touches) override;
  void touchesCancelled(const Touches& touches) override;
  void layoutSubviews() override;
  ViewKind kind() const override { return ViewKind::PickerView; }

 private:
  struct Wheel {
    Ref<View> column;  // clips the strip to the picker
    Ref<View> strip;   // the rows one under the other; moves as the wheel turns
    std::vector<Ref<Label>> rows;
    double rowHeight = 32;
    int selected = 0;
  };
  // Asks the data source and the delegate when a reload is due.
  void reloadIfNeeded();
  void reload();
  // Where the strip stands with `row` in the band.
  double stripY(const Wheel& wheel, int row) const;
  void placeStrip(Wheel& wheel, bool animated);
  int wheelAt(Point p) const;
  Wheel* wheel(int component);

  WeakPointer<PickerViewDataSource> dataSource_;
  WeakPointer<PickerViewDelegate> delegate_;
  std::vector<Wheel> wheels_;
  Ref<View> indicator_;
  bool needsReload_ = true;
  bool showsIndicator_ = false;
  // The finger on a wheel: which, where it went down, where the strip stood, whether it drags.
  int touchWheel_ = -1;
  double touchStartY_ = 0, stripStartY_ = 0;
  bool dragging_ = false;
};

}  // namespace os::ui
