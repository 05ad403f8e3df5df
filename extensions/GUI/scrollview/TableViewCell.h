#pragma once
// One cell of a table view: a node that knows the index it shows; its sortable id is that index.
#include "extensions/GUI/scrollview/ArrayForObjectSorting.h"
#include "tessera/scene/Node.h"

namespace tessera::extension {

class TableViewCell : public tessera::Node, public SortableObject {
public:
    TableViewCell() = default;
    // Autoreleased.
    static TableViewCell* create();

    unsigned int getIdx() const { return _idx; }
    void setIdx(unsigned int idx) { _idx = idx; }
    // The index becomes the invalid index.
    void reset() { _idx = kInvalidIndex; }

    void setObjectID(unsigned int objectId) override { _idx = objectId; }
    unsigned int getObjectID() override { return _idx; }

private:
    // Invalid until the table places the cell.
    unsigned int _idx = kInvalidIndex;
};

}  // namespace tessera::extension
