/*
 * Stores a layer's look, its place in a tree of sublayers and its rotation animations. Changes to
 * any of these call changed(), which marks the tree for drawing. A process-wide list holds the
 * layers that have rotations, so that anyMoving need not walk the tree; adding and removing
 * animations keep it in step. Angles are not advanced step by step but computed from the clock
 * whenever presentationRotation is asked.
 */
#include "os/ui/Layer.h"

#include <algorithm>
#include <cmath>

#include "os/ui/Animation.h"
#include "os/ui/TreeState.h"

namespace os::ui {

namespace {
// Layers with rotations, for the question whether anything moves.
std::vector<const Layer*>& animatedLayers() {
  // Plain pointers that own nothing, so a layer must leave the list before it dies; the destructor
  // sees to that.
  static std::vector<const Layer*> layers;
  return layers;
}
void untrack(const Layer* layer) {
  auto& list = animatedLayers();
  list.erase(std::remove(list.begin(), list.end(), layer), list.end());
}
}  // namespace

Layer::~Layer() {
  untrack(this);
  // A sublayer may live on through another reference, so its back pointer is cleared.
  for (const Ref<Layer>& sub : sublayers_) sub->superlayer_ = nullptr;
}

void Layer::changed() { markTreeChanged(); }

void Layer::setCornerRadius(double r) {
  cornerRadius_ = r;
  changed();
}
void Layer::setMasksToBounds(bool on) {
  masksToBounds_ = on;
  changed();
}
void Layer::setBorderWidth(double w) {
  borderWidth_ = w;
  changed();
}
void Layer::setBorderColor(const Color& c) {
  borderColor_ = c;
  changed();
}
void Layer::setShadowColor(const Color& c) {
  shadowColor_ = c;
  changed();
}
void Layer::setShadowOpacity(double o) {
  shadowOpacity_ = std::clamp(o, 0.0, 1.0);
  changed();
}
void Layer::setShadowOffset(Size s) {
  shadowOffset_ = s;
  changed();
}
void Layer::setShadowRadius(double r) {
  shadowRadius_ = r;
  changed();
}
void Layer::setFrame(const Rect& r) {
  frame_ = r;
  changed();
}
void Layer::setBackgroundColor(const Color& c) {
  backgroundColor_ = c;
  changed();
}

void Layer::setSpeed(double speed) {
  speed_ = speed;
  changed();
}
void Layer::setTimeOffset(double offset) {
  timeOffset_ = offset;
  changed();
}
void Layer::setBeginTime(double t) {
  beginTime_ = t;
  changed();
}

void Layer::addRotationAnimation(const std::string& key, double duration, double angle, double repeatCount) {
  // Removing first keeps one rotation per key. It also means that a duration of zero or less just
  // removes the old one, and presentationRotation never divides by zero.
  removeAnimation(key);
  if (duration <= 0) return;
  // The start is kept in layer time, not clock time, so a paused layer (speed 0) holds its angle.
  rotations_.push_back(Rotation{key, convertTime(mediaTime()), duration, angle, repeatCount});
  if (std::find(animatedLayers().begin(), animatedLayers().end(), this) == animatedLayers().end())
    animatedLayers().push_back(this);
  changed();
}

void Layer::removeAnimation(const std::string& key) {
  rotations_.erase(std::remove_if(rotations_.begin(), rotations_.end(), [&](const Rotation& r) { return r.key == key; }),
                   rotations_.end());
  if (rotations_.empty()) untrack(this);
  changed();
}

void Layer::removeAllAnimations() {
  rotations_.clear();
  untrack(this);
  changed();
}

bool Layer::hasAnimation(const std::string& key) const {
  return std::any_of(rotations_.begin(), rotations_.end(), [&](const Rotation& r) { return r.key == key; });
}

double Layer::presentationRotation() const {
  if (rotations_.empty()) return 0;
  double t = convertTime(mediaTime());
  double angle = 0;
  for (const Rotation& r : rotations_) {
    double turns = (t - r.start) / r.duration;
    // Layer time can lie before the start if the offset, speed or begin time was changed since.
    if (turns < 0) continue;
    // A finite animation ends showing the model value again.
    if (r.repeat >= 0 && turns >= r.repeat) continue;
    // Only the fraction of the current turn counts: 3 s into a 2 s rotation is 1.5 turns, which
    // gives half of the angle. Rotations under different keys add up.
    angle += r.angle * (turns - std::floor(turns));
  }
  return angle;
}

bool Layer::anyMoving() {
  for (const Layer* layer : animatedLayers())
    if (layer->speed_ != 0) return true;
  return false;
}

void Layer::addSublayer(const Ref<Layer>& layer) { insertSublayer(layer, sublayers_.size()); }

void Layer::insertSublayer(const Ref<Layer>& layer, std::size_t index) {
  if (!layer || layer.get() == this) return;
  // The argument may refer to an entry of the old parent's own list, which the removal erases, so
  // a separate reference is held.
  Ref<Layer> keep = layer;
  layer->removeFromSuperlayer();
  // Clamped after the removal, since that may have shortened this very list: moving A to index 3
  // in A, B, C leaves B, C, and A goes in at 2.
  index = std::min(index, sublayers_.size());
  sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  keep->superlayer_ = this;
  changed();
}

void Layer::removeFromSuperlayer() {
  Layer* parent = superlayer_;
  if (!parent) return;
  // The parent's entry may be the last reference; this one keeps the layer alive until changed()
  // has run.
  Ref<Layer> keep(this);
  superlayer_ = nullptr;
  auto& list = parent->sublayers_;
  list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<Layer>& l) { return l.get() == this; }),
             list.end());
  changed();
}

}  // namespace os::ui
