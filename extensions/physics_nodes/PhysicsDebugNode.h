#pragma once
// A drawing node that shows one chipmunk space for debugging: at each draw every shape of the
// space and the pin, slide, pivot and groove joints become dots, segments and polygons, coloured
// by their bodies' state, drawn and thrown away. The space is not owned and must outlive the node.
#include <chipmunk/chipmunk.h>

#include "tessera/draw/DrawNode.h"

namespace tessera::extension {

class PhysicsDebugNode : public tessera::DrawNode {
public:
    PhysicsDebugNode();
    ~PhysicsDebugNode() override;

    // The draw node's init runs, its result not looked at.
    static PhysicsDebugNode* create(cpSpace* space);

    cpSpace* getSpace() const { return _space; }
    void setSpace(cpSpace* space) { _space = space; }

    // Without a space nothing is drawn, not even what was appended by other code.
    void draw() override;

private:
    cpSpace* _space = nullptr;
};

}  // namespace tessera::extension
