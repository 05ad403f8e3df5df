/*
 * Makes autoreleased boxed ints, shows them to visitors under their own type, and clones by boxing
 * the value again.
 */
#include "tessera/base/Integer.h"

#include "tessera/base/DataVisitor.h"
#include "tessera/base/Create.h"

namespace tessera {

Integer* Integer::create(int value) {
    return newAutoreleased<Integer>(value);
}

void Integer::acceptVisitor(DataVisitor& visitor) {
    visitor.visit(this);
}

Integer* Integer::clone() {
    return create(_value);
}

}  // namespace tessera
