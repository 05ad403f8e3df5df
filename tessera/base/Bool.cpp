/*
 * Makes autoreleased boxed bools; a clone is simply a new box made from the same value.
 */
#include "tessera/base/Bool.h"

#include "tessera/base/DataVisitor.h"
#include "tessera/base/Create.h"

namespace tessera {

Bool* Bool::create(bool value) {
    return newAutoreleased<Bool>(value);
}

void Bool::acceptVisitor(DataVisitor& visitor) {
    visitor.visit(this);
}

Bool* Bool::clone() {
    return create(_value);
}

}  // namespace tessera
