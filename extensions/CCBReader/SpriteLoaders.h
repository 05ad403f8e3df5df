/*
 * Declares loaders that build sprites and labels from named, typed properties. Each class
 * overrides createNode for its own kind of node and only those apply methods whose value types
 * that node uses; the rest is inherited from NodeLoader. The overrides are protected, so outside
 * code gets an object from loader() and works through the base class. None of the classes adds
 * fields, so the values end up in the node.
 */
#pragma once
// Loaders of the sprite and the two label classes.
#include "extensions/CCBReader/NodeLoader.h"

namespace tessera::extension {

// Handles frame, flip, colour, opacity and blending. Each apply method knows exactly one property
// name.
class SpriteLoader : public NodeLoader {
public:
    static SpriteLoader* loader();

protected:
    tessera::Node* createNode(tessera::Node* parent, CCBReader* reader) override;
    void applySpriteFrame(tessera::Node* node, tessera::Node* parent, const char* name, tessera::SpriteFrame* value, CCBReader* reader) override;
    void applyFlip(tessera::Node* node, tessera::Node* parent, const char* name, BoolPair value, CCBReader* reader) override;
    void applyColor3(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Color3B value, CCBReader* reader) override;
    void applyByte(tessera::Node* node, tessera::Node* parent, const char* name, unsigned char value, CCBReader* reader) override;
    void applyBlendFunc(tessera::Node* node, tessera::Node* parent, const char* name, tessera::BlendFunc value, CCBReader* reader) override;
};

// Font file and text are strings but come through different methods, so the kind of value tells
// them apart as well as the name.
class LabelBMFontLoader : public NodeLoader {
public:
    static LabelBMFontLoader* loader();

protected:
    tessera::Node* createNode(tessera::Node* parent, CCBReader* reader) override;
    void applyColor3(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Color3B value, CCBReader* reader) override;
    void applyByte(tessera::Node* node, tessera::Node* parent, const char* name, unsigned char value, CCBReader* reader) override;
    void applyBlendFunc(tessera::Node* node, tessera::Node* parent, const char* name, tessera::BlendFunc value, CCBReader* reader) override;
    void applyFntFile(tessera::Node* node, tessera::Node* parent, const char* name, const std::string& value, CCBReader* reader) override;
    void applyText(tessera::Node* node, tessera::Node* parent, const char* name, const std::string& value, CCBReader* reader) override;
};

// Besides the look and the text it takes font size, alignments and dimensions. The float values
// among these pass fitsTextMetric before they reach the label.
class LabelTTFLoader : public NodeLoader {
public:
    static LabelTTFLoader* loader();

protected:
    tessera::Node* createNode(tessera::Node* parent, CCBReader* reader) override;
    void applyColor3(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Color3B value, CCBReader* reader) override;
    void applyByte(tessera::Node* node, tessera::Node* parent, const char* name, unsigned char value, CCBReader* reader) override;
    void applyBlendFunc(tessera::Node* node, tessera::Node* parent, const char* name, tessera::BlendFunc value, CCBReader* reader) override;
    void applyFontTTF(tessera::Node* node, tessera::Node* parent, const char* name, const std::string& value, CCBReader* reader) override;
    void applyText(tessera::Node* node, tessera::Node* parent, const char* name, const std::string& value, CCBReader* reader) override;
    void applyFloatScale(tessera::Node* node, tessera::Node* parent, const char* name, float value, CCBReader* reader) override;
    void applyIntegerLabeled(tessera::Node* node, tessera::Node* parent, const char* name, int value, CCBReader* reader) override;
    // Unlike the other overrides, this one hands names it does not know to NodeLoader::applySize.
    void applySize(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Size value, CCBReader* reader) override;
    // Static because the answer depends on the value alone; applyFloatScale and applySize share it
    // so that both use the same limit.
    static bool fitsTextMetric(float value);
};

}  // namespace tessera::extension
