#pragma once
// A text in a bitmap font described by a .fnt file. The label is a batch node whose children are
// one sprite per character (tag and z-order = the character's index in the laid-out text), so a
// whole label is one draw call and each glyph can be moved, tinted or animated on its own. Lines
// are broken to a maximum width when one is set and aligned left, centre or right. Sprites of a
// longer earlier text stay as hidden children and are reused.
// Until someone asks for the children (by tag, their count, the list or the batch's descendants)
// or adds one, the label makes no sprites: it keeps each glyph's rectangle and place and writes
// the quads into the atlas itself. The first request makes the sprites, as the layouts so far
// would have left them, and from then on the label lays its sprites out.
#include <string>
#include <vector>

#include "tessera/base/Point.h"
#include "tessera/base/Retained.h"
#include "tessera/labels/LabelProtocol.h"
#include "tessera/platform/FontDefinition.h"
#include "tessera/scene/RGBAProtocol.h"
#include "tessera/sprites/SpriteBatchNode.h"

namespace tessera {

class CCBMFontConfiguration;

// The automatic width: no line breaking.
inline constexpr float kLabelAutomaticWidth = -1.0f;

class LabelBMFont : public SpriteBatchNode, public LabelProtocol, public RGBAProtocol {
public:
    LabelBMFont();
    ~LabelBMFont() override;

    // Each null when the .fnt file cannot be read.
    static LabelBMFont* create();
    static LabelBMFont* create(const char* text, const char* fntFile, float width = kLabelAutomaticWidth,
                               TextHAlignment alignment = TextHAlignment::LEFT, const Point& imageOffset = Point(0, 0));

    // Empties the shared cache of parsed fonts.
    static void purgeCachedData();

    bool init() override;
    bool initWithString(const char* text, const char* fntFile, float width = kLabelAutomaticWidth,
                        TextHAlignment alignment = TextHAlignment::LEFT, const Point& imageOffset = Point(0, 0));

    void setString(const char* text) override;
    void setString(const char* text, bool needUpdateLabel);
    void setCString(const char* text);
    // The caller's text, in UTF-8.
    const char* getString() const override { return _initialStringUTF8.c_str(); }
    // needUpdateLabel: the caller's text (laid out and broken anew); otherwise the laid-out text.
    void setStringUTF16(const unsigned short* text, bool needUpdateLabel);
    // The laid-out text (after line breaking), one unit per character.
    const std::vector<unsigned short>& getLaidOutString() const { return _string; }

    // Places the glyph sprites of the laid-out text.
    void createFontChars();
    // Lays the caller's text out again: glyphs, line breaking, alignment.
    void updateLabel();

    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return _alignment; }
    void setWidth(float width);
    float getWidth() const { return _width; }
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    void setScale(float scale) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setAnchorPoint(const Point& point) override;

    // A file that cannot be read keeps the current font.
    void setFntFile(const char* fntFile);
    const char* getFntFile() const { return _fntFile.c_str(); }
    CCBMFontConfiguration* getConfiguration() const { return _configuration; }

    // Colour and opacity are pushed to the glyphs by the label itself: it answers false to every
    // cascade question, so its glyphs never take its colour through their own cascade.
    const Color3B& getColor() const override { return _realColor; }
    const Color3B& getDisplayedColor() const override { return _displayedColor; }
    uint8_t getOpacity() const override { return _realOpacity; }
    uint8_t getDisplayedOpacity() const override { return _displayedOpacity; }
    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override { return _isOpacityModifyRGB; }
    bool isCascadeColorEnabled() const override { return false; }
    void setCascadeColorEnabled(bool enabled) override { _cascadeColorEnabled = enabled; }
    bool isCascadeOpacityEnabled() const override { return false; }
    void setCascadeOpacityEnabled(bool enabled) override { _cascadeOpacityEnabled = enabled; }

    // ---- Node: the glyph sprites are made before anyone sees or changes the children ----
    Array* getChildren() override;
    const Array* getChildren() const override;
    using SpriteBatchNode::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

protected:
    bool provideChildren() override;

private:
    // A glyph while the label has no sprites: what its sprite of the same tag would hold.
    struct Glyph {
        Rect rect;       // in the atlas, in points
        Point position;  // of its centre
        bool made = false;  // a sprite of this tag would exist
        bool shown = false;
    };
    // What the layout reads of the glyph of index `tag`, from its sprite or its record.
    struct GlyphView {
        float x = 0;  // the centre's position
        float width = 0;
        float anchorX = 0.5f;
        bool shown = false;
    };
    bool hasSprites() const { return _children != nullptr; }
    // False when there is no glyph of index `tag`.
    bool viewGlyph(int tag, GlyphView* view);
    void moveGlyphX(int tag, float shift);
    // Writes the quads of the shown glyph records into the atlas (no sprites yet).
    void writeGlyphQuads();
    // The glyph sprite of index `tag`; null when there is none.
    Sprite* glyphAt(int tag);
    // Places the glyph sprites of the laid-out text, each shown, and lists them in `shown`.
    void placeGlyphs(std::vector<Node*>* shown);
    // Shows the laid-out text: its glyphs placed and shown, every other child hidden.
    void showLaidOutString();
    void breakLines();
    void alignLines();

    std::vector<unsigned short> _string;
    std::string _fntFile;
    std::vector<unsigned short> _initialString;
    std::string _initialStringUTF8;
    TextHAlignment _alignment = TextHAlignment::CENTER;
    float _width = kLabelAutomaticWidth;
    Retained<CCBMFontConfiguration> _configuration;
    bool _lineBreakWithoutSpaces = false;
    Point _imageOffset;
    uint8_t _displayedOpacity = 255;
    uint8_t _realOpacity = 255;
    Color3B _displayedColor = Color3B::WHITE;
    Color3B _realColor = Color3B::WHITE;
    bool _cascadeColorEnabled = true;
    bool _cascadeOpacityEnabled = true;
    bool _isOpacityModifyRGB = false;
    std::vector<Node*> _shownGlyphs;  // reused by every layout
    std::vector<Glyph> _glyphs;       // by tag, until the sprites are made
};

}  // namespace tessera
