#pragma once
// A text in a fixed-width bitmap font: one image (the character map) holds equally sized cells,
// one per character code in code order from a first character, row after row. Each byte of the
// text is one quad of the atlas node, so a whole label is one draw call.
#include <string>

#include "tessera/labels/LabelProtocol.h"
#include "tessera/textures/AtlasNode.h"

namespace tessera {

class LabelAtlas : public AtlasNode, public LabelProtocol {
public:
    // Null when the character map cannot be loaded.
    static LabelAtlas* create(const char* text, const char* charMapFile, unsigned int itemWidth,
                              unsigned int itemHeight, unsigned int startCharMap);
    // From a description file (a property list with "textureFilename", "itemWidth", "itemHeight"
    // and "firstChar"; the image next to it). Null when the file, a key or the image is missing.
    static LabelAtlas* create(const char* text, const char* fntFile);

    bool initWithString(const char* text, const char* charMapFile, unsigned int itemWidth, unsigned int itemHeight,
                        unsigned int startCharMap);
    bool initWithString(const char* text, Texture2D* texture, unsigned int itemWidth, unsigned int itemHeight,
                        unsigned int startCharMap);
    bool initWithString(const char* text, const char* fntFile);

    void setString(const char* text) override;
    const char* getString() const override { return _string.c_str(); }

    void updateAtlasValues() override;

private:
    std::string _string;
    char _mapStartChar = 0;
};

}  // namespace tessera
