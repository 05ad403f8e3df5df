/*
 * Creates blank, autoreleased cells that have no valid index until placed.
 */
#include "extensions/GUI/scrollview/TableViewCell.h"

#include "tessera/base/Create.h"

namespace tessera::extension {

TableViewCell* TableViewCell::create() { return tessera::makeAutoreleased<TableViewCell>(); }

}  // namespace tessera::extension
