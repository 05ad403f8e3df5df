#pragma once
// A 64 x 64 window in the 2D projection for the grid effects: a node to run them on, the mesh read
// back from the node's grid, and a picture to draw through it.
#include <gtest/gtest.h>

#include <initializer_list>

#include "tessera/actions/Action.h"
#include "tessera/effects/Grid3D.h"
#include "tessera/effects/TiledGrid3D.h"
#include "tessera/scene/Node.h"
#include "tessera/sprites/Sprite.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

namespace actions_test {

class GridActionFixture : public sprite_test::SpriteFixture {
protected:
    int frameWidth() const override { return 64; }
    int frameHeight() const override { return 64; }
    void SetUp() override {
        SpriteFixture::SetUp();
        director->onDesignResolutionChanged(tessera::Size(64, 64));
        director->setProjection(tessera::Director::kProjection2D);
        node = tessera::Node::create();
    }

    // Starts the action on the node and applies the given times in order.
    static void apply(tessera::Action* action, tessera::Node* target, std::initializer_list<float> times) {
        action->startWithTarget(target);
        for (float t : times) action->update(t);
    }

    tessera::Grid3D* grid3D() const { return dynamic_cast<tessera::Grid3D*>(node->getGrid()); }
    tessera::TiledGrid3D* tiledGrid() const { return dynamic_cast<tessera::TiledGrid3D*>(node->getGrid()); }

    // The drawn vertex (i, j) of the node's Grid3D.
    tessera::Vertex3F vertexAt(int i, int j) const {
        tessera::Grid3D* grid = grid3D();
        const int rows = static_cast<int>(grid->getGridSize().height);
        const float* v = &grid->getVertices()[static_cast<size_t>((i * (rows + 1) + j) * 3)];
        return {v[0], v[1], v[2]};
    }
    // The drawn corners of tile (i, j) of the node's TiledGrid3D.
    tessera::Quad3 tileAt(int i, int j) const {
        tessera::TiledGrid3D* grid = tiledGrid();
        const int rows = static_cast<int>(grid->getGridSize().height);
        const float* v = &grid->getVertices()[static_cast<size_t>((i * rows + j) * 12)];
        return {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}, {v[9], v[10], v[11]}};
    }

    // A child sprite of one colour covering x .. x + width of the window's full height.
    void addStrip(float x, float width, vorta::test::Rgba color) {
        tessera::Sprite* sprite =
            tessera::Sprite::createWithTexture(sprite_test::solidTexture(static_cast<int>(width), 64, color));
        sprite->setAnchorPoint(tessera::Point(0, 0));
        sprite->setPosition(tessera::Point(x, 0));
        node->addChild(sprite);
    }
    // Clears the screen black and draws the node.
    void draw() {
        glViewport(0, 0, 64, 64);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        node->visit();
    }

    tessera::Node* node = nullptr;
};

inline bool sameQuad(const tessera::Quad3& a, const tessera::Quad3& b) {
    const tessera::Vertex3F* x[] = {&a.bl, &a.br, &a.tl, &a.tr};
    const tessera::Vertex3F* y[] = {&b.bl, &b.br, &b.tl, &b.tr};
    for (int k = 0; k < 4; ++k)
        if (x[k]->x != y[k]->x || x[k]->y != y[k]->y || x[k]->z != y[k]->z) return false;
    return true;
}

}  // namespace actions_test
