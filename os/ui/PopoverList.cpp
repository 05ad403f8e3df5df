/*
 * Fills a popover with a table of strings, acting as the table's data source and delegate.
 * showAtPoint measures the strings, sizes the table to fit the room beside the arrow and passes it
 * to the base class as content. Row taps and dismissals are forwarded to the list's delegate.
 */
#include "os/ui/PopoverList.h"

#include <algorithm>

#include "os/ui/Canvas.h"

namespace os::ui {

PopoverList::PopoverList(std::vector<std::string> items) : items_(std::move(items)) {
  table_ = TableView::make(Rect(0, 0, 100, kRowHeight));
  table_->setRowHeight(kRowHeight);
  table_->setBounces(false);
  table_->setBackgroundColor(Color::clear());
  table_->setDataSource(this);
  table_->setDelegate(this);
  // Comes after the table is made, because setTheme reloads it.
  setTheme(kPopoverListThemeLight);
}

void PopoverList::setItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // Only the rows change here; the table's size is worked out in showAtPoint, so a list on screen
  // keeps its frame until shown again.
  table_->reloadData();
}

void PopoverList::setTheme(int theme) {
  theme_ = theme;
  setTintColor(theme == kPopoverListThemeDark ? Color::rgba(0.15, 0.15, 0.15, 0.95) : Color::white(1));
  table_->reloadData();
}

Color PopoverList::textColor() const { return theme_ == kPopoverListThemeDark ? Color::white(1) : Color::white(0.2); }

void PopoverList::showAtPoint(Point point, View* view, bool animated) {
  if (!view) return;
  // The room there is for the rows: the window less its edge margins, and on the arrow's side
  // only what lies beyond the point.
  View* container = containerFor(view);
  Rect area = container->bounds().insetBy(kEdgeMargin, kEdgeMargin);
  Point tip = container->convertPointFrom(point, view);
  double frame = 2 * kBorder;
  double maxW = area.size.width - frame, maxH = area.size.height - frame;
  switch (arrowDirection()) {
    case kPopoverArrowDown:
      maxH = tip.y - area.minY() - kArrowHeight - frame;
      break;
    case kPopoverArrowLeft:
      maxW = area.maxX() - tip.x - kArrowHeight - frame;
      break;
    case kPopoverArrowRight:
      maxW = tip.x - area.minX() - kArrowHeight - frame;
      break;
    default:
      maxH = area.maxY() - tip.y - kArrowHeight - frame;
      break;
  }
  double widest = 0;
  for (const std::string& item : items_) widest = std::max(widest, measureText(item, Font::system(kFontSize)).width);
  // The room is applied last and so beats the minimum width: text 60 wide needs 80 with its
  // insets, a minimum of 120 raises that to 120, and room for 100 cuts it to 100. A point too near
  // the edge gives zero, not a negative width.
  double width = std::min(std::max(widest + 2 * kTextInset, minWidth_), std::max(maxW, 0.0));
  double height = std::min(kRowHeight * static_cast<double>(items_.size()), std::max(maxH, 0.0));
  table_->setFrame(Rect(0, 0, width, height));
  table_->reloadData();
  // The base class sizes its box from the table's bounds, so the frame must be set before this
  // call.
  PopoverView::showAtPoint(point, view, table_, animated);
}

Ref<TableViewCell> PopoverList::cellForRow(TableView* table, IndexPath path) {
  Ref<TableViewCell> cell = table->dequeueReusableCell("item");
  if (!cell) {
    cell = TableViewCell::make(TableViewCellStyle::Default, "item");
    cell->setBackgroundColor(Color::clear());
    cell->setSelectionStyle(2);
    cell->textLabel()->setFont(Font::system(kFontSize));
  }
  // Set on reused cells too, since they may still carry the previous theme's colour.
  cell->textLabel()->setTextColor(textColor());
  cell->textLabel()->setText(path.row >= 0 && path.row < static_cast<int>(items_.size())
                                 ? items_[static_cast<std::size_t>(path.row)]
                                 : std::string());
  return cell;
}

void PopoverList::didSelectRow(TableView* table, IndexPath path) {
  // The delegate may dismiss the list and drop its last reference during the call below.
  Ref<View> keep(this);
  table->deselectRow(path);
  if (PopoverListDelegate* d = delegate()) d->popoverListDidChooseIndex(this, path.row);
}

void PopoverList::didDismiss(bool) {
  if (PopoverListDelegate* d = delegate()) d->popoverListDidDismiss(this);
}

}  // namespace os::ui
