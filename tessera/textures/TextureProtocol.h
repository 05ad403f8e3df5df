#pragma once
// What nodes that draw with a blend pair (BlendProtocol) and from one texture (TextureProtocol)
// offer: atlas nodes, sprites, batch nodes and particle systems.
#include "tessera/base/BlendFunc.h"

namespace tessera {

class Texture2D;

class BlendProtocol {
public:
    virtual ~BlendProtocol() = default;
    virtual void setBlendFunc(const BlendFunc& blendFunc) = 0;
    virtual const BlendFunc& getBlendFunc() const = 0;
};

class TextureProtocol : public BlendProtocol {
public:
    virtual Texture2D* getTexture() const = 0;
    virtual void setTexture(Texture2D* texture) = 0;
};

}  // namespace tessera
