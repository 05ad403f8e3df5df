/*
 * Hides or reveals grid tiles according to their place relative to a moving front. The shared
 * update asks the virtual testFunc for each tile's distance and then hides the tile, shrinks it
 * through the virtual transformTile, or shows it whole. Subclasses change only those two steps,
 * and the Down variant inherits its height-only shrinking from Up.
 */
#include "tessera/actions/grid/FadeOutTRTiles.h"

#include <cmath>

#include "tessera/base/Create.h"

namespace tessera {

namespace {

template <typename T>
T* createFade(float duration, const Size& gridSize) {
    // The initialiser is inherited from GridAction, so its address has that class's member type;
    // the cast makes it a member pointer of T.
    return makeAutoreleased<T>(static_cast<bool (T::*)(float, const Size&)>(&T::initWithDuration), duration,
                               gridSize);
}

// Leaves 0 and 1 in place but pushes values between them towards 0, narrowing the band of partly
// shrunk tiles: 0.5 becomes about 0.016.
float sixth(float value) { return std::pow(value, 6.0f); }

// Draws tile `pos` shrunk towards its centre by (1 - distance) of its half cell, in height and,
// with `across`, in width.
void shrinkTile(TiledGrid3D* grid, const Point& pos, float distance, bool across) {
    if (!grid) return;
    // Starting from the reference corners keeps the shrinking from building up over updates.
    Quad3 q = grid->baseTile(pos);
    // With a step of 20 and a distance of 0.25, each side moves in by 10 * 0.75 = 7.5, leaving 5,
    // a quarter of the size.
    const float s = 1.0f - distance;
    const float hx = across ? grid->getStep().x / 2 * s : 0.0f;
    const float hy = grid->getStep().y / 2 * s;
    q.bl.x += hx;
    q.bl.y += hy;
    q.br.x -= hx;
    q.br.y += hy;
    q.tl.x += hx;
    q.tl.y -= hy;
    q.tr.x -= hx;
    q.tr.y -= hy;
    grid->setTile(pos, q);
}

}  // namespace

FadeOutTRTiles* FadeOutTRTiles::create(float duration, const Size& gridSize) {
    return createFade<FadeOutTRTiles>(duration, gridSize);
}

FadeOutTRTiles* FadeOutTRTiles::clone() { return create(_duration, _gridSize); }

void FadeOutTRTiles::update(float time) {
    for (int i = 0; static_cast<float>(i) < _gridSize.width; ++i) {
        for (int j = 0; static_cast<float>(j) < _gridSize.height; ++j) {
            const Point pos(static_cast<float>(i), static_cast<float>(j));
            const float distance = testFunc(Size(pos.x, pos.y), time);
            if (distance == 0.0f) {
                turnOffTile(pos);
            } else if (distance < 1.0f) {
                transformTile(pos, distance);
            } else {
                turnOnTile(pos);
            }
        }
    }
}

float FadeOutTRTiles::testFunc(const Size& pos, float time) {
    const Point n = front(time);
    // At time 0 the front has no extent; returning 1 shows every tile and avoids dividing by zero.
    if (n.x + n.y == 0.0f) return 1.0f;
    // On a 10 x 10 grid at time 0.5 the front sums to 10, so tile (3, 5) gets 0.8 to the sixth,
    // about 0.26, and tiles summing to 10 or more stay whole.
    return sixth((pos.width + pos.height) / (n.x + n.y));
}

void FadeOutTRTiles::transformTile(const Point& pos, float distance) {
    shrinkTile(targetGrid(), pos, distance, true);
}

FadeOutBLTiles* FadeOutBLTiles::create(float duration, const Size& gridSize) {
    return createFade<FadeOutBLTiles>(duration, gridSize);
}

FadeOutBLTiles* FadeOutBLTiles::clone() { return create(_duration, _gridSize); }

float FadeOutBLTiles::testFunc(const Size& pos, float time) {
    // The front shrinks as time runs and the ratio is inverted, so the tiles furthest from the
    // origin go first.
    const Point n = front(1.0f - time);
    // Tile (0, 0) would divide by zero; it counts as whole at every time.
    if (pos.width + pos.height == 0.0f) return 1.0f;
    return sixth((n.x + n.y) / (pos.width + pos.height));
}

FadeOutUpTiles* FadeOutUpTiles::create(float duration, const Size& gridSize) {
    return createFade<FadeOutUpTiles>(duration, gridSize);
}

FadeOutUpTiles* FadeOutUpTiles::clone() { return create(_duration, _gridSize); }

float FadeOutUpTiles::testFunc(const Size& pos, float time) {
    const Point n = front(time);
    if (n.y == 0.0f) return 1.0f;
    // With 10 rows at time 0.5, row 0 is hidden, row 4 gets about 0.26, and row 5 and above are
    // whole.
    return sixth(pos.height / n.y);
}

void FadeOutUpTiles::transformTile(const Point& pos, float distance) {
    shrinkTile(targetGrid(), pos, distance, false);
}

FadeOutDownTiles* FadeOutDownTiles::create(float duration, const Size& gridSize) {
    return createFade<FadeOutDownTiles>(duration, gridSize);
}

FadeOutDownTiles* FadeOutDownTiles::clone() { return create(_duration, _gridSize); }

float FadeOutDownTiles::testFunc(const Size& pos, float time) {
    const Point n = front(1.0f - time);
    // Row 0 would divide by zero, so it stays whole.
    if (pos.height == 0.0f) return 1.0f;
    return sixth(n.y / pos.height);
}

}  // namespace tessera
