/*
 * Jitters the corners of grid tiles through jitterQuad, either on every update or just once. Both
 * actions ignore the elapsed time and keep their range and z switch from the init, which their
 * clones pass on. The one-time action guards its update with a flag that only the init clears.
 */
#include "tessera/actions/grid/ShakyTiles3D.h"

#include "tessera/base/Create.h"

namespace tessera {

ShakyTiles3D* ShakyTiles3D::create(float duration, const Size& gridSize, int range, bool shakeZ) {
    return makeAutoreleased<ShakyTiles3D>(&ShakyTiles3D::initWithDuration, duration, gridSize, range, shakeZ);
}

bool ShakyTiles3D::initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _range = range;
    _shakeZ = shakeZ;
    return true;
}

void ShakyTiles3D::update(float) {
    forEachTile([&](int, int, Quad3& q) { jitterQuad(q, _range, _shakeZ); });
}

ShakyTiles3D* ShakyTiles3D::clone() { return create(_duration, _gridSize, _range, _shakeZ); }

ShatteredTiles3D* ShatteredTiles3D::create(float duration, const Size& gridSize, int range, bool shatterZ) {
    return makeAutoreleased<ShatteredTiles3D>(&ShatteredTiles3D::initWithDuration, duration, gridSize, range,
                                              shatterZ);
}

bool ShatteredTiles3D::initWithDuration(float duration, const Size& gridSize, int range, bool shatterZ) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _range = range;
    _shatterZ = shatterZ;
    // Initialising again allows one more shatter, and a clone, built through create, starts with
    // its own still to come.
    _once = false;
    return true;
}

void ShatteredTiles3D::update(float) {
    // Later updates leave the tiles untouched; another pass would draw new offsets and change the
    // picture.
    if (_once) return;
    forEachTile([&](int, int, Quad3& q) { jitterQuad(q, _range, _shatterZ); });
    _once = true;
}

ShatteredTiles3D* ShatteredTiles3D::clone() { return create(_duration, _gridSize, _range, _shatterZ); }

}  // namespace tessera
