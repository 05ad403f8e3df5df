#pragma once
// A plain engine object that scripts can make as "Label"; it adds no state and no operation.
#include "tessera/base/Object.h"

namespace tessera {

class Label : public Object {
public:
    Label() = default;
};

}  // namespace tessera
