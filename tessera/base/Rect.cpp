/*
 * Rectangle comparison and hit tests, plus reading a rectangle from nested brace text. The tests
 * work on edges derived from origin and size, so they expect a width and height that are not
 * negative. The parser cuts the text into a point half and a size half and hands each to the
 * brace-pair splitter.
 */
#include "tessera/base/Rect.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tessera/base/BracePair.h"

namespace tessera {

const Rect Rect::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

void Rect::setRect(float x, float y, float width, float height) {
    origin.x = x;
    origin.y = y;
    size.width = width;
    size.height = height;
}

bool Rect::equals(const Rect& other) const {
    return origin.equals(other.origin) && size.equals(other.size);
}

bool Rect::containsPoint(const Point& point) const {
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() &&
           point.y <= getMaxY();
}

// Two rectangles are apart only if one ends before the other begins on some axis; the strict
// comparisons let shared edges count as meeting.
bool Rect::intersectsRect(const Rect& other) const {
    return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() ||
             getMaxY() < other.getMinY() || other.getMaxY() < getMinY());
}

Rect RectFromString(const char* text) {
    if (text == nullptr) {
        return Rect::ZERO;
    }
    const std::string all(text);
    const std::size_t left = all.find('{');
    if (left == std::string::npos) {
        return Rect::ZERO;
    }
    // The closing brace of the whole form is the third "}" of the text.
    std::size_t right = all.find('}');
    // The search must stop at npos: npos + 1 wraps to 0 and would start again from the beginning.
    for (int i = 0; i < 2 && right != std::string::npos; ++i) {
        right = all.find('}', right + 1);
    }
    // A third brace before the first "{" would make the length below wrap around.
    if (right == std::string::npos || right < left) {
        return Rect::ZERO;
    }
    const std::string content = all.substr(left + 1, right - left - 1);
    const std::size_t pointEnd = content.find('}');
    if (pointEnd == std::string::npos) {
        return Rect::ZERO;
    }
    // Searching from the point's closing brace skips the comma between x and y. In "{1,2},{3,4}"
    // the brace is at 4 and the comma at 5, leaving "{1,2}" and "{3,4}".
    const std::size_t comma = content.find(',', pointEnd);
    if (comma == std::string::npos) {
        return Rect::ZERO;
    }
    std::string x, y, width, height;
    if (!split_brace_pair(content.substr(0, comma), &x, &y) ||
        !split_brace_pair(content.substr(comma + 1), &width, &height)) {
        return Rect::ZERO;
    }
    return Rect(static_cast<float>(std::atof(x.c_str())), static_cast<float>(std::atof(y.c_str())),
                static_cast<float>(std::atof(width.c_str())),
                static_cast<float>(std::atof(height.c_str())));
}

}  // namespace tessera
