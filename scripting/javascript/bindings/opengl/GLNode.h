#pragma once
// A scene-graph node drawn by its script: each draw calls the function "draw" of the node's script
// object, in which the script issues gl calls with its own program and state.
#include "tessera/scene/Node.h"

namespace tessera {

class GLNode : public Node {
public:
    GLNode();
    ~GLNode() override;

    // The script's draw; the GL state the engine relies on (program, buffers, texture, blending,
    // capabilities, vertex arrays) is put back afterwards.
    void draw() override;

private:
    bool _drawing = false;  // a draw reached again from the script (cc.Node's draw) draws nothing
};

}  // namespace tessera
