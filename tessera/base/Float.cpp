#include "tessera/base/Float.h"

#include "tessera/base/DataVisitor.h"

namespace tessera {

void Float::acceptVisitor(DataVisitor& visitor) {
    visitor.visit(this);
}

Float* Float::clone() {
    auto* copy = new Float(_value);
    copy->autorelease();
    return copy;
}

}  // namespace tessera
