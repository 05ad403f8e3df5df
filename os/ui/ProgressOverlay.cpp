/*
 * Lays a view with a centred plate over another view and runs its fades, its delayed hide and its
 * removal. Content changes mark the layout stale; layoutSubviews then measures the parts that have
 * something to show, computes plate_ and stacks the parts inside it, and drawRect paints that
 * rectangle. Showing and hiding both raise generation_, and a fade-out's completion carries the
 * number it started with, so finishHiding acts for the latest request alone. Both also cancel a
 * pending delayed hide, which would otherwise cut a newer showing short.
 */
#include "os/ui/ProgressOverlay.h"

#include <algorithm>
#include <cmath>

#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Animation.h"
#include "os/ui/Canvas.h"
#include "os/ui/Layer.h"

namespace os::ui {

namespace {

constexpr double kProgressOverlayPlateRadius = 10;
const Color kProgressOverlayPlateColor = Color::rgba(0, 0, 0, 0.8);

}  // namespace

Ref<ProgressOverlay> ProgressOverlay::make(const View* view) {
  return os::make<ProgressOverlay>(view ? view->bounds() : Rect());
}

ProgressOverlay::ProgressOverlay(const Rect& frame) : View(frame) {
  setAutoresizingMask(kFlexibleWidth | kFlexibleHeight);
  setOpaque(false);
  // Starts fully transparent, so an overlay that has been added but not shown draws nothing
  // visible.
  setAlpha(0);
  spinner_ = ActivityIndicatorView::make(ActivityIndicatorStyle::WhiteLarge);
  // Whether the spinner is visible is decided by updateSpinner from the mode, not by whether it is
  // turning.
  spinner_->setHidesWhenStopped(false);
  addSubview(spinner_);
  label_ = Label::make();
  label_->setFont(Font::boldSystem(16));
  label_->setTextColor(Color::white(1));
  label_->setTextAlignment(TextAlignment::Center);
  label_->setNumberOfLines(0);
  details_ = Label::make();
  details_->setFont(Font::boldSystem(12));
  details_->setTextColor(Color::white(1));
  details_->setTextAlignment(TextAlignment::Center);
  details_->setNumberOfLines(0);
  addSubview(label_);
  addSubview(details_);
  setNeedsLayout();
}

ProgressOverlay::~ProgressOverlay() { cancelDelayedHide(); }

Ref<ProgressOverlay> ProgressOverlay::showOn(View* view, bool animated) {
  if (!view) return nullptr;
  Ref<ProgressOverlay> overlay = make(view);
  overlay->setRemovesFromSuperviewOnHide(true);
  view->addSubview(overlay);
  overlay->show(animated);
  return overlay;
}

// An overlay still fading out is listed too, so a second call during the fade picks the same one
// again rather than the one beneath it.
bool ProgressOverlay::hideOn(View* view, bool animated) {
  std::vector<ProgressOverlay*> overlays = overlaysOf(view);
  if (overlays.empty()) return false;
  ProgressOverlay* last = overlays.back();
  last->setRemovesFromSuperviewOnHide(true);
  last->hide(animated);
  return true;
}

int ProgressOverlay::hideAllOn(View* view, bool animated) {
  // Strong references are collected first: a hide without animation takes the overlay out of
  // `view` and calls its delegate at once, either of which may release overlays still waiting in
  // the list.
  std::vector<Ref<ProgressOverlay>> overlays;
  for (ProgressOverlay* o : overlaysOf(view)) overlays.emplace_back(o);
  for (const Ref<ProgressOverlay>& o : overlays) {
    o->setRemovesFromSuperviewOnHide(true);
    o->hide(animated);
  }
  return static_cast<int>(overlays.size());
}

std::vector<ProgressOverlay*> ProgressOverlay::overlaysOf(const View* view) {
  std::vector<ProgressOverlay*> out;
  if (!view) return out;
  for (const Ref<View>& sub : view->subviews())
    if (sub->isKind(ViewKind::ProgressOverlay)) out.push_back(static_cast<ProgressOverlay*>(sub.get()));
  return out;
}

void ProgressOverlay::setMode(ProgressOverlayMode mode) {
  mode_ = mode;
  updateSpinner();
  setNeedsLayout();
}

// The new view is attached whatever the mode is; layoutSubviews hides it outside custom-view mode.
void ProgressOverlay::setCustomView(const Ref<View>& view) {
  if (custom_) custom_->removeFromSuperview();
  custom_ = view;
  if (custom_) addSubview(custom_);
  setNeedsLayout();
}

void ProgressOverlay::setLabelText(std::string text) {
  label_->setText(std::move(text));
  setNeedsLayout();
}

void ProgressOverlay::setDetailsText(std::string text) {
  details_->setText(std::move(text));
  setNeedsLayout();
}

void ProgressOverlay::show(bool animated) {
  cancelDelayedHide();
  ++generation_;
  showing_ = true;
  updateSpinner();
  // Laid out before the fade begins, so the parts get their frames at once and the animation block
  // changes nothing but alpha.
  layoutIfNeeded();
  if (animated && alpha() < 1)
    animate(kFadeDuration, [this] { setAlpha(1); });
  else
    setAlpha(1);
}

void ProgressOverlay::hide(bool animated) {
  cancelDelayedHide();
  // For example, show makes this 1 and hide makes it 2; a show during the fade makes it 3, so the
  // completion arriving with 2 is ignored and the overlay stays.
  unsigned generation = ++generation_;
  showing_ = false;
  if (animated && alpha() > 0) {
    Weak<ProgressOverlay> self(this);
    animate(
        kFadeDuration, [this] { setAlpha(0); },
        [self, generation](bool) {
          if (Ref<ProgressOverlay> o = self.lock()) o->finishHiding(generation);
        });
  } else {
    setAlpha(0);
    finishHiding(generation);
  }
}

// Until the timer fires the overlay still counts as showing and generation_ is unchanged.
void ProgressOverlay::hide(bool animated, double delay) {
  cancelDelayedHide();
  Weak<ProgressOverlay> self(this);
  delayedHide_ = RunLoop::main().after(delay, [self, animated] {
    if (Ref<ProgressOverlay> o = self.lock()) {
      // Cleared before hide, which would otherwise try to cancel the timer that is running now.
      o->delayedHide_ = 0;
      o->hide(animated);
    }
  });
}

void ProgressOverlay::cancelDelayedHide() {
  if (delayedHide_ == 0) return;
  RunLoop::main().cancel(delayedHide_);
  delayedHide_ = 0;
}

void ProgressOverlay::finishHiding(unsigned generation) {
  if (generation != generation_) return;  // shown or hidden again since
  // Leaving the superview may drop the last reference, and the delegate still has to be told about
  // this object.
  Ref<ProgressOverlay> keep(this);
  // hide leaves the spinner turning through the fade; it stops here.
  updateSpinner();
  if (removeOnHide_) removeFromSuperview();
  if (ProgressOverlayDelegate* d = delegate()) d->progressOverlayWasHidden(this);
}

void ProgressOverlay::updateSpinner() {
  spinner_->setHidden(mode_ != ProgressOverlayMode::Indeterminate);
  if (showing_ && mode_ == ProgressOverlayMode::Indeterminate)
    spinner_->startAnimating();
  else
    spinner_->stopAnimating();
}

void ProgressOverlay::layoutSubviews() {
  const Rect& b = bounds();
  // The plate is at most the overlay's width less a margin on each side; texts wrap inside it.
  double maxText = std::max(b.size.width - 4 * kMargin, 0.0);
  View* indicator = mode_ == ProgressOverlayMode::Indeterminate ? spinner_.get()
                    : mode_ == ProgressOverlayMode::CustomView  ? custom_.get()
                                                                : nullptr;
  if (custom_) custom_->setHidden(indicator != custom_.get());
  Size top = indicator ? indicator->bounds().size : Size{};
  Size label = label_->text().empty() ? Size{} : label_->sizeThatFits(Size{maxText, 1e6});
  Size details = details_->text().empty() ? Size{} : details_->sizeThatFits(Size{maxText, 1e6});
  // Wrapped text may measure wider than it was offered, so the width is capped again.
  label.width = std::min(label.width, maxText);
  details.width = std::min(details.width, maxText);
  // Empty parts are left out so that they add no gap. A 37 by 37 indicator over a 100 by 20 label
  // gives a width of 100 and a height of 37 + 20 + 4 = 61, hence a plate of 140 by 101.
  std::vector<Size> parts;
  for (Size s : {top, label, details})
    if (s.width > 0 && s.height > 0) parts.push_back(s);
  double width = 0, height = 0;
  for (Size s : parts) {
    width = std::max(width, s.width);
    height += s.height;
  }
  if (parts.size() > 1) height += kPadding * static_cast<double>(parts.size() - 1);
  plate_ =
      Rect(b.origin.x + std::round((b.size.width - width) / 2 - kMargin),
           b.origin.y + std::round((b.size.height - height) / 2 - kMargin), width + 2 * kMargin, height + 2 * kMargin);
  double y = plate_.minY() + kMargin;
  // Places a part centred at y and moves y past it. An empty part shrinks to nothing in the
  // middle, losing its earlier frame, and leaves y alone, in step with the height summed above.
  auto place = [&](View* v, Size s) {
    if (!v || s.width <= 0 || s.height <= 0) {
      if (v) v->setFrame(Rect(b.midX(), b.midY(), 0, 0));
      return;
    }
    v->setFrame(Rect(std::round(b.midX() - s.width / 2), y, s.width, s.height));
    y += s.height + kPadding;
  };
  place(indicator, top);
  place(label_.get(), label);
  place(details_.get(), details);
  setNeedsDisplay();
}

void ProgressOverlay::drawRect(Canvas& canvas, const Rect&) {
  canvas.fillRect(plate_, kProgressOverlayPlateColor, kProgressOverlayPlateRadius);
}

}  // namespace os::ui
