/*
 * Shows a long list through few cells by making only those for rows in view. Changes to the data
 * or heights go through reloadData(), which pools the cells and marks the geometry dirty; the next
 * layoutSubviews() then asks the data source and delegate for every section and row height and
 * fills sections_. placeCells() compares those positions with the bounds, moving cells between
 * visible_ and pool_ as rows come and go. Row queries and taps read the same cached geometry, so
 * they reflect the last layout rather than the data source's present state.
 */
#include "os/ui/TableView.h"

#include <algorithm>

#include "os/ui/Canvas.h"

namespace os::ui {

// ---- cells ----

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
  // The detail label is made in every style, so code can set it without a null check, but it joins
  // the content only outside the Default style.
  setBackgroundColor(Color::rgba(1, 1, 1));
  content_ = View::make(bounds());
  content_->setUserInteractionEnabled(false);
  text_ = Label::make();
  text_->setFont(Font::boldSystem(style == TableViewCellStyle::Default ? 20 : 17));
  detail_ = Label::make();
  detail_->setFont(Font::system(style == TableViewCellStyle::Subtitle ? 14 : 17));
  detail_->setTextColor(style == TableViewCellStyle::Value1 ? Color::rgba(0.22, 0.33, 0.53) : Color::rgba(0.5, 0.5, 0.5));
  if (style == TableViewCellStyle::Value1) detail_->setTextAlignment(TextAlignment::Right);
  image_ = ImageView::make();
  addSubview(content_);
  content_->addSubview(image_);
  content_->addSubview(text_);
  if (style != TableViewCellStyle::Default) content_->addSubview(detail_);
}

// The type needs both passes: layout narrows the content to make room and drawRect() paints the
// mark.
void TableViewCell::setAccessoryType(TableViewCellAccessory type) {
  accessory_ = type;
  setNeedsLayout();
  setNeedsDisplay();
}

// While a view is set it takes precedence over accessory_ in both layout and drawing. Passing null
// removes it and lets the accessory type count again.
void TableViewCell::setAccessoryView(const Ref<View>& view) {
  if (accessoryView_) accessoryView_->removeFromSuperview();
  accessoryView_ = view;
  if (view) addSubview(view);
  setNeedsLayout();
}

void TableViewCell::setBackgroundView(const Ref<View>& view) {
  if (background_) background_->removeFromSuperview();
  background_ = view;
  if (view) insertSubview(view, 0);
  setNeedsLayout();
}

void TableViewCell::setSelectedBackgroundView(const Ref<View>& view) {
  if (selectedBackground_) selectedBackground_->removeFromSuperview();
  selectedBackground_ = view;
  if (view) {
    // Index 1 places it above the plain background and below the content. A background set later
    // goes in at index 0 and pushes this one up, so the order holds whichever is set first.
    insertSubview(view, background_ ? 1 : 0);
    view->setHidden(!selected_);
  }
  setNeedsLayout();
}

// The selection shows either through the selected background's visibility or, without one, through
// the fill in drawRect(), hence the redraw. The second argument is ignored.
void TableViewCell::setSelected(bool selected, bool) {
  selected_ = selected;
  if (selectedBackground_) selectedBackground_->setHidden(!selected);
  setNeedsDisplay();
}

// Space is taken from the right for the accessory, then from the left for the image, and the
// labels share the rest. A 320 point cell with a checkmark has 290 points of content; without an
// image the text starts at 10 and is 270 wide, and with a 30 point image it starts at 50 and is
// 230 wide.
void TableViewCell::layoutSubviews() {
  Rect b = bounds();
  double accessoryWidth = 0;
  if (accessoryView_) {
    Size s = accessoryView_->bounds().size;
    accessoryView_->setFrame(Rect(b.maxX() - s.width - 10, b.midY() - s.height / 2, s.width, s.height));
    // The extra 20 points are a margin of 10 on each side of the view.
    accessoryWidth = s.width + 20;
  } else if (accessory_ != TableViewCellAccessory::None) {
    accessoryWidth = 30;
  }
  if (background_) background_->setFrame(b);
  if (selectedBackground_) selectedBackground_->setFrame(b);
  Rect c(0, 0, b.size.width - accessoryWidth, b.size.height);
  content_->setFrame(c);
  double x = 10;
  if (Ref<Image> image = image_->image()) {
    Size s = image->size();
    image_->setFrame(Rect(x, (c.size.height - s.height) / 2, s.width, s.height));
    x += s.width + 10;
  } else {
    image_->setFrame(Rect());
  }
  // A wide image or accessory could leave less than nothing, so the width stops at zero.
  double w = std::max(0.0, c.size.width - x - 10);
  switch (style_) {
    case TableViewCellStyle::Subtitle:
      text_->setFrame(Rect(x, 2, w, c.size.height * 0.55));
      detail_->setFrame(Rect(x, c.size.height * 0.55, w, c.size.height * 0.4));
      break;
    case TableViewCellStyle::Value1:
    case TableViewCellStyle::Value2:
      text_->setFrame(Rect(x, 0, w / 2, c.size.height));
      detail_->setFrame(Rect(x + w / 2, 0, w / 2, c.size.height));
      break;
    case TableViewCellStyle::Default: text_->setFrame(Rect(x, 0, w, c.size.height)); break;
  }
}

void TableViewCell::drawRect(Canvas& canvas, const Rect&) {
  Rect b = bounds();
  // Selection style 0 paints no fill, 2 a grey one and other values a blue one. The fill comes
  // first so that the separator and mark stay on top of it.
  if (selected_ && selectionStyle_ != 0 && !selectedBackground_)
    canvas.fillRect(b, selectionStyle_ == 2 ? Color::rgba(0.85, 0.85, 0.85) : Color::rgba(0.02, 0.55, 0.96));
  // The line under the row, within the table's separator inset.
  if (separator_)
    canvas.fillRect(Rect(separatorInset_.left, b.maxY() - 1, b.size.width - separatorInset_.left - separatorInset_.right, 1),
                    Color::rgba(0.8, 0.8, 0.8));
  // The mark sits in the 30 points that layoutSubviews() leaves free, 5 points from either side of
  // that strip.
  if (!accessoryView_ && accessory_ != TableViewCellAccessory::None) {
    const char* mark = accessory_ == TableViewCellAccessory::Checkmark ? "\u2713" : "\u203A";
    canvas.drawText(mark, Rect(b.maxX() - 25, b.midY() - 12, 20, 24), Font::boldSystem(20),
                    Color::rgba(0.5, 0.5, 0.5), TextAlignment::Center, 1);
  }
}

// ---- the table ----

TableView::TableView(const Rect& frame, TableViewStyle style) : ScrollView(frame), style_(style) {
  setBackgroundColor(style == TableViewStyle::Grouped ? Color::rgba(0.94, 0.94, 0.96) : Color::rgba(1, 1, 1));
  if (style == TableViewStyle::Grouped) rowHeight_ = 44;
}

void TableView::setDataSource(TableViewDataSource* source) {
  dataSource_ = source;
  reloadData();
}

// The delegate is kept twice: the base class uses its copy for scroll events, the table uses its
// own for rows and sections. The reload is needed because heights and header and footer views come
// from it.
void TableView::setDelegate(TableViewDelegate* delegate) {
  tableDelegate_ = delegate;
  ScrollView::setDelegate(delegate);
  reloadData();
}

void TableView::setRowHeight(double h) {
  rowHeight_ = h;
  reloadData();
}

void TableView::setSectionHeaderHeight(double h) {
  sectionHeaderHeight_ = h;
  reloadData();
}

void TableView::setSectionFooterHeight(double h) {
  sectionFooterHeight_ = h;
  reloadData();
}

// Separators need no reload, since placeCells() copies the style and inset into each cell in view.
void TableView::setSeparatorStyle(int style) {
  separatorStyle_ = style;
  setNeedsLayout();
}

void TableView::setSeparatorInset(const EdgeInsets& inset) {
  separatorInset_ = inset;
  setNeedsLayout();
}

void TableView::setBackgroundView(const Ref<View>& view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = view;
  if (view) insertSubview(view, 0);
  setNeedsLayout();
}

// The cell must not be null. The caller has to drop its entry in visible_, or the same cell would
// be both shown and offered for reuse.
void TableView::enqueue(const Ref<TableViewCell>& cell) {
  cell->removeFromSuperview();
  pool_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::reloadData() {
  for (auto& [path, cell] : visible_) enqueue(cell);
  visible_.clear();
  // Headers and footers are detached now because rebuildGeometry() clears sections_, and with it
  // the table's means of finding them.
  for (Section& s : sections_) {
    if (s.header) s.header->removeFromSuperview();
    if (s.footer) s.footer->removeFromSuperview();
  }
  // The old geometry stays readable until the next layout, so several reloads in a row cost a
  // single rebuild.
  geometryDirty_ = true;
  setNeedsLayout();
}

// The paths are ignored; inserting and reloading rows both rebuild the whole table, so the data
// source must already hold the new data by the next layout.
void TableView::reloadRows(const std::vector<IndexPath>&) { reloadData(); }
void TableView::insertRows(const std::vector<IndexPath>&) { reloadData(); }
void TableView::deleteRows(const std::vector<IndexPath>& rows) {
  // A deleted row cannot stay selected, or the row that takes over its index path would appear
  // selected.
  if (selected_ && std::find(rows.begin(), rows.end(), *selected_) != rows.end()) selected_.reset();
  reloadData();
}

// Returns null when no cell with this identifier is waiting, and the caller then makes one. The
// cell leaves the pool here and is owned by the caller, with its selection cleared before
// prepareForReuse() runs.
Ref<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
  auto it = pool_.find(identifier);
  if (it == pool_.end() || it->second.empty()) return nullptr;
  Ref<TableViewCell> cell = it->second.back();
  it->second.pop_back();
  cell->setSelected(false);
  cell->prepareForReuse();
  return cell;
}

// Answers from the cached geometry, not from the data source; a section out of range has 0 rows.
int TableView::numberOfRows(int section) const {
  return section >= 0 && section < numberOfSections()
             ? static_cast<int>(sections_[static_cast<std::size_t>(section)].rowTops.size())
             : 0;
}

void TableView::rebuildGeometry() {
  // Cleared before the callbacks, so that a reloadData() made from one of them marks the geometry
  // dirty again instead of being lost.
  geometryDirty_ = false;
  sections_.clear();
  TableViewDataSource* source = dataSource();
  TableViewDelegate* d = tableDelegate();
  if (!source) {
    setContentSize(Size{bounds().size.width, 0});
    return;
  }
  int n = std::max(0, source->numberOfSections(this));
  // y is a running total down the content. In a plain table, a titled section with a header of 22
  // and two rows of 44 has row tops 22 and 66, and its footer starts at 110.
  double y = 0;
  for (int s = 0; s < n; ++s) {
    Section sec;
    sec.title = source->titleForHeaderInSection(this, s);
    // A negative height means "not given": the delegate's answer falls back to the table's
    // setting, then to the style's default, 38 or 10 when grouped and 22 or 0 when plain, with or
    // without a title. Zero is a real height and is kept.
    double header = d ? d->heightForHeaderInSection(this, s) : -1;
    if (header < 0) header = sectionHeaderHeight_;
    if (header < 0)
      header = !sec.title.empty() ? (style_ == TableViewStyle::Grouped ? 38 : 22) : (style_ == TableViewStyle::Grouped ? 10 : 0);
    sec.top = y;
    sec.headerHeight = header;
    if (d) sec.header = d->viewForHeaderInSection(this, s);
    // The delegate's view wins over the title, which gets a label only when there is no such view.
    if (!sec.header && !sec.title.empty()) {
      Ref<Label> label = Label::make(Rect(), sec.title);
      label->setFont(Font::boldSystem(style_ == TableViewStyle::Grouped ? 17 : 15));
      if (style_ == TableViewStyle::Plain) label->setBackgroundColor(Color::rgba(0.6, 0.65, 0.7));
      sec.header = label;
    }
    y += header;
    int rows = std::max(0, source->numberOfRows(this, s));
    sec.rowTops.reserve(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
      // The delegate is asked about every row, not just those in view, because each top depends on
      // all the heights before it. This call should therefore stay cheap.
      double h = d ? d->heightForRow(this, IndexPath{s, r}) : -1;
      if (h < 0) h = rowHeight_;
      sec.rowTops.push_back(y);
      sec.rowHeights.push_back(h);
      y += h;
    }
    double footer = d ? d->heightForFooterInSection(this, s) : -1;
    if (footer < 0) footer = sectionFooterHeight_;
    if (footer < 0) footer = style_ == TableViewStyle::Grouped ? 10 : 0;
    sec.footerTop = y;
    sec.footerHeight = footer;
    if (d) sec.footer = d->viewForFooterInSection(this, s);
    y += footer;
    sections_.push_back(std::move(sec));
  }
  setContentSize(Size{bounds().size.width, y});
}

// The rectangle is in content coordinates. Grouped rows are inset by 10 on both sides, so a 320
// point table has rows 300 wide. A path outside the cached geometry gives a default Rect.
Rect TableView::rectForRow(IndexPath path) const {
  if (path.section < 0 || path.section >= numberOfSections()) return Rect();
  const Section& s = sections_[static_cast<std::size_t>(path.section)];
  if (path.row < 0 || path.row >= static_cast<int>(s.rowTops.size())) return Rect();
  double inset = style_ == TableViewStyle::Grouped ? 10 : 0;
  return Rect(inset, s.rowTops[static_cast<std::size_t>(path.row)], bounds().size.width - 2 * inset,
              s.rowHeights[static_cast<std::size_t>(path.row)]);
}

void TableView::placeCells() {
  TableViewDataSource* source = dataSource();
  Rect shown = bounds();
  // The origin of the bounds is the content offset, so these edges compare directly with the
  // cached tops.
  double top = shown.minY(), bottom = shown.maxY();
  // The rows in view (binary search in each section's row tops).
  std::vector<IndexPath> wanted;
  for (int s = 0; s < numberOfSections(); ++s) {
    Section& sec = sections_[static_cast<std::size_t>(s)];
    if (sec.header) {
      // The comparisons are strict: a header that only touches an edge of the view is taken out.
      bool inView = sec.top < bottom && sec.top + sec.headerHeight > top;
      if (inView) {
        sec.header->setFrame(Rect(0, sec.top, shown.size.width, sec.headerHeight));
        if (sec.header->superview() != this) addSubview(sec.header);
      } else if (sec.header->superview() == this) {
        sec.header->removeFromSuperview();
      }
    }
    if (sec.footer) {
      bool inView = sec.footerTop < bottom && sec.footerTop + sec.footerHeight > top;
      if (inView) {
        sec.footer->setFrame(Rect(0, sec.footerTop, shown.size.width, sec.footerHeight));
        if (sec.footer->superview() != this) addSubview(sec.footer);
      } else if (sec.footer->superview() == this) {
        sec.footer->removeFromSuperview();
      }
    }
    const std::vector<double>& tops = sec.rowTops;
    // upper_bound finds the first row starting below the top edge; the one before it may still
    // reach into view. With tops 0, 44, 88 and 132 and a view from 50 to 130, it finds row 2, the
    // loop starts at row 1 and rows 1 and 2 are wanted.
    auto first = std::upper_bound(tops.begin(), tops.end(), top);
    std::size_t r = first == tops.begin() ? 0 : static_cast<std::size_t>(first - tops.begin() - 1);
    for (; r < tops.size() && tops[r] < bottom; ++r)
      if (tops[r] + sec.rowHeights[r] > top) wanted.push_back(IndexPath{s, static_cast<int>(r)});
  }
  // Rows gone out of view give their cells back first, so that the new rows can reuse them.
  for (auto it = visible_.begin(); it != visible_.end();) {
    if (std::find(wanted.begin(), wanted.end(), it->first) == wanted.end()) {
      enqueue(it->second);
      it = visible_.erase(it);
    } else {
      ++it;
    }
  }
  for (const IndexPath& path : wanted) {
    // Indexing creates an empty entry for a row that has just come into view, and only such a row
    // asks the data source for a cell. Rows already shown keep theirs.
    Ref<TableViewCell>& cell = visible_[path];
    if (!cell) {
      if (!source) continue;
      ++cellRequests_;
      cell = source->cellForRow(this, path);
      if (!cell) {
        // Without a cell the row stays blank and its new entry is removed, because enqueue()
        // dereferences the cells it is given. The row is asked for again at the next layout that
        // has it in view.
        visible_.erase(path);
        continue;
      }
      // Reused cells arrive deselected, so the selection is put back from selected_. This is how
      // it survives the row scrolling out of view and back.
      cell->setSelected(selected_ && *selected_ == path);
      if (TableViewDelegate* d = tableDelegate()) d->willDisplayCell(this, cell.get(), path);
    }
    cell->setFrame(rectForRow(path));
    // Layout follows every scroll, so a cell is redrawn only when its separator really changed.
    if (cell->separator_ != (separatorStyle_ != 0) || cell->separatorInset_ != separatorInset_) {
      cell->separator_ = separatorStyle_ != 0;
      cell->separatorInset_ = separatorInset_;
      cell->setNeedsDisplay();
    }
    if (cell->superview() != this) addSubview(cell);
  }
  // Framing it with the current bounds keeps the background still while the rows scroll over it.
  if (backgroundView_) {
    backgroundView_->setFrame(shown);
    sendSubviewToBack(backgroundView_.get());
  }
}

void TableView::layoutSubviews() {
  // Data source and delegate callbacks run during layout and may release the table, so it keeps
  // itself alive until the end.
  Ref<View> keep(this);
  if (geometryDirty_) rebuildGeometry();
  placeCells();
}

// Null also for a row that exists but is out of view, as only visible rows have cells.
TableViewCell* TableView::cellForRow(IndexPath path) const {
  auto it = visible_.find(path);
  return it == visible_.end() ? nullptr : it->second.get();
}

std::vector<TableViewCell*> TableView::visibleCells() const {
  std::vector<TableViewCell*> out;
  for (const auto& [path, cell] : visible_) out.push_back(cell.get());
  return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
  std::vector<IndexPath> out;
  for (const auto& [path, cell] : visible_) out.push_back(path);
  return out;
}

// Only cells now in view are found; one waiting in the pool has no path.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
  for (const auto& [path, c] : visible_)
    if (c.get() == cell) return path;
  return std::nullopt;
}

// Walks the rows from the top, so the cost grows with the row's position. Points on headers,
// footers or the side margins of a grouped table belong to no row.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const {
  for (int s = 0; s < numberOfSections(); ++s)
    for (int r = 0; r < numberOfRows(s); ++r)
      if (rectForRow(IndexPath{s, r}).contains(p)) return IndexPath{s, r};
  return std::nullopt;
}

// Single selection: the previous row is cleared first. The delegate is not told, since only
// tapped() reports selections. A row out of view is just remembered and shown selected once
// placeCells() gives it a cell.
void TableView::selectRow(IndexPath path, bool) {
  if (selected_ && *selected_ != path)
    if (TableViewCell* old = cellForRow(*selected_)) old->setSelected(false);
  selected_ = path;
  if (TableViewCell* cell = cellForRow(path)) cell->setSelected(true);
}

void TableView::deselectRow(IndexPath path, bool) {
  if (TableViewCell* cell = cellForRow(path)) cell->setSelected(false);
  if (selected_ && *selected_ == path) selected_.reset();
}

void TableView::scrollToRow(IndexPath path, bool animated) {
  Rect r = rectForRow(path);
  Point max = maximumOffset(), min = minimumOffset();
  // The row goes to the top of the view unless the content ends first: with a maximum offset of
  // 520, a row at 900 scrolls to 520 and appears lower down.
  setContentOffset(Point{contentOffset().x, std::clamp(r.minY(), min.y, max.y)}, animated);
}

void TableView::setEditing(bool editing, bool) {
  editing_ = editing;
  setNeedsLayout();
}

// The table does not remove the row itself. It checks that the row may be edited and passes the
// deletion to the data source, which has to change its data and have the table reload.
void TableView::commitDelete(IndexPath path) {
  TableViewDataSource* source = dataSource();
  if (!source || !source->canEditRow(this, path)) return;
  Ref<View> keep(this);
  source->commitEditingStyle(this, TableViewCellEditingStyle::Delete, path);
}

// Reached from touchesEnded() when a touch did not drag; the point is already in content
// coordinates. The old row is deselected and reported before the new one is selected and reported.
// Tapping the selected row again skips the deselection but still calls didSelectRow().
void TableView::tapped(Point p) {
  std::optional<IndexPath> path = indexPathForRowAtPoint(p);
  if (!path) return;
  Ref<View> keep(this);
  if (selected_ && *selected_ != *path) {
    // The path is copied because deselectRow() empties selected_, and the delegate still has to be
    // told which row it was.
    IndexPath old = *selected_;
    deselectRow(old);
    if (TableViewDelegate* d = tableDelegate()) d->didDeselectRow(this, old);
  }
  selectRow(*path);
  if (TableViewDelegate* d = tableDelegate()) d->didSelectRow(this, *path);
}

}  // namespace os::ui
