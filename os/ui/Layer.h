#pragma once
// The drawn side of a view: rounded corners, clipping to them, a border, a shadow and sublayers
// drawn behind the view's subviews. Every change marks the tree as changed, so the next frame
// draws it again. Main thread only.
#include <string>
#include <vector>

#include "os/ui/Color.h"
#include "os/ui/Geometry.h"
#include "os/values/Object.h"

namespace os::ui {

class View;

class Layer : public Object {
 public:
  static Ref<Layer> make() { return os::make<Layer>(); }

  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double r);
  bool masksToBounds() const { return masksToBounds_; }
  void setMasksToBounds(bool on);
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double w);
  const Color& borderColor() const { return borderColor_; }
  void setBorderColor(const Color& c);
  const Color& shadowColor() const { return shadowColor_; }
  void setShadowColor(const Color& c);
  double shadowOpacity() const { return shadowOpacity_; }
  void setShadowOpacity(double o);
  Size shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(Size s);
  double shadowRadius() const { return shadowRadius_; }
  void setShadowRadius(double r);

  // A sublayer's own frame, in its superlayer's coordinates (the view's bounds for a view's layer).
  const Rect& frame() const { return frame_; }
  void setFrame(const Rect& r);
  // Its fill (layers that are not a view's own).
  const Color& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(const Color& c);

  const std::vector<Ref<Layer>>& sublayers() const { return sublayers_; }
  void addSublayer(const Ref<Layer>& layer);
  void insertSublayer(const Ref<Layer>& layer, std::size_t index);
  void removeFromSuperlayer();
  Layer* superlayer() const { return superlayer_; }

  // ---- time and animations ----
  // The layer's own time for a time of the clock: (t - beginTime) x speed + timeOffset. Speed 0
  // stops it where the offset holds (a paused layer).
  double convertTime(double mediaTime) const { return (mediaTime - beginTime_) * speed_ + timeOffset_; }
  double speed() const { return speed_; }
  void setSpeed(double speed);
  double timeOffset() const { return timeOffset_; }
  void setTimeOffset(double offset);
  double beginTime() const { return beginTime_; }
  void setBeginTime(double t);
  // A rotation about the layer's centre by `angle` radians every `duration` seconds of layer
  // time, for `repeatCount` turns (infinite when < 0), under `key` (replacing one of that key).
  void addRotationAnimation(const std::string& key, double duration, double angle = 6.283185307179586,
                            double repeatCount = -1);
  void removeAnimation(const std::string& key);
  void removeAllAnimations();
  bool hasAnimation(const std::string& key) const;
  // The angle its rotations give now (0 without one).
  double presentationRotation() const;
  // Whether some layer's animation moves now (it is not paused).
  static bool anyMoving();

  // The view this is the layer of, or null.
  View* delegateView() const { return view_; }

 protected:
  ~Layer() override;
  void changed();

 private:
  friend class View;
  View* view_ = nullptr;
  Layer* superlayer_ = nullptr;
  double cornerRadius_ = 0;
  bool masksToBounds_ = false;
  double borderWidth_ = 0;
  Color borderColor_ = Color::rgba(0, 0, 0, 1);
  Color shadowColor_ = Color::rgba(0, 0, 0, 1);
  double shadowOpacity_ = 0;
  Size shadowOffset_{0, -3};
  double shadowRadius_ = 3;
  Rect frame_;
  Color backgroundColor_ = Color::clear();
  std::vector<Ref<Layer>> sublayers_;
  double speed_ = 1, timeOffset_ = 0, beginTime_ = 0;
  struct Rotation {
    std::string key;
    double start, duration, angle, repeat;
  };
  std::vector<Rotation> rotations_;
};

}  // namespace os::ui
