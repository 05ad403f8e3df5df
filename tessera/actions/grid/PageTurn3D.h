#pragma once
// Curls the picture up from the bottom-right corner like a page being turned, over a cone whose
// apex moves down as time goes on.
#include "tessera/actions/grid/GridAction.h"

namespace tessera {

class PageTurn3D : public Grid3DAction {
public:
    PageTurn3D() = default;

    static PageTurn3D* create(float duration, const Size& gridSize);

    void update(float time) override;
    PageTurn3D* clone() override;
};

}  // namespace tessera
