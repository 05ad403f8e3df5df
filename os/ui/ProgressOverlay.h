#pragma once
// A progress overlay: a view laid over the whole of another view, with a dark rounded plate in
// its middle that shows a spinner (indeterminate mode), a view of the caller's (custom-view mode)
// or nothing but its texts (text mode), over a label text and a smaller details text. While it is
// shown it takes every touch on the view it covers, so nothing under it can be tapped. It fades in
// and out when shown and hidden with animation, can hide itself after a delay on the run loop's
// clock, and can take itself out of its superview once hidden. The overlays of a view are its
// subviews of this kind: they can be listed and hidden together. Main thread only.
#include <string>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Font.h"
#include "os/ui/Label.h"
#include "os/ui/WeakPointer.h"

namespace os::ui {

class ProgressOverlay;

enum class ProgressOverlayMode { Indeterminate, CustomView, Text };

class ProgressOverlayDelegate {
 public:
  virtual ~ProgressOverlayDelegate() = default;
  // The overlay has finished hiding (after its fade when animated).
  virtual void progressOverlayWasHidden(ProgressOverlay*) {}
};

class ProgressOverlay : public View {
 public:
  // The plate's look: its inner margin, the gap between its parts, the spinner's side and the
  // fade's duration.
  static constexpr double kMargin = 20;
  static constexpr double kPadding = 4;
  static constexpr double kSpinnerSize = 37;
  static constexpr double kFadeDuration = 0.3;

  // An overlay the size of `view`'s bounds, not yet added to it and not shown.
  static Ref<ProgressOverlay> make(const View* view);
  explicit ProgressOverlay(const Rect& frame);

  // A new indeterminate overlay added on top of `view` and shown; it takes itself out of `view`
  // when hidden. Null for a null view.
  static Ref<ProgressOverlay> showOn(View* view, bool animated);
  // Hides the overlay added last to `view` (it then leaves the view); false when there is none.
  static bool hideOn(View* view, bool animated);
  // Hides every overlay of `view`, each leaving the view once hidden; how many there were.
  static int hideAllOn(View* view, bool animated);
  // The overlays attached to `view` (hiding ones included), in subview order.
  static std::vector<ProgressOverlay*> overlaysOf(const View* view);

  ProgressOverlayMode mode() const { return mode_; }
  void setMode(ProgressOverlayMode mode);
  // Shown in the plate in custom-view mode, at its own size.
  View* customView() const { return custom_.get(); }
  void setCustomView(const Ref<View>& view);
  const std::string& labelText() const { return label_->text(); }
  void setLabelText(std::string text);
  const std::string& detailsText() const { return details_->text(); }
  void setDetailsText(std::string text);
  Label* label() const { return label_.get(); }
  Label* detailsLabel() const { return details_.get(); }
  bool removesFromSuperviewOnHide() const { return removeOnHide_; }
  void setRemovesFromSuperviewOnHide(bool on) { removeOnHide_ = on; }
  ProgressOverlayDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(ProgressOverlayDelegate* delegate) { delegate_ = delegate; }

  // Shows the overlay (fading in over kFadeDuration when animated); a pending delayed hide is
  // dropped.
  void show(bool animated);
  // Hides it (fading out when animated); then it leaves its superview when asked to and the
  // delegate is told.
  void hide(bool animated);
  // The same `delay` seconds later on the run loop's clock (a later show or hide replaces it).
  void hide(bool animated, double delay);
  // Between show and the next hide.
  bool isShowing() const { return showing_; }

  // Where the plate is, in the overlay's coordinates (its size follows what it shows).
  Rect plateRect() const { return plate_; }

  void layoutSubviews() override;
  void drawRect(Canvas& canvas, const Rect& rect) override;
  // The touches it covers stop here.
  void touchesBegan(const Touches&) override {}
  void touchesMoved(const Touches&) override {}
  void touchesEnded(const Touches&) override {}
  void touchesCancelled(const Touches&) override {}
  ViewKind kind() const override { return ViewKind::ProgressOverlay; }

 protected:
  ~ProgressOverlay() override;

 private:
  void cancelDelayedHide();
  void finishHiding(unsigned generation);
  void updateSpinner();

  ProgressOverlayMode mode_ = ProgressOverlayMode::Indeterminate;
  Ref<ActivityIndicatorView> spinner_;
  Ref<View> custom_;
  Ref<Label> label_, details_;
  Rect plate_;
  bool showing_ = false;
  bool removeOnHide_ = false;
  unsigned generation_ = 0;  // each show and hide; a fade's end that is stale does nothing
  TimerId delayedHide_ = 0;
  WeakPointer<ProgressOverlayDelegate> delegate_;
};

}  // namespace os::ui
