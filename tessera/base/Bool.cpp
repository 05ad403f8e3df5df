#include "tessera/base/Bool.h"

#include "tessera/base/DataVisitor.h"

namespace tessera {

Bool* Bool::create(bool value) {
    auto* boxed = new Bool(value);
    boxed->autorelease();
    return boxed;
}

void Bool::acceptVisitor(DataVisitor& visitor) {
    visitor.visit(this);
}

Bool* Bool::clone() {
    return create(_value);
}

}  // namespace tessera
