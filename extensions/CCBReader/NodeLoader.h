/*
 * Declares the hooks that turn the typed property records of a scene document into calls on a
 * node. Control enters through loadNode and parseProperties; each value type then has a parse
 * hook, which takes the value from the reader, and an apply hook of the same suffix, which
 * receives that value with the property's name. Because reading and applying are separate, a
 * subclass can override just the apply side for its own names and leave the byte reading to the
 * base. The parse hooks share the reader's position, so each one depends on the previous one
 * having stopped at the right byte.
 */
#pragma once
// A node loader creates the engine node of one class name of a scene document and applies the
// document's property records to it. The base reads every property value, records the base values
// of animated properties, forwards overridable ("extra") properties into embedded documents,
// resolves callbacks and applies what every node has; one subclass per class adds its own names.
// One loader serves every node of its class.
#include <cstring>
#include <string>
#include <utility>

#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "tessera/base/BlendFunc.h"
#include "tessera/base/Color.h"
#include "tessera/base/Object.h"
#include "tessera/base/Point.h"
#include "tessera/base/Retained.h"
#include "tessera/base/Size.h"

namespace tessera {
// These types appear below only as pointers or as a template argument, so a declaration is enough.
// Point, Size, the colours and BlendFunc are passed by value and need their full headers.
class Animation;
class Dictionary;
class Node;
class SpriteFrame;
class Texture2D;
}  // namespace tessera

namespace tessera::extension {

class CCBReader;

// A resolved menu callback: the member function and the object it runs on (not retained).
struct BlockData {
    // Test this member to learn whether there is a callback: a null value in the document leaves
    // the selector null.
    SEL_MenuHandler selMenuHandler = nullptr;
    tessera::Object* target = nullptr;
};

// A resolved control callback with the events it is registered for.
struct BlockControlData {
    SEL_ControlHandler selControlHandler = nullptr;
    tessera::Object* target = nullptr;
    // Starts at 0, so a default-constructed value names no events as well as no selector.
    int controlEvents = 0;
};

using FloatPair = std::pair<float, float>;
using BoolPair = std::pair<bool, bool>;
using Color4FPair = std::pair<tessera::Color4F, tessera::Color4F>;

// Loaders are reference counted and shared, so anything stored in a member is seen by later loads
// of the same class. Per-node data belongs on the node, which is why the hooks receive the node as
// an argument.
class NodeLoader : public tessera::Object {
public:
    NodeLoader();
    // Defined out of line because Dictionary is incomplete in this header, while destroying the
    // object also destroys the Retained member that holds one.
    ~NodeLoader() override;
    // Being static, this is not dispatched at run time. A subclass hides it with its own version,
    // as ParticleSystemQuadLoader does, and the class named in the call decides which loader is
    // made.
    static NodeLoader* loader();

    virtual tessera::Node* loadNode(tessera::Node* parent, CCBReader* reader);
    // Public and separate from loadNode, so properties can also be applied to a node that already
    // exists.
    virtual void parseProperties(tessera::Node* node, tessera::Node* parent, CCBReader* reader);
    // The last value of every custom property of every node this loader has loaded.
    virtual tessera::Dictionary* getCustomProperties();

protected:
    // The step a subclass overrides to choose the engine class. The apply hooks of that subclass
    // then expect a node of this type and have to downcast to reach its setters.
    virtual tessera::Node* createNode(tessera::Node* parent, CCBReader* reader);

    // Each reads exactly its value's bytes.
    virtual tessera::Point parsePosition(tessera::Node* node, tessera::Node* parent, CCBReader* reader, const char* name);
    // Readers without a name parameter cannot tell which property they are reading. Name-dependent
    // handling of these types has to go into the matching apply hook.
    virtual tessera::Point parsePoint(tessera::Node* node, tessera::Node* parent, CCBReader* reader);
    virtual tessera::Point parsePointLock(tessera::Node* node, tessera::Node* parent, CCBReader* reader);
    virtual tessera::Size parseSize(tessera::Node* node, tessera::Node* parent, CCBReader* reader);
    virtual FloatPair parseScaleLock(tessera::Node* node, tessera::Node* parent, CCBReader* reader, const char* name);
    virtual float parseFloat(tessera::Node* node, tessera::Node* parent, CCBReader* reader);
    virtual float parseDegrees(tessera::Node* node, tessera::Node* parent, CCBReader* reader, const char* name);
    virtual float parseFloatScale(tessera::Node* node, tessera::Node* parent, CCBReader* reader);
    // An override has to consume the value even if it ignores it. Leaving bytes unread, or taking
    // too many, would make the reader misread the records that follow.
    virtual int parseInteger(tessera::Node* node, tessera::Node* parent, CCBReader* reader);
    virtual int parseIntegerLabeled(tessera::Node* node, tessera::Node* parent, CCBReader* reader);
    // In the particle loader the first number is the value and the second its variance, so a pair
    // of 2 and 0.5 means 2 with a variance of 0.5.
    virtual FloatPair parseFloatVar(tessera::Node* node, tessera::Node* parent, CCBReader* reader);
    virtual bool parseCheck(tessera::Node* node, tessera::Node* parent, CCBReader* reader, const char* name);
    virtual tessera::SpriteFrame* parseSpriteFrame(tessera::Node* node, tessera::Node* parent, CCBReader* reader,
                                                   const char* name);
    virtual tessera::Animation* parseAnimation(tessera::Node* node, tessera::Node* parent, CCBReader* reader);
    virtual tessera::Texture2D* parseTexture(tessera::Node* node, tessera::Node* parent, CCBReader* reader);
    virtual unsigned char parseByte(tessera::Node* node, tessera::Node* parent, CCBReader* reader, const char* name);
    virtual tessera::Color3B parseColor3(tessera::Node* node, tessera::Node* parent, CCBReader* reader, const char* name);
    // Follows the same order as the float version where particle colours are applied: first the
    // colour, then its variance.
    virtual Color4FPair parseColor4FVar(tessera::Node* node, tessera::Node* parent, CCBReader* reader);
    virtual BoolPair parseFlip(tessera::Node* node, tessera::Node* parent, CCBReader* reader);
    virtual tessera::BlendFunc parseBlendFunc(tessera::Node* node, tessera::Node* parent, CCBReader* reader);
    virtual std::string parseFntFile(tessera::Node* node, tessera::Node* parent, CCBReader* reader);
    virtual std::string parseString(tessera::Node* node, tessera::Node* parent, CCBReader* reader);
    virtual std::string parseText(tessera::Node* node, tessera::Node* parent, CCBReader* reader);
    virtual std::string parseFontTTF(tessera::Node* node, tessera::Node* parent, CCBReader* reader);
    // Both give no callback (selector null) where the value is null.
    virtual BlockData parseBlock(tessera::Node* node, tessera::Node* parent, CCBReader* reader);
    virtual BlockControlData parseBlockControl(tessera::Node* node, tessera::Node* parent, CCBReader* reader);
    virtual tessera::Node* parseCCBFile(tessera::Node* node, tessera::Node* parent, CCBReader* reader);
    // Has the same C++ type as the FloatVar and ScaleLock results, so the compiler will not notice
    // a pair handed to the wrong apply hook.
    virtual FloatPair parseFloatXY(tessera::Node* node, tessera::Node* parent, CCBReader* reader);

    // The usual override compares the name with its own names, calls a setter on a match, and
    // otherwise calls the base version, so that inherited properties keep working. Parameter types
    // must match these exactly, or the function becomes an unrelated overload that is never
    // reached through the base; marking it override makes the compiler check.
    virtual void applyPosition(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Point value, CCBReader* reader);
    virtual void applyPoint(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Point value, CCBReader* reader);
    virtual void applyPointLock(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Point value, CCBReader* reader);
    virtual void applySize(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Size value, CCBReader* reader);
    virtual void applyScaleLock(tessera::Node* node, tessera::Node* parent, const char* name, FloatPair value, CCBReader* reader);
    virtual void applyFloat(tessera::Node* node, tessera::Node* parent, const char* name, float value, CCBReader* reader);
    virtual void applyDegrees(tessera::Node* node, tessera::Node* parent, const char* name, float value, CCBReader* reader);
    virtual void applyFloatScale(tessera::Node* node, tessera::Node* parent, const char* name, float value, CCBReader* reader);
    virtual void applyInteger(tessera::Node* node, tessera::Node* parent, const char* name, int value, CCBReader* reader);
    // Kept apart from applyInteger, so a name handled in one is not found by the other. The
    // particle loader, for example, matches "emitterMode" only here and "totalParticles" only in
    // applyInteger.
    virtual void applyIntegerLabeled(tessera::Node* node, tessera::Node* parent, const char* name, int value, CCBReader* reader);
    virtual void applyFloatVar(tessera::Node* node, tessera::Node* parent, const char* name, FloatPair value, CCBReader* reader);
    virtual void applyFloatXY(tessera::Node* node, tessera::Node* parent, const char* name, FloatPair value, CCBReader* reader);
    virtual void applyCheck(tessera::Node* node, tessera::Node* parent, const char* name, bool value, CCBReader* reader);
    virtual void applySpriteFrame(tessera::Node* node, tessera::Node* parent, const char* name, tessera::SpriteFrame* value, CCBReader* reader);
    virtual void applyAnimation(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Animation* value, CCBReader* reader);
    virtual void applyTexture(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Texture2D* value, CCBReader* reader);
    virtual void applyByte(tessera::Node* node, tessera::Node* parent, const char* name, unsigned char value, CCBReader* reader);
    virtual void applyColor3(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Color3B value, CCBReader* reader);
    virtual void applyColor4FVar(tessera::Node* node, tessera::Node* parent, const char* name, Color4FPair value, CCBReader* reader);
    virtual void applyFlip(tessera::Node* node, tessera::Node* parent, const char* name, BoolPair value, CCBReader* reader);
    virtual void applyBlendFunc(tessera::Node* node, tessera::Node* parent, const char* name, tessera::BlendFunc value, CCBReader* reader);
    virtual void applyFntFile(tessera::Node* node, tessera::Node* parent, const char* name, const std::string& value, CCBReader* reader);
    virtual void applyString(tessera::Node* node, tessera::Node* parent, const char* name, const std::string& value, CCBReader* reader);
    virtual void applyText(tessera::Node* node, tessera::Node* parent, const char* name, const std::string& value, CCBReader* reader);
    virtual void applyFontTTF(tessera::Node* node, tessera::Node* parent, const char* name, const std::string& value, CCBReader* reader);
    // The struct arrives by pointer, although parseBlock returns it by value. Copy the selector
    // and target out of it instead of storing the pointer, since nothing here promises that the
    // struct outlives the call.
    virtual void applyBlock(tessera::Node* node, tessera::Node* parent, const char* name, const BlockData* value, CCBReader* reader);
    virtual void applyBlockControl(tessera::Node* node, tessera::Node* parent, const char* name, const BlockControlData* value, CCBReader* reader);
    virtual void applyCCBFile(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Node* value, CCBReader* reader);

    // The "Unexpected property" line of names a loader does not handle.
    [[gnu::cold]] static void unexpectedProperty(const char* name);
    // Whether a property's name is `expected`.
    static bool is(const char* name, const char* expected) { return std::strcmp(name, expected) == 0; }

    // Shared by all nodes this loader handles, so equal names overwrite each other. If one node
    // sets a custom property to 3 and a later one sets it to 5, the dictionary holds 5.
    tessera::Retained<tessera::Dictionary> _customProperties;
};

}  // namespace tessera::extension
