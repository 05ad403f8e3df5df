#pragma once
// A node owning one texture atlas of equally sized items cut from a single image; subclasses
// (character-map labels, tile-map atlases) fill its quads in updateAtlasValues. The whole atlas is
// tinted through one colour uniform instead of per-vertex colours.
#include "tessera/base/Retained.h"
#include "tessera/scene/NodeRGBA.h"
#include "tessera/textures/TextureProtocol.h"

namespace tessera {

class TextureAtlas;

class AtlasNode : public NodeRGBA, public TextureProtocol {
public:
    AtlasNode();
    ~AtlasNode() override;

    // Null when the image cannot be loaded.
    static AtlasNode* create(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                             unsigned int itemsToRender);
    bool initWithTileFile(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                          unsigned int itemsToRender);
    bool initWithTexture(Texture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                         unsigned int itemsToRender);

    // Fills the quads; nothing here.
    virtual void updateAtlasValues();

    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    void draw() override;
    void setOpacity(uint8_t opacity) override;
    // The colour as set (before premultiplication) when the opacity modifies it.
    const Color3B& getColor() const override;
    void setColor(const Color3B& color) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override { return _isOpacityModifyRGB; }

    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setTextureAtlas(TextureAtlas* textureAtlas);
    int getQuadsToDraw() const { return _quadsToDraw; }
    void setQuadsToDraw(int quadsToDraw) { _quadsToDraw = quadsToDraw; }
    // Item counts come from the texture's size in pixels instead of points.
    void setIgnoreContentScaleFactor(bool ignore) { _ignoreContentScaleFactor = ignore; }

    int getItemsPerRow() const { return _itemsPerRow; }
    int getItemsPerColumn() const { return _itemsPerColumn; }

protected:
    void calculateMaxItems();
    void updateBlendFunc();

    int _itemsPerRow = 0;
    int _itemsPerColumn = 0;
    unsigned int _itemWidth = 0;
    unsigned int _itemHeight = 0;
    Color3B _colorUnmodified;
    Retained<TextureAtlas> _textureAtlas;
    bool _isOpacityModifyRGB = false;
    BlendFunc _blendFunc{0, 0};
    int _quadsToDraw = 0;
    int _uniformColor = 0;
    bool _ignoreContentScaleFactor = false;
};

}  // namespace tessera
