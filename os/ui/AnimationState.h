#pragma once
// The animations running now, as the views and the drawing see them. Internal to the tree.
#include <optional>
#include <vector>

#include "os/ui/Animation.h"
#include "os/ui/Color.h"
#include "os/ui/Geometry.h"
#include "os/values/Object.h"

namespace os::ui {

class View;

enum class AnimatedProperty { Center, Bounds, Transform, Alpha, Background };

struct PropertyValue {
  Point center;
  Rect bounds;
  Transform transform;
  double alpha = 1;
  std::optional<Color> background;
};

namespace animation {

// Called by a view's setter before it changes `property`: records the value shown now when an
// animation is being recorded.
void willChange(View* view, AnimatedProperty property);
// The value of `property` drawn now, or nothing when it is not animated.
std::optional<PropertyValue> presented(const View* view, AnimatedProperty property);
// Whether anything moves (the tree then changes every frame).
bool running();
// Drops the animations of a view that goes.
void forget(const View* view);

}  // namespace animation
}  // namespace os::ui
