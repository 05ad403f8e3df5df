#pragma once
// A scroll view of rows in sections, asked of a data source (counts and cells) and a delegate
// (heights, selection). Only the rows in view have cells: a cell scrolled out goes to a pool by
// its reuse identifier and is handed out again by dequeueReusableCell, so a long table makes
// the cells of one screen. The data source is asked for counts and cells only when the table is
// laid out (after reloadData, a resize or a scroll). Main thread only.
#include <map>
#include <string>
#include <vector>

#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/ScrollView.h"

namespace os::ui {

struct IndexPath {
  int section = 0, row = 0;
  bool operator==(const IndexPath&) const = default;
  auto operator<=>(const IndexPath&) const = default;
};

enum class TableViewStyle { Plain = 0, Grouped = 1 };
enum class TableViewCellStyle { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
enum class TableViewCellAccessory { None = 0, DisclosureIndicator = 1, DetailDisclosureButton = 2, Checkmark = 3 };
enum class TableViewCellEditingStyle { None = 0, Delete = 1, Insert = 2 };

class TableViewCell : public View {
 public:
  static Ref<TableViewCell> make(TableViewCellStyle style, std::string reuseIdentifier) {
    return os::make<TableViewCell>(style, std::move(reuseIdentifier));
  }
  TableViewCell(TableViewCellStyle style, std::string reuseIdentifier);

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  TableViewCellStyle style() const { return style_; }
  View* contentView() const { return content_.get(); }
  Label* textLabel() const { return text_.get(); }
  Label* detailTextLabel() const { return detail_.get(); }
  ImageView* imageView() const { return image_.get(); }
  TableViewCellAccessory accessoryType() const { return accessory_; }
  void setAccessoryType(TableViewCellAccessory type);
  View* accessoryView() const { return accessoryView_.get(); }
  void setAccessoryView(const Ref<View>& view);
  // 0 none, 1 blue, 2 grey (the phone's numbers).
  int selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(int style) { selectionStyle_ = style; }
  void setBackgroundView(const Ref<View>& view);
  void setSelectedBackgroundView(const Ref<View>& view);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated = false);
  // Before the cell is handed out again.
  virtual void prepareForReuse() {}

  void layoutSubviews() override;
  void drawRect(Canvas& canvas, const Rect& rect) override;
  std::string shownText() const override { return text_->text(); }

 private:
  TableViewCellStyle style_;
  std::string reuseIdentifier_;
  Ref<View> content_, background_, selectedBackground_, accessoryView_;
  Ref<Label> text_, detail_;
  Ref<ImageView> image_;
  TableViewCellAccessory accessory_ = TableViewCellAccessory::None;
  int selectionStyle_ = 1;
  bool selected_ = false;
  bool separator_ = false;  // set by the table it is shown in
  EdgeInsets separatorInset_{0, 10, 0, 0};
  friend class TableView;
};

class TableView;

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfSections(TableView*) { return 1; }
  virtual int numberOfRows(TableView*, int section) = 0;
  virtual Ref<TableViewCell> cellForRow(TableView*, IndexPath) = 0;
  virtual bool canEditRow(TableView*, IndexPath) { return true; }
  virtual void commitEditingStyle(TableView*, TableViewCellEditingStyle, IndexPath) {}
  virtual std::string titleForHeaderInSection(TableView*, int) { return {}; }
};

class TableViewDelegate : public ScrollViewDelegate {
 public:
  // Negative: the table's row height.
  virtual double heightForRow(TableView*, IndexPath) { return -1; }
  virtual double heightForHeaderInSection(TableView*, int) { return -1; }
  virtual Ref<View> viewForHeaderInSection(TableView*, int) { return nullptr; }
  // Negative: the style's (10 grouped, none plain).
  virtual double heightForFooterInSection(TableView*, int) { return -1; }
  virtual Ref<View> viewForFooterInSection(TableView*, int) { return nullptr; }
  virtual void willDisplayCell(TableView*, TableViewCell*, IndexPath) {}
  virtual void didSelectRow(TableView*, IndexPath) {}
  virtual void didDeselectRow(TableView*, IndexPath) {}
  virtual TableViewCellEditingStyle editingStyleForRow(TableView*, IndexPath) { return TableViewCellEditingStyle::Delete; }
};

class TableView : public ScrollView {
 public:
  static Ref<TableView> make(const Rect& frame, TableViewStyle style = TableViewStyle::Plain) {
    return os::make<TableView>(frame, style);
  }
  TableView(const Rect& frame, TableViewStyle style);

  TableViewStyle style() const { return style_; }
  TableViewDataSource* dataSource() const { return dataSource_.get(); }
  void setDataSource(TableViewDataSource* source);
  TableViewDelegate* tableDelegate() const { return tableDelegate_.get(); }
  void setDelegate(TableViewDelegate* delegate);
  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double h);
  // The height of every section's header and footer where the delegate names none; negative (the
  // default): the style's.
  double sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(double h);
  double sectionFooterHeight() const { return sectionFooterHeight_; }
  void setSectionFooterHeight(double h);
  // 0 none, 1 a single line (the phone's numbers).
  void setSeparatorStyle(int style);
  int separatorStyle() const { return separatorStyle_; }
  // Where each row's separator line starts and ends: left 10 by default (the text's margin).
  const EdgeInsets& separatorInset() const { return separatorInset_; }
  void setSeparatorInset(const EdgeInsets& inset);
  void setBackgroundView(const Ref<View>& view);

  // Forgets the rows and their cells; they are asked for again at the next layout.
  void reloadData();
  // The data source has changed at these rows: the table is asked again at the next layout.
  void reloadRows(const std::vector<IndexPath>& rows);
  void insertRows(const std::vector<IndexPath>& rows);
  void deleteRows(const std::vector<IndexPath>& rows);

  // A cell of the pool for `identifier`, prepared for reuse, or null.
  Ref<TableViewCell> dequeueReusableCell(const std::string& identifier);
  // The cell shown for a row (null when the row is out of view).
  TableViewCell* cellForRow(IndexPath path) const;
  std::vector<TableViewCell*> visibleCells() const;
  std::vector<IndexPath> indexPathsForVisibleRows() const;
  std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
  std::optional<IndexPath> indexPathForRowAtPoint(Point p) const;
  Rect rectForRow(IndexPath path) const;
  int numberOfSections() const { return static_cast<int>(sections_.size()); }
  int numberOfRows(int section) const;

  void selectRow(IndexPath path, bool animated = false);
  void deselectRow(IndexPath path, bool animated = false);
  std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
  void scrollToRow(IndexPath path, bool animated = false);

  bool isEditing() const { return editing_; }
  void setEditing(bool editing, bool animated = false);
  // What a swipe's delete button does: the data source commits the delete of the row.
  void commitDelete(IndexPath path);

  // How many cells the table made itself asked for (the data source's cellForRow calls).
  long cellRequests() const { return cellRequests_; }

  void layoutSubviews() override;
  ViewKind kind() const override { return ViewKind::TableView; }
  bool isKind(ViewKind k) const override { return k == ViewKind::TableView || ScrollView::isKind(k); }

 protected:
  void tapped(Point p) override;

 private:
  struct Section {
    double top = 0, headerHeight = 0, footerTop = 0, footerHeight = 0;
    std::vector<double> rowTops, rowHeights;
    std::string title;
    Ref<View> header, footer;
  };
  void rebuildGeometry();
  void placeCells();
  void enqueue(const Ref<TableViewCell>& cell);

  TableViewStyle style_;
  WeakPointer<TableViewDataSource> dataSource_;
  WeakPointer<TableViewDelegate> tableDelegate_;
  double rowHeight_ = 44;
  double sectionHeaderHeight_ = -1;
  double sectionFooterHeight_ = -1;
  int separatorStyle_ = 1;
  EdgeInsets separatorInset_{0, 10, 0, 0};
  bool editing_ = false;
  bool geometryDirty_ = true;
  std::vector<Section> sections_;
  std::map<IndexPath, Ref<TableViewCell>> visible_;
  std::map<std::string, std::vector<Ref<TableViewCell>>> pool_;
  std::optional<IndexPath> selected_;
  Ref<View> backgroundView_;
  long cellRequests_ = 0;
};

}  // namespace os::ui
