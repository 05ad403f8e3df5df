/*
 * Builds, draws and arranges the forum profile. The constructor of KYBBSInfoView creates all
 * subviews once, mostly with empty frames, and the layout methods later give them their places:
 * one column for the upright phone, two columns for the phone on its side and for the iPad. Cells
 * and buttons draw their outlines through the shared cornerPath, and the layouts choose corner
 * masks so that a group of cells looks like a single rounded box. Taps on the buttons reach the
 * delegate as an index worked out from the button's tag.
 */
#include "REZuzIravurev/Forum/Pages/KYBBSInfoView.h"

#include <cairo.h>

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "os/ui/Canvas.h"

namespace {

using os::ui::Rect;

// A rectangle path whose corners in `mask` are rounded by 6 x 5 points.
void cornerPath(cairo_t* cr, const Rect& r, std::uint32_t mask) {
  // The path runs clockwise from the top right corner. With y pointing down, cairo's angle -pi/2
  // is the top, 0 the right, pi/2 the bottom and pi the left, so each corner sweeps a quarter turn
  // from its start angle.
  const double rx = 6, ry = 5;
  const double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
  auto corner = [&](double cx, double cy, double from, bool round, double px, double py) {
    if (!round) {
      cairo_line_to(cr, px, py);
      return;
    }
    // A unit circle scaled by 6 and 5 gives the elliptical corner. The matrix is restored before
    // anything is stroked, so the line keeps an even width. The arc also draws the straight edge
    // leading to it from the previous corner.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
    cairo_restore(cr);
  };
  cairo_new_path(cr);
  corner(x1 - rx, y0 + ry, -M_PI / 2, mask & 2, x1, y0);
  corner(x1 - rx, y1 - ry, 0, mask & 8, x1, y1);
  corner(x0 + rx, y1 - ry, M_PI / 2, mask & 4, x0, y1);
  corner(x0 + rx, y0 + ry, M_PI, mask & 1, x0, y0);
  // Closing the path draws the top edge, from the top left corner back to the start.
  cairo_close_path(cr);
}

os::ui::Color grey(double v) { return os::ui::Color::rgba(v, v, v); }

}  // namespace

// ---- the figure cell ----

KYInfoCellView::KYInfoCellView(const Rect& frame, std::uint32_t corners) : KYBaseView(frame), corners_(corners) {
  setOpaque(false);
  setBackgroundColor(os::ui::Color::white(1));
  leftLabel_ = os::ui::Label::make();
  leftLabel_->setFont(os::ui::Font::system(fontSize_));
  leftLabel_->setTextColor(grey(0.11));
  leftLabel_->setTextAlignment(os::ui::TextAlignment::Left);
  rightLabel_ = os::ui::Label::make();
  rightLabel_->setFont(os::ui::Font::system(fontSize_));
  rightLabel_->setTextColor(os::ui::Color::rgba(0.27, 0.43, 0.68));
  rightLabel_->setTextAlignment(os::ui::TextAlignment::Right);
  addSubview(leftLabel_);
  addSubview(rightLabel_);
}

// The label is sized before it is placed, since the right one's x depends on its width: in a cell
// 280 wide, a text 60 wide starts at 280 - 15 - 60 = 205. A missing text is shown as an empty one.
void KYInfoCellView::place(os::ui::Label& label, const std::optional<std::string>& text, bool left) {
  label.setText(text.value_or(""));
  label.sizeToFit();
  os::ui::Size size = label.frame().size;
  double x = left ? 15 : bounds().size.width - 15 - size.width;
  label.setFrame(Rect(x, (bounds().size.height - size.height) / 2, size.width, size.height));
}

void KYInfoCellView::setLeftText(const std::optional<std::string>& text) {
  leftText_ = text;
  place(*leftLabel_, leftText_, true);
}

void KYInfoCellView::setRightText(const std::optional<std::string>& text) {
  rightText_ = text;
  place(*rightLabel_, rightText_, false);
}

void KYInfoCellView::setCorners(std::uint32_t corners) {
  corners_ = corners;
  setNeedsDisplay();
}

// Texts set while the cell still had an empty frame were placed against a width of 0, so both
// labels are placed again once a real size arrives.
void KYInfoCellView::setFrame(const Rect& frame) {
  KYBaseView::setFrame(frame);
  if (!leftLabel_ || frame.size.width <= 0 || frame.size.height <= 0) return;
  place(*leftLabel_, leftText_, true);
  place(*rightLabel_, rightText_, false);
}

void KYInfoCellView::drawRect(os::ui::Canvas& canvas, const Rect&) {
  cairo_t* cr = canvas.cairo();
  cairo_save(cr);
  cornerPath(cr, Rect(0.5, 0.5, bounds().size.width - 1, bounds().size.height - 1), corners_);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, borderColor_.r, borderColor_.g, borderColor_.b, borderColor_.a);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// ---- the arrow button ----

KYInfoCellButton::KYInfoCellButton(const Rect& frame) : os::ui::Button(frame) {
  setOpaque(false);
  titleLabel()->setFont(os::ui::Font::system(16));
  setTitleColor(grey(0.11), os::ui::kControlStateNormal);
  setContentHorizontalAlignment(os::ui::ContentHorizontalAlignment::Left);
  // The same 15 point margin as the left label of a cell, so titles and cell texts line up.
  setTitleEdgeInsets(os::ui::EdgeInsets{0, 15, 0, 0});
  rightView_ = os::ui::ImageView::make();
  addSubview(rightView_);
  setRightImage(KYResourceBundle::image("bbs_infocell_arrow.png"));
}

void KYInfoCellButton::setRightImage(const os::Ref<os::ui::Image>& image) {
  rightImage_ = image;
  rightView_->setImage(image);
  relocateRightView();
}

void KYInfoCellButton::setFrame(const Rect& frame) {
  os::ui::Button::setFrame(frame);
  if (rightView_) relocateRightView();
}

// Keeps the image 10 points from the right edge and vertically centred, so it has to run again
// whenever the frame or the image changes. Without an image the view shrinks to nothing.
void KYInfoCellButton::relocateRightView() {
  os::ui::Size size = rightImage_ ? rightImage_->size() : os::ui::Size{};
  rightView_->setFrame(Rect(bounds().size.width - 10 - size.width, (bounds().size.height - size.height) / 2, size.width,
                            size.height));
}

void KYInfoCellButton::drawRect(os::ui::Canvas& canvas, const Rect& rect) {
  cairo_t* cr = canvas.cairo();
  cairo_save(cr);
  cornerPath(cr, Rect(0.5, 0.5, bounds().size.width - 1, bounds().size.height - 1), 0xf);
  cairo_set_source_rgb(cr, 1, 1, 1);
  // The path is preserved because the border below is stroked along it.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, borderColor_.r, borderColor_.g, borderColor_.b, borderColor_.a);
  cairo_stroke(cr);
  cairo_restore(cr);
  // The base class draws last, since the white fill would cover whatever it had drawn before.
  os::ui::Button::drawRect(canvas, rect);
}

// ---- the profile view ----

os::Ref<KYBBSInfoView> KYBBSInfoView::kyBBSInfoViewWithHidesInfoButton(bool hides) {
  if (KYUIKitHelper::deviceIsIPad()) return os::make<KYBBSInfoViewIPad>(Rect(0, 0, 650, 550), hides);
  return os::make<KYBBSInfoViewIPhone>(Rect(0, 0, 300, 446), hides);
}

KYBBSInfoView::KYBBSInfoView(const Rect& frame, bool hidesMineInfoButton)
    : KYBaseView(frame), hidesMineInfoButton_(hidesMineInfoButton) {
  scrollContentView_ = os::ui::ScrollView::make();
  addSubview(scrollContentView_);
  topBar_ = KYProTopBar::kyProTopBar();
  topBar_->setTitle("论坛资料");
  topBar_->setIsBackbutton(true);
  addSubview(topBar_);
  avatarImageView_ = os::ui::ImageView::make(KYResourceBundle::image("bbs_avatar_default.png"));
  scrollContentView_->addSubview(avatarImageView_);
  userNameLabel_ = os::ui::Label::make();
  userNameLabel_->setFont(os::ui::Font::system(15));
  userNameLabel_->setTextColor(grey(0.71));
  scrollContentView_->addSubview(userNameLabel_);
  auto button = [this](const char* title, int tag) {
    os::Ref<KYInfoCellButton> b = os::make<KYInfoCellButton>(Rect());
    b->setTitle(std::string(title), os::ui::kControlStateNormal);
    b->setTag(tag);
    // On another player's profile the buttons are hidden but still exist, because layoutColumns
    // derives the right column's x from the first button's frame.
    b->setHidden(hidesMineInfoButton_);
    b->addTarget(this, [this](os::ui::Control* c, unsigned) { buttonDidTapped(static_cast<os::ui::Button*>(c)); },
                 os::ui::kControlEventTouchUpInside);
    scrollContentView_->addSubview(b);
    return b;
  };
  myFavorButton_ = button("我的收藏", kTagBase);
  myThreadButton_ = button("我的主题", kTagBase + 1);
  // The order must match the Cell enum, which the layouts use as indexes. The null entry is
  // kOther, which gets no left text.
  static const char* const kLeft[kCellCount] = {"用户组", "注册时间", "在线时间", "最后访问", "上次发表",
                                                 nullptr,   "积分",     "银币",     "沃券",     "沃爪"};
  for (int i = 0; i < kCellCount; ++i) {
    cells_[i] = KYInfoCellView::initWithFrame(Rect());
    if (kLeft[i]) cells_[i]->setLeftText(std::string(kLeft[i]));
    scrollContentView_->addSubview(cells_[i]);
  }
}

void KYBBSInfoView::setDelegate(KYBBSInfoViewDelegate* delegate) {
  if (delegate == delegate_.get()) return;
  delegate_ = delegate;
  // The delegate type extends the top bar's delegate, so one object receives both the bar's taps
  // and the buttons'.
  topBar_->setDelegate(delegate);
}

void KYBBSInfoView::buttonDidTapped(os::ui::Button* button) {
  // Tag 106001 becomes index 1, the player's own threads.
  if (KYBBSInfoViewDelegate* d = delegate()) d->kyBBSInfoViewButtonDidTapped(button->tag() - kTagBase);
}

// Does nothing by default: the iPad view keeps the layout made in its constructor, and only the
// phone view overrides this.
void KYBBSInfoView::layoutWithInterfaceOrientation(int) {}

void KYBBSInfoView::layoutPortrait() {
  const double width = bounds().size.width;
  topBar_->setFrame(Rect(0, 0, width, 56));
  scrollContentView_->setFrame(Rect(0, 56, 300, 446));
  avatarImageView_->setFrame(Rect(10, 15, 34, 34));
  double y = avatarImageView_->frame().maxY() + 15;
  // The two buttons share the row side by side, each reachable.
  myFavorButton_->setFrame(Rect(10, y, 135, 50));
  myThreadButton_->setFrame(Rect(155, y, 135, 50));
  // The avatar ends at 49, so y is 64 here. With the buttons shown the cells start at 134,
  // otherwise they move up to 64.
  if (!hidesMineInfoButton_) y += 50 + 20;
  const int first[] = {kUserGroup, kRegistDate, kOnLineTime, kLastLoginDate, kLastPostDate};
  const int second[] = {kIntegral, kCoin, kPrestige, kPopular};
  double last = y;
  for (int n = 0; n < 5; ++n) {
    // Cells are 50 high but only 49 apart, so neighbouring borders fall on each other and look
    // like one line.
    cells_[first[n]]->setFrame(Rect(10, y + 49 * n, 280, 50));
    // 3 rounds both top corners and 12 both bottom ones. The cells in between stay square.
    cells_[first[n]]->setCorners(n == 0 ? 3 : n == 4 ? 12 : 0);
    last = y + 49 * n;
  }
  // This cell only fills the empty place in the two-column layout, which shows it again.
  cells_[kOther]->setHidden(true);
  // 50 for the last cell and a gap of 20 before the second group.
  y = last + 70;
  for (int n = 0; n < 4; ++n) {
    cells_[second[n]]->setFrame(Rect(10, y + 49 * n, 280, 50));
    cells_[second[n]]->setCorners(n == 0 ? 3 : n == 3 ? 12 : 0);
  }
  // The scroll view starts at 56 and is 446 high, so it reaches 56 points below the view. The
  // extra 56 lets the last cell scroll up into sight.
  scrollContentView_->setContentSize(os::ui::Size{300, cells_[kPopular]->frame().maxY() + 10 + 56});
}

void KYBBSInfoView::layoutColumns(double cellWidth, double rightWidth, double cellHeight, double step, double left,
                                  double avatarY, os::ui::Size button, double groupGap) {
  avatarImageView_->setFrame(Rect(left, avatarY, 34, 34));
  double y = avatarImageView_->frame().maxY() + (left > 10 ? 20 : 15);
  myFavorButton_->setFrame(Rect(left, y, button.width, button.height));
  myThreadButton_->setFrame(Rect(myFavorButton_->frame().maxX() + 10, y, button.width, button.height));
  if (!hidesMineInfoButton_) y += button.height + 20;
  // The right column starts slightly before the left one ends, so their borders overlap: on the
  // phone at 10 + 207 + 4 = 221, while the left cells reach 223.
  const double right = myFavorButton_->frame().maxX() + 4;
  const int rows[2][3][2] = {{{kUserGroup, kRegistDate}, {kOnLineTime, kLastLoginDate}, {kLastPostDate, kOther}},
                             {{kIntegral, kCoin}, {kPrestige, kPopular}, {-1, -1}}};
  cells_[kOther]->setHidden(false);
  double rowY = y;
  for (int group = 0; group < 2; ++group) {
    // The second group has two rows. Its -1 entries only pad the table and must never be used as
    // indexes.
    const int count = group == 0 ? 3 : 2;
    for (int row = 0; row < count; ++row) {
      rowY = y + step * row;
      KYInfoCellView* l = cells_[rows[group][row][0]].get();
      KYInfoCellView* r = cells_[rows[group][row][1]].get();
      l->setFrame(Rect(left, rowY, cellWidth, cellHeight));
      r->setFrame(Rect(right, rowY, rightWidth, cellHeight));
      // The left cell takes the group's left corners and the right cell its right ones, so only
      // the four outer corners are round.
      l->setCorners(row == 0 ? 1 : row == count - 1 ? 4 : 0);
      r->setCorners(row == 0 ? 2 : row == count - 1 ? 8 : 0);
    }
    y = rowY + groupGap;
  }
}

KYBBSInfoViewIPhone::KYBBSInfoViewIPhone(const Rect& frame, bool hides) : KYBBSInfoView(frame, hides) {
  layoutWithInterfaceOrientation(1);
}

// Values 3 and 4 turn the view on its side, swapping width and height while the origin stays. All
// frames are set anew each time, so turning back restores the column layout.
void KYBBSInfoViewIPhone::layoutWithInterfaceOrientation(int orientation) {
  const bool landscape = orientation == 3 || orientation == 4;
  setFrame(Rect(frame().origin.x, frame().origin.y, landscape ? 446 : 300, landscape ? 300 : 446));
  if (landscape) {
    topBar()->setFrame(Rect(0, 0, 446, 56));
    scrollContentView()->setFrame(Rect(0, 56, 446, 244));
    layoutColumns(213, 214, 44, 43, 10, 10, os::ui::Size{207, 44}, 64);
    // Here the scroll view ends exactly at the view's bottom, 56 + 244 = 300, so the content needs
    // no extra 56.
    scrollContentView()->setContentSize(os::ui::Size{446, cell(kPopular)->frame().maxY() + 10});
  } else {
    layoutPortrait();
  }
  topBar()->layoutWithInterfaceOrientation(orientation);
}

KYBBSInfoViewIPad::KYBBSInfoViewIPad(const Rect& frame, bool hides) : KYBBSInfoView(frame, hides) {
  topBar()->setFrame(Rect(0, 0, 650, 56));
  scrollContentView()->setFrame(Rect(0, 56, 650, 494));
  layoutColumns(305, 306, 50, 49, 20, 15, os::ui::Size{300, 50}, 70);
  // Slightly more than the 494 of the scroll view. The last cell ends at 406 with the buttons
  // shown, so everything is visible without scrolling.
  scrollContentView()->setContentSize(os::ui::Size{650, 510});
}
