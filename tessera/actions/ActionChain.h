#pragma once
// Builds a left-leaning chain of two-action composites (Sequence, Spawn) from a list: ((a, b), c)...
// A single action is paired with an ExtraAction; a missing or non-finite-time part gives null.
#include <cstdarg>

#include "tessera/actions/ExtraAction.h"
#include "tessera/actions/FiniteTimeAction.h"
#include "tessera/base/Array.h"

namespace tessera {

template <class Composite>
Composite* chainActions(FiniteTimeAction* first, va_list args) {
    if (!first) return nullptr;
    FiniteTimeAction* next = va_arg(args, FiniteTimeAction*);
    if (!next) return Composite::createWithTwoActions(first, ExtraAction::create());
    FiniteTimeAction* result = first;
    while (next) {
        result = Composite::createWithTwoActions(result, next);
        next = va_arg(args, FiniteTimeAction*);
    }
    return static_cast<Composite*>(result);
}

template <class Composite>
Composite* chainActions(Array* actions) {
    if (!actions || actions->count() == 0) return nullptr;
    auto part = [&](unsigned int i) { return dynamic_cast<FiniteTimeAction*>(actions->getObjectAtIndex(i)); };
    FiniteTimeAction* result = part(0);
    if (!result) return nullptr;
    if (actions->count() == 1) return Composite::createWithTwoActions(result, ExtraAction::create());
    for (unsigned int i = 1; i < actions->count(); ++i) {
        result = Composite::createWithTwoActions(result, part(i));
        if (!result) return nullptr;
    }
    return static_cast<Composite*>(result);
}

}  // namespace tessera
