#pragma once
// The spinner: twelve spokes fading round a centre, turning once a second on the run loop's clock
// while it animates. Styles as the phone numbers them (white large 37 points, white and gray 20);
// a colour set replaces the style's. By default it hides while stopped, so a new one is hidden
// until started. Main thread only.
#include <optional>

#include "os/ui/View.h"

namespace os::ui {

enum class ActivityIndicatorStyle { WhiteLarge = 0, White = 1, Gray = 2 };

class ActivityIndicatorView : public View {
 public:
  // Sized for the style, at the origin.
  static Ref<ActivityIndicatorView> make(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
  // Of that frame, in the white style.
  static Ref<ActivityIndicatorView> make(const Rect& frame);
  explicit ActivityIndicatorView(const Rect& frame, ActivityIndicatorStyle style = ActivityIndicatorStyle::White);

  ActivityIndicatorStyle style() const { return style_; }
  void setStyle(ActivityIndicatorStyle style);
  // The spokes' colour: the one set, else white or gray by style.
  Color color() const;
  void setColor(std::optional<Color> color);

  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool on);

  // The angle the spokes are turned by now (radians, the run loop's clock).
  double shownRotation() const;

  Size sizeThatFits(Size) const override;
  void drawRect(Canvas& canvas, const Rect& rect) override;
  ViewKind kind() const override { return ViewKind::ActivityIndicator; }

 private:
  ActivityIndicatorStyle style_;
  std::optional<Color> color_;
  bool animating_ = false;
  bool hidesWhenStopped_ = true;
};

}  // namespace os::ui
