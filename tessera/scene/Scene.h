#pragma once
// The root node of what the director shows: window-sized, centred on its anchor.
#include "tessera/scene/Node.h"

namespace tessera {

class Scene : public Node {
public:
    Scene();

    static Scene* create();

    // Takes the director's window size; false without a director.
    bool init() override;
};

}  // namespace tessera
