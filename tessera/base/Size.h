#pragma once
// A size in points.

namespace tessera {

class Size {
public:
    constexpr Size() : width(0.0f), height(0.0f) {}
    constexpr Size(float widthValue, float heightValue) : width(widthValue), height(heightValue) {}

    void setSize(float widthValue, float heightValue) {
        width = widthValue;
        height = heightValue;
    }
    // Both dimensions equal within FLT_EPSILON (strictly below it).
    bool equals(const Size& other) const;

    static const Size ZERO;

    float width;
    float height;
};

// "{width,height}"; the zero size when the text is not a brace pair of two pieces.
Size SizeFromString(const char* text);

}  // namespace tessera
