#pragma once
// One finger on the screen. Points are in the GL view's design coordinates with y growing
// downwards; the getLocation family converts them to GL coordinates through the director.
#include "tessera/base/Object.h"
#include "tessera/base/Point.h"

namespace tessera {

class Touch : public Object {
public:
    Touch() = default;

    Point getLocationInView() const { return _point; }
    Point getPreviousLocationInView() const { return _prevPoint; }
    Point getStartLocationInView() const { return _startPoint; }

    Point getLocation() const;
    Point getPreviousLocation() const;
    Point getStartLocation() const;
    // getLocation() minus getPreviousLocation(), both converted.
    Point getDelta() const;

    int getID() const { return _id; }

    // The previous point becomes the current one; the first call also sets the start point.
    void setTouchInfo(int id, float x, float y);

private:
    int _id = 0;
    bool _startPointCaptured = false;
    Point _startPoint;
    Point _point;
    Point _prevPoint;
};

}  // namespace tessera
