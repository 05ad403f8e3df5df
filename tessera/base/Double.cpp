/*
 * Makes autoreleased boxed doubles, shows them to visitors under their own type, and clones by
 * boxing the value again.
 */
#include "tessera/base/Double.h"

#include "tessera/base/DataVisitor.h"
#include "tessera/base/Create.h"

namespace tessera {

Double* Double::create(double value) {
    return newAutoreleased<Double>(value);
}

void Double::acceptVisitor(DataVisitor& visitor) {
    visitor.visit(this);
}

Double* Double::clone() {
    return create(_value);
}

}  // namespace tessera
