/*
 * Shows a ring image turning over a logo, and a small icon that spins as a whole view. The ring
 * turns by an animation on its layer but is rolled by hand through its transform, so a start first
 * sets that transform back to zero. Two flags decide which calls act: pause and resume do nothing
 * before a start, and a pause freezes the layer's clock while the animation stays in place.
 */
#include "REZuzIravurev/UI/KYActivityView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "os/ui/Animation.h"
#include "os/ui/Layer.h"

namespace {

// An image view of a bundle image, at its size, centred on `centre`.
os::Ref<os::ui::ImageView> centredImage(const char* name, os::ui::Point centre) {
  os::Ref<os::ui::ImageView> view = os::ui::ImageView::make(KYResourceBundle::image(name));
  view->sizeToFit();
  view->setCenter(centre);
  return view;
}

}  // namespace

KYActivityView::KYActivityView(const os::ui::Rect& frame) : os::ui::ImageView(frame) {
  backgroundView_ = centredImage("bbs_tarvo_icon.png", center());
  addSubview(backgroundView_);
  activityIcon_ = centredImage("bbs_loading_cycle.png", center());
  addSubview(activityIcon_);
  radius_ = static_cast<float>(activityIcon_->bounds().size.width / 2);
}

void KYActivityView::activityStart(bool clockwise) {
  if (isActivity_) return;
  recover();
  // recover() has just set the angle to 0, so a is 1 and current comes out as 0. The clamp keeps a
  // value rounded past 1 from turning acos into NaN.
  const double current = std::acos(std::clamp(activityIcon_->transform().a, -1.0, 1.0));
  const double turn = (clockwise ? 2 : -2) * std::numbers::pi;
  // A repeat count of 2147483648 turns for ever.
  activityIcon_->layer()->addRotationAnimation("transform.agree", 1.0, current + turn + std::numbers::pi / 180, -1);
  isActivity_ = true;
  isPause_ = false;
}

void KYActivityView::activityStop() {
  if (!isActivity_) return;
  activityIcon_->layer()->removeAllAnimations();
  isActivity_ = false;
  isPause_ = true;
}

void KYActivityView::activityPause() {
  if (!isActivity_ || isPause_) return;
  os::ui::Layer* layer = activityIcon_->layer();
  const double paused = layer->convertTime(os::ui::mediaTime());
  layer->setSpeed(0);
  layer->setTimeOffset(paused);
  isPause_ = true;
}

void KYActivityView::activityResume() {
  if (!isActivity_ || !isPause_) return;
  os::ui::Layer* layer = activityIcon_->layer();
  const double paused = layer->timeOffset();
  layer->setSpeed(1);
  layer->setTimeOffset(0);
  layer->setBeginTime(0);
  // With offset and begin time cleared, the layer's clock reads as if it had not been paused, and
  // the difference is the time lost. Frozen at 10 and resumed at 15, the layer begins at 5 and
  // carries on from 10.
  layer->setBeginTime(layer->convertTime(os::ui::mediaTime()) - paused);
  isPause_ = false;
}

// The angle is set outright, not added to the last one: radius 16 and distance 8 give 1 radian.
void KYActivityView::setAngle(float distance) {
  activityIcon_->setTransform(os::ui::Transform::rotation(2.0 * distance / radius_));
}

void KYActivityView::recover() { activityIcon_->setTransform(os::ui::Transform::rotation(0)); }

KYActivityIcon::KYActivityIcon(const os::ui::Rect& frame) : os::ui::View(frame) {
  activityIcon_ = centredImage("activity-loading.png", center());
  addSubview(activityIcon_);
}

void KYActivityIcon::animationStart() {
  if (isActivity_) return;
  layer()->addRotationAnimation("ActivityAnimation", 1.0, 2 * std::numbers::pi, -1);
  isActivity_ = true;
}

void KYActivityIcon::animationStop() {
  // What the presentation shows now becomes the view's own angle.
  const double angle = layer()->presentationRotation();
  // The angle must be read before this removal, which ends the animation that produces it.
  layer()->removeAllAnimations();
  setTransform(os::ui::Transform::rotation(angle));
  isActivity_ = false;
}
