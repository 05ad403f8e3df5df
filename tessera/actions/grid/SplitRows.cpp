/*
 * Slides the strips of a one-column or one-row tiled grid apart, neighbours going opposite ways.
 * The init turns the strip count into the grid size, the start reads the window size, and each
 * update shifts every strip by its share of that size. Updates therefore need the start to have
 * run, or the strips have no distance to travel.
 */
#include "tessera/actions/grid/SplitRows.h"

#include "tessera/base/Create.h"
#include "tessera/director/Director.h"

namespace tessera {

namespace {

// Even strips move one way (-1), odd ones the other.
float splitDirection(unsigned index) { return index % 2 == 0 ? -1.0f : 1.0f; }

}  // namespace

SplitRows* SplitRows::create(float duration, unsigned rows) {
    return makeAutoreleased<SplitRows>(static_cast<bool (SplitRows::*)(float, unsigned)>(&SplitRows::initWithDuration),
                                       duration, rows);
}

bool SplitRows::initWithDuration(float duration, unsigned rows) {
    _rows = rows;
    return GridAction::initWithDuration(duration, Size(1, static_cast<float>(rows)));
}

void SplitRows::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    // Read once per start, so a window resized during the action does not change the distance
    // until the next start.
    _winSize = Director::getInstance()->getWinSizeInPixels();
}

void SplitRows::update(float time) {
    for (unsigned j = 0; static_cast<float>(j) < _gridSize.height; ++j) {
        const Point pos(0, static_cast<float>(j));
        // The shift is the whole distance so far, so it has to be applied to the reference tile,
        // not to the one already moved.
        Quad3 q = referenceTileAt(pos);
        // In a window 800 pixels wide at time 0.25, row 0 stands at -200 and row 1 at +200.
        offsetQuad(q, splitDirection(j) * _winSize.width * time, 0);
        setTileAt(pos, q);
    }
}

// The clone gets the row count alone, from which its init rebuilds the grid size.
SplitRows* SplitRows::clone() { return create(_duration, _rows); }

SplitCols* SplitCols::create(float duration, unsigned columns) {
    return makeAutoreleased<SplitCols>(static_cast<bool (SplitCols::*)(float, unsigned)>(&SplitCols::initWithDuration),
                                       duration, columns);
}

bool SplitCols::initWithDuration(float duration, unsigned columns) {
    _columns = columns;
    return GridAction::initWithDuration(duration, Size(static_cast<float>(columns), 1));
}

void SplitCols::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    _winSize = Director::getInstance()->getWinSizeInPixels();
}

void SplitCols::update(float time) {
    for (unsigned i = 0; static_cast<float>(i) < _gridSize.width; ++i) {
        const Point pos(static_cast<float>(i), 0);
        Quad3 q = referenceTileAt(pos);
        // Same as for rows but along y: with a height of 600 at time 0.5, column 0 stands at -300
        // and column 1 at +300.
        offsetQuad(q, 0, splitDirection(i) * _winSize.height * time);
        setTileAt(pos, q);
    }
}

SplitCols* SplitCols::clone() { return create(_duration, _columns); }

}  // namespace tessera
