#pragma once
// Text settings that labels, textures and the script bindings hand each other, and the label
// alignments.
#include <string>

#include "tessera/base/Color.h"
#include "tessera/base/Size.h"

namespace tessera {

enum class TextHAlignment : int { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextVAlignment : int { TOP = 0, CENTER = 1, BOTTOM = 2 };

struct FontDefinition {
    std::string fontName;
    int fontSize = 0;
    TextHAlignment fontAlignmentH = TextHAlignment::CENTER;
    TextVAlignment fontAlignmentV = TextVAlignment::TOP;
    Size fontDimensions;  // (0, 0): no box
    Color3B fontFillColor = Color3B::WHITE;

    bool shadowEnabled = false;
    Size shadowOffset;
    float shadowBlur = 0;
    float shadowOpacity = 0;

    bool strokeEnabled = false;
    Color3B strokeColor = Color3B::BLACK;
    float strokeSize = 0;
};

}  // namespace tessera
