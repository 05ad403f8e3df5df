/*
 * Passes a boxed float to visitors under its own type and clones it autoreleased.
 */
#include "tessera/base/Float.h"

#include "tessera/base/DataVisitor.h"
#include "tessera/base/Create.h"

namespace tessera {

void Float::acceptVisitor(DataVisitor& visitor) {
    visitor.visit(this);
}

Float* Float::clone() {
    return newAutoreleased<Float>(_value);
}

}  // namespace tessera
