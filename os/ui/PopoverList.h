#pragma once
// A popover list: a popover holding one row per string, shown with its arrow at a point of a
// view. A tap on a row tells the delegate the row's index (the list stays: the delegate closes it,
// usually at once without animation); every dismissal, by a tap outside the list or by dismiss(),
// tells the delegate it was dismissed. The list is as wide as its widest string (at least its
// minimum width, at most the window less the edge margins) and as high as its rows, cut to the
// room left on the arrow's side, where it scrolls. Its theme picks its colours. Main thread only.
#include <string>
#include <vector>

#include "os/ui/PopoverView.h"
#include "os/ui/TableView.h"
#include "os/ui/WeakPointer.h"

namespace os::ui {

class PopoverList;

class PopoverListDelegate {
 public:
  virtual ~PopoverListDelegate() = default;
  virtual void popoverListDidChooseIndex(PopoverList*, int /*index*/) {}
  virtual void popoverListDidDismiss(PopoverList*) {}
};

// 0 light (dark text on white), 1 dark (white text on a dark grey).
enum PopoverListTheme : int { kPopoverListThemeLight = 0, kPopoverListThemeDark = 1 };

class PopoverList : public PopoverView, public TableViewDataSource, public TableViewDelegate {
 public:
  static constexpr double kRowHeight = 44;
  static constexpr double kTextInset = 10;  // each side of a row's text (as a cell lays it out)
  static constexpr double kFontSize = 16;

  static Ref<PopoverList> make(std::vector<std::string> items) { return os::make<PopoverList>(std::move(items)); }
  explicit PopoverList(std::vector<std::string> items);

  const std::vector<std::string>& items() const { return items_; }
  void setItems(std::vector<std::string> items);
  double minimumWidth() const { return minWidth_; }
  void setMinimumWidth(double width) { minWidth_ = width; }
  int theme() const { return theme_; }
  void setTheme(int theme);
  PopoverListDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(PopoverListDelegate* delegate) { delegate_ = delegate; }
  TableView* tableView() const { return table_.get(); }

  // Shows the list with its arrow's tip at `point` of `view` (direction and margin as set).
  void showAtPoint(Point point, View* view, bool animated = true);

  // Rows of the table.
  int numberOfRows(TableView*, int) override { return static_cast<int>(items_.size()); }
  Ref<TableViewCell> cellForRow(TableView* table, IndexPath path) override;
  void didSelectRow(TableView* table, IndexPath path) override;
  ViewKind kind() const override { return ViewKind::PopoverList; }
  bool isKind(ViewKind k) const override { return k == ViewKind::PopoverList || PopoverView::isKind(k); }

 protected:
  void didDismiss(bool byTapOutside) override;

 private:
  Color textColor() const;
  std::vector<std::string> items_;
  double minWidth_ = 0;
  int theme_ = kPopoverListThemeLight;
  Ref<TableView> table_;
  WeakPointer<PopoverListDelegate> delegate_;
};

}  // namespace os::ui
