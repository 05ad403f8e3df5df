#include "tessera/base/Double.h"

#include "tessera/base/DataVisitor.h"

namespace tessera {

Double* Double::create(double value) {
    auto* boxed = new Double(value);
    boxed->autorelease();
    return boxed;
}

void Double::acceptVisitor(DataVisitor& visitor) {
    visitor.visit(this);
}

Double* Double::clone() {
    return create(_value);
}

}  // namespace tessera
