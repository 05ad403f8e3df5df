/*
 * Passes one mute and one enabled state on to a group of targets, so that they can be switched
 * together. init must run first, as it creates the array the other methods use. A target takes
 * over the group's current state when it joins, and later changes reach it through the setters.
 */
#include "TesseraAudio/linux/CDAudioInterruptTargetGroup.h"

#include "tessera/base/Create.h"
#include "tessera/base/Array.h"

namespace TesseraAudio {

CDAudioInterruptTargetGroup::CDAudioInterruptTargetGroup() = default;
CDAudioInterruptTargetGroup::~CDAudioInterruptTargetGroup() = default;

bool CDAudioInterruptTargetGroup::init() {
  mute_ = false;
  enabled_ = true;
  children_ = tessera::makeRetained<tessera::Array>(&tessera::Array::initWithCapacity, 32u);
  return children_ != nullptr;
}

void CDAudioInterruptTargetGroup::addAudioInterruptTarget(tessera::Object* target) {
  auto* interruptible = dynamic_cast<CDAudioInterruptProtocol*>(target);
  // Refusing null and objects without the protocol here is what lets the setters use their cast
  // results unchecked.
  if (!interruptible) return;
  interruptible->setMute(mute_);
  interruptible->setEnabled(enabled_);
  children_->addObject(target);
}

void CDAudioInterruptTargetGroup::removeAudioInterruptTarget(tessera::Object* target) {
  children_->removeObject(target);
}

void CDAudioInterruptTargetGroup::setMute(bool mute) {
  // An unchanged value stops here, so repeating it does not reach the children again.
  if (mute == mute_) return;
  mute_ = mute;
  for (unsigned i = 0; i < children_->count(); ++i) {
    dynamic_cast<CDAudioInterruptProtocol*>(children_->getObjectAtIndex(i))->setMute(mute);
  }
}

void CDAudioInterruptTargetGroup::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  for (unsigned i = 0; i < children_->count(); ++i) {
    dynamic_cast<CDAudioInterruptProtocol*>(children_->getObjectAtIndex(i))->setEnabled(enabled);
  }
}

}  // namespace TesseraAudio
