// View animations on the run loop's clock and layer rotations paused and resumed by layer time.
#include <gtest/gtest.h>

#include <numbers>

#include "os/ui/Animation.h"
#include "os/ui/Driver.h"
#include "os/ui/Layer.h"
#include "os/ui/View.h"
#include "tests/os/ui/UiTestSupport.h"

namespace {

using os::Ref;
using os::ui::Point;
using os::ui::Rect;
using os::ui::View;

class Animations : public uitest::UiTest {};

TEST_F(Animations, AnAlphaAnimationEndsAtItsValueAtTheEndTimeWithOneCompletion) {
  Ref<View> v = View::make(Rect(0, 0, 10, 10));
  int completions = 0;
  os::ui::animate(
      0.5, [&] { v->setAlpha(0); }, [&](bool finished) {
        EXPECT_TRUE(finished);
        ++completions;
      });
  // The model has the end value at once; what is drawn moves along the ease-in-out curve.
  EXPECT_EQ(v->alpha(), 0);
  EXPECT_EQ(v->presentationAlpha(), 1);
  os::ui::Driver::advance(0.1);
  double early = v->presentationAlpha();
  EXPECT_GT(early, 0.9);  // ease-in: slow at first
  os::ui::Driver::advance(0.15);
  EXPECT_NEAR(v->presentationAlpha(), 0.5, 1e-6);  // the curve is symmetric about its middle
  EXPECT_EQ(completions, 0);
  os::ui::Driver::advance(0.25);
  EXPECT_EQ(v->presentationAlpha(), 0);
  EXPECT_EQ(completions, 1);
  os::ui::Driver::advance(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(Animations, BeginAndCommitAnimateWithTheirDurationDelayAndCurve) {
  Ref<View> v = View::make(Rect(0, 0, 10, 10));  // centre (5, 5)
  std::vector<std::string> stopped;
  os::ui::beginAnimations("slide");
  os::ui::setAnimationDuration(1.0);
  os::ui::setAnimationDelay(0.5);
  os::ui::setAnimationCurve(os::ui::AnimationCurve::Linear);
  os::ui::setAnimationDidStop([&](const std::string& name, bool) { stopped.push_back(name); });
  v->setCenter(Point{105, 5});
  EXPECT_TRUE(os::ui::isAnimating());
  os::ui::commitAnimations();
  EXPECT_FALSE(os::ui::isAnimating());
  EXPECT_EQ(v->center(), (Point{105, 5}));
  os::ui::Driver::advance(0.25);
  EXPECT_EQ(v->presentationCenter(), (Point{5, 5}));  // still waiting out the delay
  os::ui::Driver::advance(0.5);
  EXPECT_NEAR(v->presentationCenter().x, 30, 1e-9);
  // A new animation of the same property starts from where the first one is.
  os::ui::animate(
      1.0, [&] { v->setCenter(Point{5, 5}); }, nullptr, {0, os::ui::AnimationCurve::Linear});
  os::ui::Driver::advance(0.5);
  EXPECT_NEAR(v->presentationCenter().x, 17.5, 1e-9);
  os::ui::Driver::advance(0.75);
  EXPECT_EQ(stopped, (std::vector<std::string>{"slide"}));
  EXPECT_EQ(v->presentationCenter(), (Point{5, 5}));
  // Outside an animation a change shows at once.
  v->setAlpha(0.3);
  EXPECT_EQ(v->presentationAlpha(), 0.3);
}

TEST_F(Animations, APausedRotationKeepsItsAngleAndResumesFromIt) {
  Ref<View> spinner = View::make(Rect(0, 0, 20, 20));
  os::ui::Layer* layer = spinner->layer();
  layer->addRotationAnimation("rotation", 1.0);  // a turn a second, for ever
  EXPECT_TRUE(os::ui::Layer::anyMoving());
  os::ui::Driver::advance(0.25);
  EXPECT_NEAR(layer->presentationRotation(), std::numbers::pi / 2, 1e-9);
  // Pausing: the layer's time stops where it is.
  double paused = layer->convertTime(os::ui::mediaTime());
  layer->setSpeed(0);
  layer->setTimeOffset(paused);
  EXPECT_FALSE(os::ui::Layer::anyMoving());
  os::ui::Driver::advance(3.1);
  EXPECT_NEAR(layer->presentationRotation(), std::numbers::pi / 2, 1e-9);
  // Resuming: the time paused is taken out through the begin time.
  double offset = layer->timeOffset();
  layer->setSpeed(1);
  layer->setTimeOffset(0);
  layer->setBeginTime(0);
  layer->setBeginTime(layer->convertTime(os::ui::mediaTime()) - offset);
  EXPECT_NEAR(layer->presentationRotation(), std::numbers::pi / 2, 1e-9);
  os::ui::Driver::advance(0.25);
  EXPECT_NEAR(layer->presentationRotation(), std::numbers::pi, 1e-9);
  // The drawn transform turns with it; the model's stays.
  os::ui::Transform shown = spinner->presentationTransform();
  EXPECT_NEAR(shown.a, -1, 1e-9);
  EXPECT_TRUE(spinner->transform().isIdentity());
  layer->removeAnimation("rotation");
  EXPECT_EQ(layer->presentationRotation(), 0);
  EXPECT_FALSE(os::ui::Layer::anyMoving());
}

TEST(AnimationCurves, CurvesRunFromZeroToOne) {
  for (auto curve : {os::ui::AnimationCurve::EaseInOut, os::ui::AnimationCurve::EaseIn, os::ui::AnimationCurve::EaseOut,
                     os::ui::AnimationCurve::Linear}) {
    EXPECT_NEAR(os::ui::curveValue(curve, 0), 0, 1e-9);
    EXPECT_NEAR(os::ui::curveValue(curve, 1), 1, 1e-9);
    double last = 0;
    for (int i = 1; i <= 10; ++i) {
      double v = os::ui::curveValue(curve, i / 10.0);
      EXPECT_GE(v, last);
      last = v;
    }
  }
  EXPECT_LT(os::ui::curveValue(os::ui::AnimationCurve::EaseIn, 0.5), 0.5);
  EXPECT_GT(os::ui::curveValue(os::ui::AnimationCurve::EaseOut, 0.5), 0.5);
}

}  // namespace
