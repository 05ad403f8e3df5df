#pragma once
// A text in a font of the system, rendered as a whole into one texture by the platform text
// renderer and shown as a sprite. Every real change of the text or of a text setting renders
// again (into the same texture when the size is unchanged and nobody else holds it); setters
// given the current value, and settings changed while the text is empty, render nothing.
#include <string>

#include "tessera/base/Retained.h"
#include "tessera/labels/LabelProtocol.h"
#include "tessera/platform/FontDefinition.h"
#include "tessera/sprites/Sprite.h"

namespace tessera {

class LabelTTF : public Sprite, public LabelProtocol {
public:
    LabelTTF();
    ~LabelTTF() override;

    // Font "Helvetica" at 12, no text, aligned left and top.
    static LabelTTF* create();
    // Centred horizontally, at the top.
    static LabelTTF* create(const char* text, const char* fontName, float fontSize);
    static LabelTTF* create(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                            TextHAlignment hAlignment);
    static LabelTTF* create(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                            TextHAlignment hAlignment, TextVAlignment vAlignment);
    static LabelTTF* createWithFontDefinition(const char* text, const FontDefinition& definition);

    bool init() override;
    // Aligned left (unlike the three-argument create) and at the top.
    bool initWithString(const char* text, const char* fontName, float fontSize);
    bool initWithString(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                        TextHAlignment hAlignment);
    bool initWithString(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment);
    bool initWithStringAndTextDefinition(const char* text, const FontDefinition& definition);

    void setString(const char* text) override;
    const char* getString() const override { return _string.c_str(); }

    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    // In points: the box the renderer lays the text out in ((0, 0): the text's own size).
    const Size& getDimensions() const { return _dimensions; }
    void setDimensions(const Size& dimensions);
    float getFontSize() const { return _fontSize; }
    void setFontSize(float fontSize);
    const char* getFontName() const { return _fontName.c_str(); }
    void setFontName(const char* fontName);

    // With mustUpdateTexture false a caller can change several effects and render once later.
    void enableShadow(const Size& shadowOffset, float shadowOpacity, float shadowBlur, bool mustUpdateTexture = true);
    void disableShadow(bool mustUpdateTexture = true);
    void enableStroke(const Color3B& strokeColor, float strokeSize, bool mustUpdateTexture = true);
    void disableStroke(bool mustUpdateTexture = true);
    void setFontFillColor(const Color3B& tintColor, bool mustUpdateTexture = true);

    // Always renders once.
    void setTextDefinition(const FontDefinition& definition);
    // The settings in points.
    FontDefinition getTextDefinition() const;
    // The settings, in pixels of the content scale factor when adjustForResolution.
    FontDefinition buildTextDefinition(bool adjustForResolution) const;

    // How many textures the label has rendered.
    unsigned int getTextureRenderCount() const { return _textureRenders; }

private:
    void applyTextDefinition(const FontDefinition& definition, bool mustUpdateTexture);
    bool updateTexture();

    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::CENTER;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    std::string _fontName;
    float _fontSize = 0;
    std::string _string;
    bool _shadowEnabled = false;
    Size _shadowOffset;
    float _shadowOpacity = 0;
    float _shadowBlur = 0;
    bool _strokeEnabled = false;
    Color3B _strokeColor = Color3B::BLACK;
    float _strokeSize = 0;
    Color3B _textFillColor = Color3B::WHITE;
    unsigned int _textureRenders = 0;
    // The texture of the last render, kept to know it again.
    Retained<Texture2D> _renderedTexture;
};

}  // namespace tessera
