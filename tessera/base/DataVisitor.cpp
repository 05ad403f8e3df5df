/*
 * Gives Data a default visit that falls back to visitObject.
 */
#include "tessera/base/DataVisitor.h"

#include "tessera/base/Data.h"

namespace tessera {

void DataVisitor::visit(const Data* value) {
    visitObject(value);
}

}  // namespace tessera
