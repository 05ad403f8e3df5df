/*
 * Shows columns of text rows as wheels, each a clipping column with a strip of labels that slides
 * so that the selected row sits in the middle band. Data is pulled lazily: changes of source or
 * delegate set a flag, and the next layout or query rebuilds the wheels. Touches move a strip
 * directly and, on release, settle it through spinToRow, which tells the delegate; selectRow moves
 * it silently. The selected row is the lasting state, and the strip's position is derived from it
 * except during a drag.
 */
#include "os/ui/PickerView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "os/ui/Animation.h"
#include "os/ui/Touch.h"

namespace os::ui {

namespace {

// The phone's measures: rows 32 points high unless the delegate says otherwise; a wheel settles
// on its row in 0.3 s; a finger must move 4 points before the wheel follows it.
constexpr double kPickerRowHeight = 32, kPickerSettle = 0.3, kPickerDragThreshold = 4;

}  // namespace

PickerView::PickerView(const Rect& frame) : View(frame) {
  setClipsToBounds(true);
  indicator_ = View::make();
  indicator_->setUserInteractionEnabled(false);
  indicator_->setHidden(true);
  // Makes the band's upper and lower lines in this order; layoutSubviews finds them by index, so
  // nothing may be inserted before them.
  for (int i = 0; i < 2; ++i) {
    Ref<View> line = View::make();
    line->setBackgroundColor(Color::white(0.75));
    line->setAutoresizingMask(kFlexibleWidth | (i == 0 ? kFlexibleBottomMargin : kFlexibleTopMargin));
    indicator_->addSubview(line);
  }
  addSubview(indicator_);
}

void PickerView::setDataSource(PickerViewDataSource* source) {
  dataSource_ = source;
  reloadAllComponents();
}

void PickerView::setDelegate(PickerViewDelegate* delegate) {
  delegate_ = delegate;
  reloadAllComponents();
}

void PickerView::reloadAllComponents() {
  // Only marks the data as stale, so setting the source and then the delegate costs one rebuild.
  needsReload_ = true;
  setNeedsLayout();
}

void PickerView::reloadComponent(int) { reloadAllComponents(); }

void PickerView::setShowsSelectionIndicator(bool on) {
  showsIndicator_ = on;
  indicator_->setHidden(!on);
}

void PickerView::reloadIfNeeded() {
  if (needsReload_) reload();
}

void PickerView::reload() {
  // Cleared before the callbacks, so a source that queries the picker while answering does not
  // start a second reload.
  needsReload_ = false;
  // Keeps the picker alive should a callback release it.
  Ref<View> keep(this);
  PickerViewDataSource* source = dataSource();
  int components = source ? std::max(0, source->numberOfComponentsInPickerView(this)) : 0;
  std::vector<int> selected;
  for (const Wheel& w : wheels_) {
    // Selections are carried over by component index, to be clamped to the new row counts below.
    selected.push_back(w.selected);
    w.column->removeFromSuperview();
  }
  wheels_.clear();
  for (int c = 0; c < components; ++c) {
    Wheel w;
    int rows = source ? std::max(0, source->numberOfRowsInComponent(this, c)) : 0;
    if (PickerViewDelegate* d = delegate())
      if (std::optional<double> h = d->pickerViewRowHeightForComponent(this, c); h && *h > 0) w.rowHeight = *h;
    // Covers a delegate that gave no height or one not above zero.
    if (w.rowHeight <= 0) w.rowHeight = kPickerRowHeight;
    w.column = View::make();
    w.column->setClipsToBounds(true);
    // Touches are left to the picker itself, which finds the wheel by position in wheelAt.
    w.column->setUserInteractionEnabled(false);
    w.strip = View::make();
    w.column->addSubview(w.strip);
    for (int r = 0; r < rows; ++r) {
      std::optional<std::string> title;
      if (PickerViewDelegate* d = delegate()) title = d->pickerViewTitleForRow(this, r, c);
      Ref<Label> label = Label::make(Rect(), title.value_or(""));
      label->setFont(Font::system(20));
      label->setTextAlignment(TextAlignment::Center);
      w.strip->addSubview(label);
      w.rows.push_back(label);
    }
    std::size_t at = static_cast<std::size_t>(c);
    // A wheel on row 5 that now has 3 rows lands on row 2; a new wheel starts at 0.
    w.selected = rows == 0 ? 0 : std::clamp(at < selected.size() ? selected[at] : 0, 0, rows - 1);
    // Placed under the indicator so that its lines stay visible over the rows.
    insertSubviewBelow(w.column, indicator_.get());
    wheels_.push_back(std::move(w));
  }
  setNeedsLayout();
}

int PickerView::numberOfComponents() {
  reloadIfNeeded();
  return static_cast<int>(wheels_.size());
}

PickerView::Wheel* PickerView::wheel(int component) {
  reloadIfNeeded();
  // The pointer leads into wheels_ and is good only until the next reload, so don't keep it across
  // calls to the delegate.
  return component >= 0 && component < static_cast<int>(wheels_.size()) ? &wheels_[static_cast<std::size_t>(component)]
                                                                        : nullptr;
}

int PickerView::numberOfRowsInComponent(int component) {
  Wheel* w = wheel(component);
  return w ? static_cast<int>(w->rows.size()) : 0;
}

double PickerView::rowSizeForComponent(int component) {
  Wheel* w = wheel(component);
  return w ? w->rowHeight : kPickerRowHeight;
}

int PickerView::selectedRowInComponent(int component) {
  Wheel* w = wheel(component);
  // -1 stands for no such component as well as one without rows.
  return w && !w->rows.empty() ? w->selected : -1;
}

Label* PickerView::viewForRow(int row, int component) {
  Wheel* w = wheel(component);
  if (!w || row < 0 || row >= static_cast<int>(w->rows.size())) return nullptr;
  return w->rows[static_cast<std::size_t>(row)].get();
}

double PickerView::stripY(const Wheel& wheel, int row) const {
  // The strip's top edge that centres this row: in a 216 high view with 32 high rows, row 0 gives
  // 92 and row 3 gives -4. Higher rows give smaller values.
  return bounds().size.height / 2 - wheel.rowHeight / 2 - row * wheel.rowHeight;
}

void PickerView::placeStrip(Wheel& w, bool animated) {
  Rect target(0, stripY(w, w.selected), w.column->bounds().size.width, w.rowHeight * double(w.rows.size()));
  // Avoids starting an animation that would go nowhere.
  if (w.strip->frame() == target) return;
  if (animated)
    animate(kPickerSettle, [&] { w.strip->setFrame(target); });
  else
    w.strip->setFrame(target);
}

void PickerView::selectRow(int row, int component, bool animated) {
  Wheel* w = wheel(component);
  if (!w || w->rows.empty()) return;
  // Stored before the strip moves, so queries give the new row while the animation still runs.
  w->selected = std::clamp(row, 0, static_cast<int>(w->rows.size()) - 1);
  placeStrip(*w, animated);
}

void PickerView::spinToRow(int row, int component) {
  Wheel* w = wheel(component);
  if (!w || w->rows.empty()) return;
  int to = std::clamp(row, 0, static_cast<int>(w->rows.size()) - 1);
  w->selected = to;
  placeStrip(*w, true);
  // The delegate may release the picker or reload it, so the call comes last and the wheel pointer
  // is not used after it.
  Ref<View> keep(this);
  if (PickerViewDelegate* d = delegate()) d->pickerViewDidSelectRow(this, to, component);
}

void PickerView::layoutSubviews() {
  reloadIfNeeded();
  Rect b = bounds();
  double width = wheels_.empty() ? b.size.width : b.size.width / double(wheels_.size());
  for (std::size_t c = 0; c < wheels_.size(); ++c) {
    Wheel& w = wheels_[c];
    w.column->setFrame(Rect(width * double(c), 0, width, b.size.height));
    for (std::size_t r = 0; r < w.rows.size(); ++r)
      w.rows[r]->setFrame(Rect(0, w.rowHeight * double(r), width, w.rowHeight));
    // A wheel under a dragging finger is left where it is; a layout pass would otherwise snap it
    // back to its selected row.
    if (!dragging_ || touchWheel_ != static_cast<int>(c)) placeStrip(w, false);
  }
  // The band takes the first wheel's row height, even if other wheels differ.
  double band = wheels_.empty() ? kPickerRowHeight : wheels_.front().rowHeight;
  indicator_->setFrame(Rect(0, b.size.height / 2 - band / 2, b.size.width, band));
  const std::vector<Ref<View>>& lines = indicator_->subviews();
  lines[0]->setFrame(Rect(0, 0, b.size.width, 0.5));
  lines[1]->setFrame(Rect(0, band - 0.5, b.size.width, 0.5));
}

// ---- touches ----

int PickerView::wheelAt(Point p) const {
  for (std::size_t c = 0; c < wheels_.size(); ++c)
    if (wheels_[c].column->frame().contains(p)) return static_cast<int>(c);
  return -1;
}

void PickerView::touchesBegan(const Touches& touches) {
  if (touches.empty()) return;
  reloadIfNeeded();
  Point p = touches.front()->locationInView(this);
  // A touch outside the columns gives -1, for which wheel() returns null, so the later touch
  // handlers do nothing.
  touchWheel_ = wheelAt(p);
  dragging_ = false;
  touchStartY_ = p.y;
  if (Wheel* w = wheel(touchWheel_)) stripStartY_ = w->strip->frame().minY();
}

void PickerView::touchesMoved(const Touches& touches) {
  Wheel* w = wheel(touchWheel_);
  if (!w || touches.empty() || w->rows.empty()) return;
  double dy = touches.front()->locationInView(this).y - touchStartY_;
  // The threshold counts only until the drag begins; after that the wheel also follows a finger
  // coming back near its starting point.
  if (!dragging_ && std::fabs(dy) < kPickerDragThreshold) return;
  dragging_ = true;
  // The strip is lowest on screen at row 0, so the last row gives the smaller bound: with 10 rows
  // in the 216 high example the range is -196 to 92.
  double lowest = stripY(*w, static_cast<int>(w->rows.size()) - 1), highest = stripY(*w, 0);
  Rect f = w->strip->frame();
  w->strip->setFrame(Rect(f.minX(), std::clamp(stripStartY_ + dy, lowest, highest), f.size.width, f.size.height));
}

void PickerView::touchesEnded(const Touches& touches) {
  // Both touch fields are reset before anything else runs, so a layout or delegate call made from
  // spinToRow sees no drag in progress.
  int component = std::exchange(touchWheel_, -1);
  bool dragged = std::exchange(dragging_, false);
  Wheel* w = wheel(component);
  if (!w || w->rows.empty()) return;
  if (dragged) {
    // Let go: the row nearest the band.
    spinToRow(static_cast<int>(std::lround((stripY(*w, 0) - w->strip->frame().minY()) / w->rowHeight)), component);
    return;
  }
  if (touches.empty()) return;
  // A tap on a row off the band turns to it.
  Point p = touches.front()->locationInView(w->strip.get());
  // The point is in strip coordinates, so the scroll position is already accounted for: y 70 with
  // 32 high rows is row 2.
  int row = static_cast<int>(std::floor(p.y / w->rowHeight));
  // A tap on the selected row or beyond the rows is ignored, and the delegate hears nothing.
  if (row >= 0 && row < static_cast<int>(w->rows.size()) && row != w->selected) spinToRow(row, component);
}

void PickerView::touchesCancelled(const Touches&) {
  int component = std::exchange(touchWheel_, -1);
  dragging_ = false;
  // The selection did not change during the drag, so the strip glides back to it and the delegate
  // is not told.
  if (Wheel* w = wheel(component)) placeStrip(*w, true);
}

}  // namespace os::ui
