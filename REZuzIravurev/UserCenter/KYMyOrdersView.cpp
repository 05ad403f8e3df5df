/*
 * Shows the orders as a ruled table under a top bar, with a title row first and one row for each
 * order. The factories pick phone or pad classes; the base classes create the subviews and the
 * derived ones place them with fixed frames. On a phone, a change of orientation resizes the view
 * and reloads the table through reloadDataWithOrientation, whose stored orientation cellForRow
 * passes on to the cells. Title and order cells use the same column positions, so their vertical
 * lines join up, and a change to one needs the same change in the other.
 */
#include "REZuzIravurev/UserCenter/KYMyOrdersView.h"

#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "REZuzIravurev/UserCenter/KYMyordersCell.h"
#include "os/ui/Application.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"

namespace {

// The divisor is a double so that the parts come out as fractions: 203 gives about 0.8, where an
// integer division would give 0.
os::ui::Color ordersByte(int r, int g, int b) { return os::ui::Color::rgba(r / 255.0, g / 255.0, b / 255.0); }
os::ui::Color ordersLineColour() { return ordersByte(203, 203, 203); }
// Any value other than 3 and 4, an unknown orientation included, gets the portrait layout.
bool ordersLandscape(int orientation) { return orientation == 3 || orientation == 4; }
bool ordersOnPad() { return KYUIKitHelper::deviceIsIPad(); }
int ordersOrientation() { return os::ui::Application::shared().statusBarOrientation(); }

// The line starts without a frame and stays invisible until a layout method places it.
os::Ref<os::ui::View> ordersLine(os::ui::View* parent) {
  os::Ref<os::ui::View> line = os::ui::View::make();
  line->setBackgroundColor(ordersLineColour());
  parent->addSubview(line);
  return line;
}

os::Ref<KYLabel> ordersLabel(os::ui::View* parent) {
  os::Ref<KYLabel> label = KYUIGenerator::kyUIGenerator()->kyLabelWithFrame(os::ui::Rect());
  parent->addSubview(label);
  return label;
}

}  // namespace

// ---- the title row ----

os::Ref<KYMyOrdersTitleCell> KYMyOrdersTitleCell::kyMyOrdersTitleCellWithReuseIdentifier(const std::string& identifier) {
  if (ordersOnPad()) return os::make<KYMyOrdersTitleCellIpad>(identifier);
  return os::make<KYMyOrdersTitleCellIphone>(identifier);
}

// Only creates and styles the subviews. Placing them is left to the derived constructors, since a
// virtual call made here would not reach their overrides.
KYMyOrdersTitleCell::KYMyOrdersTitleCell(const std::string& identifier)
    : os::ui::TableViewCell(os::ui::TableViewCellStyle::Default, identifier) {
  setBackgroundColor(ordersByte(252, 252, 252));
  contentView()->setBackgroundColor(ordersByte(252, 252, 252));
  const char* titles[] = {"订单信息", "订单金额", "订单状态"};
  // Pointers to the members, so that the loop can fill the fields themselves and not copies of
  // them.
  os::Ref<KYLabel>* labels[] = {&titleLabelLeft_, &titleLabelCenter_, &titleLabelRight_};
  for (int i = 0; i < 3; ++i) {
    *labels[i] = ordersLabel(contentView());
    (*labels[i])->setText(titles[i]);
    (*labels[i])->setTextColor(ordersByte(146, 146, 146));
    (*labels[i])->setFont(os::ui::Font::system(15));
    (*labels[i])->setTextAlignment(os::ui::TextAlignment::Center);
  }
  for (os::Ref<os::ui::View>* line : {&seperatorViewTop_, &seperatorViewBottom_, &seperatorViewLeft_, &seperatorViewCenterLeft_,
                                      &seperatorViewCenterRight_, &seperatorViewRight_})
    *line = ordersLine(contentView());
  setSelectionStyle(0);
}

KYMyOrdersTitleCellIphone::KYMyOrdersTitleCellIphone(const std::string& identifier) : KYMyOrdersTitleCell(identifier) {
  // The base constructor has already created the labels and lines, so they can be placed here.
  layoutWithInterfaceOrientation(ordersOrientation());
}

// Landscape has three columns, split by lines at 194 and 310. Portrait has two, and the status
// title moves from 311 to 195, into the place of the amount title. The bottom line at 32 is one
// high, which gives the 33 of the vertical lines.
void KYMyOrdersTitleCellIphone::layoutWithInterfaceOrientation(int orientation) {
  const bool landscape = ordersLandscape(orientation);
  const double width = landscape ? 424 : 280;
  titleLabelLeft_->setFrame(os::ui::Rect(1, 1, landscape ? 193 : 192, 31));
  titleLabelCenter_->setFrame(landscape ? os::ui::Rect(195, 1, 113, 31) : os::ui::Rect());
  // Portrait needs no title for the amount column, because the order rows then stack the price
  // above the status in one column.
  titleLabelCenter_->setHidden(!landscape);
  titleLabelRight_->setFrame(landscape ? os::ui::Rect(311, 1, 113, 31) : os::ui::Rect(195, 1, 86, 31));
  seperatorViewTop_->setFrame(os::ui::Rect(0, 0, width, 1));
  seperatorViewBottom_->setFrame(os::ui::Rect(0, 32, width, 1));
  seperatorViewLeft_->setFrame(os::ui::Rect(0, 0, 1, 33));
  seperatorViewCenterLeft_->setFrame(os::ui::Rect(194, 0, 1, 33));
  seperatorViewCenterRight_->setFrame(os::ui::Rect(310, 0, 1, 33));
  // In portrait its position, 310, would lie outside the row's width of 280.
  seperatorViewCenterRight_->setHidden(!landscape);
  seperatorViewRight_->setFrame(os::ui::Rect(landscape ? 424 : 279, 0, 1, 33));
}

KYMyOrdersTitleCellIpad::KYMyOrdersTitleCellIpad(const std::string& identifier) : KYMyOrdersTitleCell(identifier) {
  // Each label fills the space between two lines: 1 + 258 ends at the line at 259, 260 + 174 at
  // 434 and 435 + 174 at 609, and that last line, one wide, completes the 610 of the horizontal
  // lines.
  titleLabelLeft_->setFrame(os::ui::Rect(1, 1, 258, 33));
  titleLabelCenter_->setFrame(os::ui::Rect(260, 1, 174, 33));
  titleLabelRight_->setFrame(os::ui::Rect(435, 1, 174, 33));
  seperatorViewTop_->setFrame(os::ui::Rect(0, 0, 610, 1));
  seperatorViewBottom_->setFrame(os::ui::Rect(0, 34, 610, 1));
  const double xs[] = {0, 259, 434, 609};
  os::ui::View* verticals[] = {seperatorViewLeft_.get(), seperatorViewCenterLeft_.get(), seperatorViewCenterRight_.get(),
                               seperatorViewRight_.get()};
  for (int i = 0; i < 4; ++i) verticals[i]->setFrame(os::ui::Rect(xs[i], 0, 1, 35));
}

// ---- the order rows ----

os::Ref<KYMyOrdersListCell> KYMyOrdersListCell::kyMyOrdersListCellWithReuseIdentifier(const std::string& identifier) {
  if (ordersOnPad()) return os::make<KYMyOrdersListCellIpad>(identifier);
  return os::make<KYMyOrdersListCellIphone>(identifier);
}

KYMyOrdersListCell::KYMyOrdersListCell(const std::string& identifier)
    : os::ui::TableViewCell(os::ui::TableViewCellStyle::Default, identifier) {
  setBackgroundColor(os::ui::Color::white(1));
  for (os::Ref<KYLabel>* label : {&orderNumberLabel_, &orderCreateTimeLabel_, &orderPayTimeLabel_, &orderPriceLabel_,
                                  &orderStatusLabel_})
    *label = ordersLabel(contentView());
  orderPriceLabel_->setTextAlignment(os::ui::TextAlignment::Center);
  orderPriceLabel_->setTextColor(ordersByte(212, 92, 81));
  orderStatusLabel_->setTextAlignment(os::ui::TextAlignment::Center);
  for (os::Ref<os::ui::View>* line : {&seperatorViewBottom_, &seperatorViewLeft_, &seperatorViewCenterLeft_,
                                      &seperatorViewCenterRight_, &seperatorViewRight_})
    *line = ordersLine(contentView());
  setSelectionStyle(0);
}

// Cells are reused, so every text and the status colour are written on each call; anything skipped
// would still show the previous order. With a null order every field is read as null.
void KYMyOrdersListCell::updateInfoWithDict(const os::Dictionary* order) {
  auto field = [order](const char* key) { return order ? order->object(key) : nullptr; };
  orderNumberLabel_->setText(os::textOf(field("appOrder")));
  orderCreateTimeLabel_->setText(KYOrderTimeText(field("createTime").get()));
  orderPayTimeLabel_->setText(KYOrderTimeText(field("callbackTime").get()));
  orderPriceLabel_->setText(KYOrderPriceText(field("amount").get()));
  // Any value of "payStatus" other than 0 counts as paid.
  const bool paid = os::intValue(field("payStatus")) != 0;
  orderStatusLabel_->setText(paid ? "已支付" : "未支付");
  orderStatusLabel_->setTextColor(paid ? ordersByte(104, 119, 69) : ordersByte(212, 92, 81));
}

void KYMyOrdersListCell::setDarkColorCell(bool dark) {
  // Rows are refilled often while scrolling, and an unchanged shade needs no work.
  if (dark == darkColorCell_) return;
  darkColorCell_ = dark;
  // The dark shade is 252 of 255, barely off white and the same as the title row's background.
  const os::ui::Color colour = dark ? ordersByte(252, 252, 252) : os::ui::Color::white(1);
  setBackgroundColor(colour);
  contentView()->setBackgroundColor(colour);
}

// Shared by the phone and pad rows. verticals holds the x positions of the left, centre-left,
// centre-right and right lines, in that order, and centreRight tells whether the third is shown.
// The three text lines are 20 high and start at 22, 42 and 62, so they end at 82, above the bottom
// line at 102; that line is one high, hence the height of 103 for the vertical ones.
void KYMyOrdersListCell::placeColumns(double numberWidth, const os::ui::Rect& price, const os::ui::Rect& status, double width,
                                      const double (&verticals)[4], bool centreRight) {
  orderNumberLabel_->setFrame(os::ui::Rect(35, 22, numberWidth, 20));
  orderCreateTimeLabel_->setFrame(os::ui::Rect(35, 42, numberWidth, 20));
  orderPayTimeLabel_->setFrame(os::ui::Rect(35, 62, numberWidth, 20));
  orderPriceLabel_->setFrame(price);
  orderStatusLabel_->setFrame(status);
  seperatorViewBottom_->setFrame(os::ui::Rect(0, 102, width, 1));
  os::ui::View* lines[] = {seperatorViewLeft_.get(), seperatorViewCenterLeft_.get(), seperatorViewCenterRight_.get(),
                           seperatorViewRight_.get()};
  for (int i = 0; i < 4; ++i) lines[i]->setFrame(os::ui::Rect(verticals[i], 0, 1, 103));
  seperatorViewCenterRight_->setHidden(!centreRight);
}

KYMyOrdersListCellIphone::KYMyOrdersListCellIphone(const std::string& identifier) : KYMyOrdersListCell(identifier) {
  layoutWithInterfaceOrientation(ordersOrientation());
}

void KYMyOrdersListCellIphone::layoutWithInterfaceOrientation(int orientation) {
  // In landscape price and status stand side by side at the same height, 41. In portrait they
  // share the column at 195, the price from 31 to 51 and the status from 51 to 71, and the third
  // line is hidden.
  if (ordersLandscape(orientation))
    placeColumns(150, os::ui::Rect(195, 41, 113, 20), os::ui::Rect(311, 41, 113, 20), 424, {0, 194, 310, 424}, true);
  else
    placeColumns(150, os::ui::Rect(195, 31, 86, 20), os::ui::Rect(195, 51, 86, 20), 280, {0, 194, 310, 279}, false);
}

KYMyOrdersListCellIpad::KYMyOrdersListCellIpad(const std::string& identifier) : KYMyOrdersListCell(identifier) {
  // The lines stand at 0, 259, 434 and 609, as in the pad's title row.
  placeColumns(220, os::ui::Rect(260, 41, 174, 20), os::ui::Rect(435, 41, 174, 20), 610, {0, 259, 434, 609}, true);
}

// ---- the view ----

os::Ref<KYMyOrdersView> KYMyOrdersView::kyMyOrdersView() {
  if (ordersOnPad()) return os::make<KYMyOrdersViewIpad>();
  return os::make<KYMyOrdersViewIphone>();
}

// The bar and the table get no frames here; the derived constructors run the layout once both
// exist.
KYMyOrdersView::KYMyOrdersView() : KYBaseView(os::ui::Rect()) {
  topBar_ = KYProTopBar::kyProTopBar();
  topBar_->setIsBackbutton(true);
  addSubview(topBar_);
  tableView_ = os::ui::TableView::make(os::ui::Rect(), os::ui::TableViewStyle::Plain);
  // The cells draw their own lines, so the table's separator style is set to 0.
  tableView_->setSeparatorStyle(0);
  tableView_->setDelegate(this);
  tableView_->setDataSource(this);
  addSubview(tableView_);
}

void KYMyOrdersView::setDelegate(KYProTopBarDelegate* delegate) {
  if (delegate == delegate_.get()) return;
  delegate_ = delegate;
  // The view only passes the delegate on: the bar reports to it directly.
  topBar_->setDelegate(delegate);
}

void KYMyOrdersView::setOrders(const os::Ref<os::Array>& orders) {
  // Compares the array objects, not their contents: after changing the same array in place, the
  // caller has to use reloadData.
  if (orders.get() == orders_.get()) return;
  orders_ = orders;
  reloadData();
}

void KYMyOrdersView::reloadData() {
  // From here on cells are no longer laid out again when they are handed out; reused ones keep
  // their frames and new phone cells follow the status bar's orientation.
  forceReload_ = false;
  tableView_->reloadData();
}

void KYMyOrdersView::reloadDataWithOrientation(int orientation) {
  // The flag is set before the reload because cellForRow reads it, and it stays set until the next
  // reloadData, so rows that scroll into view later get the new layout too.
  forceReload_ = true;
  forceReloadOrientation_ = orientation;
  tableView_->reloadData();
}

// The extra row is the title: three orders make four rows and an empty array makes one. Without an
// array there is no title either.
int KYMyOrdersView::numberOfRows(os::ui::TableView*, int) { return orders_ ? static_cast<int>(orders_->count()) + 1 : 0; }

os::Ref<os::ui::TableViewCell> KYMyOrdersView::cellForRow(os::ui::TableView* table, os::ui::IndexPath path) {
  if (path.row == 0) {
    os::Ref<KYMyOrdersTitleCell> cell = os::cast<KYMyOrdersTitleCell>(table->dequeueReusableCell(KYMyOrdersTitleCell::kReuseIdentifier));
    if (!cell) cell = KYMyOrdersTitleCell::kyMyOrdersTitleCellWithReuseIdentifier(KYMyOrdersTitleCell::kReuseIdentifier);
    // A reused cell may still have the frames of the earlier orientation.
    if (forceReload_) cell->layoutWithInterfaceOrientation(forceReloadOrientation_);
    return cell;
  }
  os::Ref<KYMyOrdersListCell> cell = os::cast<KYMyOrdersListCell>(table->dequeueReusableCell(KYMyOrdersListCell::kReuseIdentifier));
  if (!cell) cell = KYMyOrdersListCell::kyMyOrdersListCellWithReuseIdentifier(KYMyOrdersListCell::kReuseIdentifier);
  // The title takes row 0, so row 1 shows the order at index 0; row 0 has returned above, so the
  // index cannot go below zero.
  cell->updateInfoWithDict(os::as<os::Dictionary>(orders_->at(static_cast<std::size_t>(path.row - 1))));
  // Even rows are shaded, so the first order, in row 1, is white and the second is dark.
  cell->setDarkColorCell(path.row % 2 == 0);
  if (forceReload_) cell->layoutWithInterfaceOrientation(forceReloadOrientation_);
  return cell;
}

KYMyOrdersViewIphone::KYMyOrdersViewIphone() { layoutWithInterfaceOrientation(ordersOrientation()); }

void KYMyOrdersViewIphone::layoutWithInterfaceOrientation(int orientation) {
  const bool landscape = ordersLandscape(orientation);
  // The view's own frame comes first, because the bar's width is read from bounds() below.
  setFrame(landscape ? os::ui::Rect(0, 0, 446, 300) : os::ui::Rect(0, 0, 300, 446));
  // Leaves 10 free on both sides and reaches the bottom edge: 10 + 426 + 10 is 446 and 70 + 230 is
  // 300 in landscape, 10 + 280 + 10 is 300 and 70 + 376 is 446 in portrait.
  tableView_->setFrame(landscape ? os::ui::Rect(10, 70, 426, 230) : os::ui::Rect(10, 70, 280, 376));
  topBar_->setFrame(os::ui::Rect(0, 0, bounds().size.width, 56));
  topBar_->layoutWithInterfaceOrientation(orientation);
  // Runs last, when the table already has its new size, so that the rows are laid out for the new
  // orientation.
  reloadDataWithOrientation(orientation);
}

KYMyOrdersViewIpad::KYMyOrdersViewIpad() { layoutWithInterfaceOrientation(ordersOrientation()); }

// The pad uses one size for every orientation, so the rows need no forced reload. The table's 610
// matches the width of the pad cells and leaves 20 on both sides of the 650.
void KYMyOrdersViewIpad::layoutWithInterfaceOrientation(int) {
  setFrame(os::ui::Rect(0, 0, 650, 550));
  tableView_->setFrame(os::ui::Rect(20, 70, 610, 480));
}
