#pragma once
// Calls native code with the action's target node once when it fires. Scripts see it as a
// cc.CallFunc: it reports CallFunc's type id.
#include <cstdint>
#include <functional>

#include "tessera/actions/CallFunc.h"
#include "tessera/base/TypeInfo.h"

namespace tessera {

// A member function of the selector target taking the action's target node.
using SEL_CallFuncN = void (Object::*)(Node*);
#define callfuncN_selector(_SELECTOR) static_cast<tessera::SEL_CallFuncN>(&_SELECTOR)

class CallFuncN : public CallFunc, public TypeInfo {
public:
    CallFuncN() = default;

    static CallFuncN* create(const std::function<void(Node*)>& function);
    // Calls `selector` on `selectorTarget` (retained) with the target node.
    static CallFuncN* create(Object* selectorTarget, SEL_CallFuncN selector);

    CallFuncN* clone() override;
    void execute() override;
    // The type id of tessera::CallFunc.
    uint32_t getClassTypeInfo() override;

protected:
    bool hasMemberCallback() const override { return _callFuncN != nullptr; }

    SEL_CallFuncN _callFuncN = nullptr;
    std::function<void(Node*)> _functionN;
};

}  // namespace tessera
