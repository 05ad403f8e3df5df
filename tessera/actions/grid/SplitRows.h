#pragma once
// Splits the picture into rows that slide out sideways, alternately left and right (SplitRows), or
// into columns that slide down and up (SplitCols), each by a full window at t = 1.
#include "tessera/actions/grid/GridAction.h"

namespace tessera {

class SplitRows : public TiledGrid3DAction {
public:
    SplitRows() = default;

    // A grid of one column by `rows`.
    static SplitRows* create(float duration, unsigned rows);
    bool initWithDuration(float duration, unsigned rows);

    // Also takes the window size in pixels.
    void startWithTarget(Node* target) override;
    void update(float time) override;
    SplitRows* clone() override;

protected:
    unsigned _rows = 0;
    Size _winSize;
};

class SplitCols : public TiledGrid3DAction {
public:
    SplitCols() = default;

    // A grid of `columns` by one row.
    static SplitCols* create(float duration, unsigned columns);
    bool initWithDuration(float duration, unsigned columns);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    SplitCols* clone() override;

protected:
    unsigned _columns = 0;
    Size _winSize;
};

}  // namespace tessera
