/*
 * Declares which properties of controls, buttons, nine-slice sprites and scroll views get handling
 * of their own. NodeLoader::parseProperties drives these classes: it reads a record, picks the
 * apply method by value type and passes the property name as text. The classes override node
 * creation and the apply side, not the parsing, so a record takes up the same bytes whichever of
 * them is at work. An override replaces the base handling for its whole value type, so a name it
 * does not take reaches the base only when passed on.
 */
#pragma once
// Loaders of the GUI extension classes: controls and buttons, nine-slice sprites and scroll views.
#include "extensions/CCBReader/NodeLoader.h"

namespace tessera::extension {

// Not registered: the base of the control loaders.
class ControlLoader : public NodeLoader {
protected:
    // Stands in front of NodeLoader::applyCheck, which takes visible and
    // ignoreAnchorPointForPosition and keeps other names as custom properties.
    void applyCheck(tessera::Node* node, tessera::Node* parent, const char* name, bool value, CCBReader* reader) override;
    // The value points to a local of parseProperties and is valid only during the call. That
    // caller skips records without a resolved handler, so it does not pass null.
    void applyBlockControl(tessera::Node* node, tessera::Node* parent, const char* name, const BlockControlData* value,
                           CCBReader* reader) override;
};

class ControlButtonLoader : public ControlLoader {
public:
    static ControlButtonLoader* loader();

protected:
    tessera::Node* createNode(tessera::Node* parent, CCBReader* reader) override;
    void applyCheck(tessera::Node* node, tessera::Node* parent, const char* name, bool value, CCBReader* reader) override;
    void applyString(tessera::Node* node, tessera::Node* parent, const char* name, const std::string& value, CCBReader* reader) override;
    // The font name arrives as the record holds it; parseProperties adds the root path for
    // applyFntFile but not here.
    void applyFontTTF(tessera::Node* node, tessera::Node* parent, const char* name, const std::string& value, CCBReader* reader) override;
    // The value has already been multiplied by the resolution scale when its record asks for that.
    void applyFloatScale(tessera::Node* node, tessera::Node* parent, const char* name, float value, CCBReader* reader) override;
    void applyPoint(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Point value, CCBReader* reader) override;
    void applySize(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Size value, CCBReader* reader) override;
    // The frame can be null, since parseSpriteFrame hands on whatever the reader found.
    void applySpriteFrame(tessera::Node* node, tessera::Node* parent, const char* name, tessera::SpriteFrame* value, CCBReader* reader) override;
    void applyColor3(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Color3B value, CCBReader* reader) override;
};

class Scale9SpriteLoader : public NodeLoader {
public:
    static Scale9SpriteLoader* loader();

protected:
    tessera::Node* createNode(tessera::Node* parent, CCBReader* reader) override;
    void applySpriteFrame(tessera::Node* node, tessera::Node* parent, const char* name, tessera::SpriteFrame* value, CCBReader* reader) override;
    void applyColor3(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Color3B value, CCBReader* reader) override;
    void applyByte(tessera::Node* node, tessera::Node* parent, const char* name, unsigned char value, CCBReader* reader) override;
    void applyBlendFunc(tessera::Node* node, tessera::Node* parent, const char* name, tessera::BlendFunc value, CCBReader* reader) override;
    void applySize(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Size value, CCBReader* reader) override;
    void applyFloat(tessera::Node* node, tessera::Node* parent, const char* name, float value, CCBReader* reader) override;
};

class ScrollViewLoader : public NodeLoader {
public:
    static ScrollViewLoader* loader();

protected:
    tessera::Node* createNode(tessera::Node* parent, CCBReader* reader) override;
    void applySize(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Size value, CCBReader* reader) override;
    void applyCheck(tessera::Node* node, tessera::Node* parent, const char* name, bool value, CCBReader* reader) override;
    // The value is the root of the embedded document and may be null.
    void applyCCBFile(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Node* value, CCBReader* reader) override;
    void applyFloat(tessera::Node* node, tessera::Node* parent, const char* name, float value, CCBReader* reader) override;
    void applyIntegerLabeled(tessera::Node* node, tessera::Node* parent, const char* name, int value, CCBReader* reader) override;
};

}  // namespace tessera::extension
