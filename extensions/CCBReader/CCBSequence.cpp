/*
 * Makes the autoreleased timeline records.
 */
#include "extensions/CCBReader/CCBSequence.h"

#include "tessera/base/Array.h"
#include "tessera/base/Create.h"

namespace tessera::extension {

CCBKeyframe* CCBKeyframe::create() { return tessera::newAutoreleased<CCBKeyframe>(); }

CCBSequenceProperty::CCBSequenceProperty() { init(); }

CCBSequenceProperty::~CCBSequenceProperty() = default;

CCBSequenceProperty* CCBSequenceProperty::create() { return tessera::newAutoreleased<CCBSequenceProperty>(); }

bool CCBSequenceProperty::init() {
    // The new array already carries one reference; adopting takes that reference over, where a
    // plain retain would add a second and keep the array alive for good.
    _keyframes = tessera::adoptRetained(new tessera::Array());
    return true;
}

CCBSequence* CCBSequence::create() { return tessera::newAutoreleased<CCBSequence>(); }

}  // namespace tessera::extension
