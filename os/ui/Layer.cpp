#include "os/ui/Layer.h"

#include <algorithm>

#include "os/ui/TreeState.h"

namespace os::ui {

Layer::~Layer() {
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

void Layer::addSublayer(const Ref<Layer>& layer) { insertSublayer(layer, sublayers_.size()); }

void Layer::insertSublayer(const Ref<Layer>& layer, std::size_t index) {
  if (!layer || layer.get() == this) return;
  Ref<Layer> keep = layer;
  layer->removeFromSuperlayer();
  index = std::min(index, sublayers_.size());
  sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  keep->superlayer_ = this;
  changed();
}

void Layer::removeFromSuperlayer() {
  Layer* parent = superlayer_;
  if (!parent) return;
  Ref<Layer> keep(this);
  superlayer_ = nullptr;
  auto& list = parent->sublayers_;
  list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<Layer>& l) { return l.get() == this; }),
             list.end());
  changed();
}

}  // namespace os::ui
