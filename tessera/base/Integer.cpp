#include "tessera/base/Integer.h"

#include "tessera/base/DataVisitor.h"

namespace tessera {

Integer* Integer::create(int value) {
    auto* boxed = new Integer(value);
    boxed->autorelease();
    return boxed;
}

void Integer::acceptVisitor(DataVisitor& visitor) {
    visitor.visit(this);
}

Integer* Integer::clone() {
    return create(_value);
}

}  // namespace tessera
