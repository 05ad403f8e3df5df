// Text rendering into an Image through the platform's text renderer (os::gfx).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "os/gfx/ImageCodec.h"
#include "os/gfx/TextRenderer.h"
#include "tessera/platform/Image.h"

namespace tessera {

namespace {

// The box side used for measuring when none is given.
constexpr double kUnbounded = 2147483648.0;

// "fonts/Foo.ttf" and "Foo" name the same font.
std::string bareFontName(const char* fontName) {
    // A null name becomes empty. A dot in first place is kept, so ".Foo" stays whole rather than
    // becoming empty.
    std::string name = fontName ? fontName : "";
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Yields at least one entry: "" gives one empty line, and "a\n" gives "a" and an empty line.
    for (;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

os::gfx::TextSize measureTextLines(const os::gfx::Font& font, const std::string& text, double boxWidth,
                                   double boxHeight) {
    os::gfx::TextSize total;
    for (const std::string& line : splitLines(text)) {
        // Each line is measured against the whole box, with -1 passed for an unbounded side. The
        // widest line sets the width and the heights add up, so the total can be taller than the
        // box.
        os::gfx::TextSize size = os::gfx::measureText(font, line, boxWidth >= kUnbounded ? -1 : boxWidth,
                                                      boxHeight >= kUnbounded ? -1 : boxHeight);
        total.width = std::max(total.width, size.width);
        total.height += size.height;
    }
    return total;
}

}  // namespace

bool Image::initWithString(const char* text, int width, int height, TextAlign align, const char* fontName,
                           int fontSize, float fillRed, float fillGreen, float fillBlue, bool shadow,
                           float shadowOffsetX, float shadowOffsetY, float shadowOpacity, float shadowBlur, bool stroke,
                           float strokeRed, float strokeGreen, float strokeBlue, float strokeSize) {
    if (!text) return false;

    // An unknown font falls back to the system family; the call fails only when that is missing
    // too.
    std::optional<std::string> family = os::gfx::findFontFamily(bareFontName(fontName));
    if (!family) family = os::gfx::systemFontFamily();
    if (!family) return false;
    const os::gfx::Font font{*family, static_cast<double>(fontSize)};

    // Zero or negative sides mean no limit.
    const double measureWidth = width > 0 ? width : kUnbounded;
    const double measureHeight = height > 0 ? height : kUnbounded;
    const os::gfx::TextSize textSize = measureTextLines(font, text, measureWidth, measureHeight);

    int startY = 0;
    if (height > textSize.height) {
        // The second hex digit of align places the text vertically: 1 top, 3 middle, anything else
        // bottom. With height 100 and text 40 high, 0x13 gives 0, 0x33 gives 30 and 0x23 gives 60.
        const unsigned vertical = (align >> 4) & 0x0f;
        if (vertical == 1)
            startY = 0;
        else if (vertical == 3)
            startY = static_cast<int>((height - textSize.height) / 2);
        else
            startY = static_cast<int>(height - textSize.height);
    }

    // The box grows to hold the text: width 100 with text 140 wide gives 140.
    const double boxWidth = (width > 0 && width > textSize.width) ? width : textSize.width;
    const double boxHeight = (height > 0 && height > textSize.height) ? height : textSize.height;

    // Stroke and shadow share one margin per axis, the larger of the two. A stroke of 1.5 rounds
    // up to 2; with a shadow offset of -5 in x, marginX is 5.
    const double strokeMargin = stroke ? std::ceil(strokeSize) : 0;
    double marginX = strokeMargin, marginY = strokeMargin;
    if (shadow) {
        marginX = std::max(strokeMargin, static_cast<double>(std::fabs(shadowOffsetX)));
        marginY = std::max(strokeMargin, static_cast<double>(std::fabs(shadowOffsetY)));
    }

    const auto pixelsWide = static_cast<unsigned int>(boxWidth + marginX);
    const auto pixelsHigh = static_cast<unsigned int>(boxHeight + marginY);
    // Checked before the buffer exists, so nothing has to be freed. The cast below makes the
    // product size_t wide, and the trailing () zeroes the pixels, leaving undrawn ones
    // transparent.
    if (!os::gfx::acceptableImageSize(pixelsWide, pixelsHigh)) return false;
    auto* data = new unsigned char[static_cast<std::size_t>(pixelsWide) * pixelsHigh * 4]();

    // The phone draws into a context flipped so that y runs down from box height; there the
    // rectangle starts at x = marginX when the shadow goes left, and at y = start - marginY unless
    // the shadow goes up. In the bitmap's top-down pixels that is marginY lower.
    const double rectX = shadowOffsetX < 0 ? marginX : 0;
    // The margin cancels out unless the shadow goes up, when the text moves down to leave room
    // above it. With startY 30 and marginY 4, an offset of -4 gives 30 and an offset of 4 gives
    // 34.
    const double rectY = (shadowOffsetY <= 0 ? startY - marginY : startY) + marginY;

    os::gfx::TextStyle style;
    style.font = font;
    // The lowest hex digit aligns horizontally: 0x32 is right, 0x33 centre, 0x31 left.
    const unsigned horizontal = align & 0x0f;
    style.alignment = horizontal == 2   ? os::gfx::TextAlignment::Right
                      : horizontal == 3 ? os::gfx::TextAlignment::Center
                                        : os::gfx::TextAlignment::Left;
    style.fill[0] = fillRed;
    style.fill[1] = fillGreen;
    style.fill[2] = fillBlue;
    if (stroke) {
        style.stroke = true;
        style.strokeColor[0] = strokeRed;
        style.strokeColor[1] = strokeGreen;
        style.strokeColor[2] = strokeBlue;
        style.strokeWidth = strokeSize;
    }
    if (shadow) {
        // The shadow offset is in the bitmap's own space, where y grows upwards.
        style.shadow = true;
        style.shadowDx = shadowOffsetX;
        style.shadowDy = -shadowOffsetY;
        style.shadowOpacity = shadowOpacity;
        style.shadowBlur = shadowBlur;
    }
    if (!os::gfx::drawText(data, static_cast<int>(pixelsWide), static_cast<int>(pixelsHigh), text, rectX, rectY,
                           boxWidth, boxHeight, style)) {
        // The buffer still belongs to this function when drawing fails. On success it is handed to
        // takePixels and must not be freed here.
        delete[] data;
        return false;
    }
    takePixels(data, static_cast<int>(pixelsWide), static_cast<int>(pixelsHigh), true);
    return true;
}

}  // namespace tessera
