/*
 * Declares how quad particle emitters are made and configured while a node tree is being read.
 * Creation and property setting are separate overrides of NodeLoader: createNode supplies the
 * node, and the apply methods each take one named property, grouped by the type of its value. The
 * class adds no fields, so what it sets goes into the node passed in.
 */
#pragma once
// Loader of the quad particle system: emitter mode, emission, life, sizes, spins, speeds,
// accelerations, radii, colours, blending and texture.
#include "extensions/CCBReader/NodeLoader.h"

namespace tessera::extension {

class ParticleSystemQuadLoader : public NodeLoader {
public:
    static ParticleSystemQuadLoader* loader();

protected:
    tessera::Node* createNode(tessera::Node* parent, CCBReader* reader) override;
    void applyIntegerLabeled(tessera::Node* node, tessera::Node* parent, const char* name, int value, CCBReader* reader) override;
    void applyPoint(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Point value, CCBReader* reader) override;
    void applyFloat(tessera::Node* node, tessera::Node* parent, const char* name, float value, CCBReader* reader) override;
    void applyInteger(tessera::Node* node, tessera::Node* parent, const char* name, int value, CCBReader* reader) override;
    // Two floats arrive under one property name, so both are handled in the same call.
    void applyFloatVar(tessera::Node* node, tessera::Node* parent, const char* name, FloatPair value, CCBReader* reader) override;
    void applyColor4FVar(tessera::Node* node, tessera::Node* parent, const char* name, Color4FPair value, CCBReader* reader) override;
    void applyBlendFunc(tessera::Node* node, tessera::Node* parent, const char* name, tessera::BlendFunc value, CCBReader* reader) override;
    void applyTexture(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Texture2D* value, CCBReader* reader) override;
};

}  // namespace tessera::extension
