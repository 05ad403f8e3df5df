/*
 * Turns the property records of one node into calls on that node. For each record parseProperties
 * reads the head, lets the parse method for the value type take the value from the reader, and
 * then calls the matching apply method, which picks a setter by property name. Parse methods also
 * store the base values of animated properties and load what a record refers to, embedded
 * documents included. Failure is held by the reader: it ends the loop and keeps a half-read value
 * from being applied. Subclasses change the outcome by overriding single steps.
 */
#include "extensions/CCBReader/NodeLoader.h"

#include <cmath>
#include <cstring>

#include "extensions/CCBReader/CCBAnimationManager.h"
#include "extensions/CCBReader/CCBFileLoader.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCBValue.h"
#include "os/foundation/Settings.h"
#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/base/Data.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/Log.h"
#include "tessera/base/String.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/scene/Node.h"
#include "tessera/sprites/Animation.h"
#include "tessera/sprites/AnimationCache.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tessera/textures/TextureCache.h"

namespace tessera::extension {

using tessera::Node;

namespace {

// Testing for an empty set first avoids building a std::string from the name for every record of a
// document without animated properties.
inline bool isAnimated(CCBReader* reader, const char* name) {
    const std::set<std::string>& animated = reader->getAnimatedProperties();
    return !animated.empty() && animated.count(name) > 0;
}

// A linear search by text. A null list holds nothing, and entries that are not strings are
// skipped.
bool listHolds(tessera::Array* list, const char* name) {
    if (!list) return false;
    for (unsigned int i = 0; i < list->count(); ++i) {
        auto* text = dynamic_cast<tessera::String*>(list->getObjectAtIndex(i));
        if (text && text->getString() == name) return true;
    }
    return false;
}

}  // namespace

// The dictionary exists from construction on, so the apply methods can store into it without a
// null check.
NodeLoader::NodeLoader() : _customProperties(tessera::adoptRetained(new tessera::Dictionary())) {}

NodeLoader::~NodeLoader() = default;

NodeLoader* NodeLoader::loader() { return tessera::newAutoreleased<NodeLoader>(); }

// Holds the floats, integers, flags and strings whose names no setter took. They gather in the
// loader, not in the node, so the caller has to fetch them from here.
tessera::Dictionary* NodeLoader::getCustomProperties() { return _customProperties; }

// Goes through createNode, which is the step a subclass overrides to get a node of its own class.
Node* NodeLoader::loadNode(Node* parent, CCBReader* reader) { return createNode(parent, reader); }

Node* NodeLoader::createNode(Node*, CCBReader*) { return Node::create(); }

// Only logs. The value has been read by then, so the next record can still be parsed; an unknown
// value type, in contrast, fails the reader.
void NodeLoader::unexpectedProperty(const char* name) { tessera::log("Unexpected property: '%s'!\n", name); }

// Expects the reader to stand at the two property counts. The node and the parent are handed
// through to every parse and apply method; the node can change midway, as the extra records may
// move to an embedded root.
void NodeLoader::parseProperties(Node* node, Node* parent, CCBReader* reader) {
    const long long regularCount = reader->readCount();
    const long long extraCount = reader->readCount();
    const long long total = regularCount + extraCount;
    bool inEmbeddedRoot = false;
    // The failure test stands in the loop condition because a count read from a broken document
    // could be huge, and no further record makes sense after a failure.
    for (long long i = 0; i < total && !reader->hasFailed(); ++i) {
        // The extra records follow the regular ones: with counts 3 and 2, indexes 0 to 2 are
        // regular and 3 and 4 are extra.
        const bool isExtra = i >= regularCount;
        int type = 0;
        const std::string* nameText = nullptr;
        unsigned char platform = 0;
        if (!reader->readPropertyHead(type, nameText, platform)) return;
        // Points into the string the reader returned and is not a copy, so that string has to stay
        // in place until the record is applied.
        const char* name = nameText->c_str();
        // A record with another platform value is still parsed, because its bytes must be
        // consumed, but it is not applied.
        bool setProp = platform == 0 || platform == 1;

        // The cheap test first: only extra properties can move to an embedded document's root.
        if (auto* ccbFile = isExtra ? dynamic_cast<CCBFile*>(node) : nullptr; ccbFile && ccbFile->getCCBFileNode()) {
            // From here on the record's properties go to the embedded document's root.
            node = ccbFile->getCCBFileNode();
            // Stays set for the rest of the loop, so every later record is checked against the
            // list of the embedded root.
            inEmbeddedRoot = true;
        }
        if (inEmbeddedRoot) {
            // Only the properties the embedded document exposes for overriding are taken.
            setProp = setProp && listHolds(dynamic_cast<tessera::Array*>(node->getUserObject()), name);
        } else if (isExtra && node == reader->getAnimationManager()->getRootNode()) {
            // The root of a document collects the names of its extra properties in its user
            // object. The branch above reads that list when the document is embedded in another
            // one. If the list holds only "tag", an outer "tag" record is applied, while an outer
            // "visible" record is parsed and dropped. A user object that is no Array is replaced.
            auto* list = dynamic_cast<tessera::Array*>(node->getUserObject());
            if (!list) {
                list = tessera::Array::create();
                node->setUserObject(list);
            }
            list->addObject(tessera::String::create(*nameText));
        }

        // To be asked after the value is parsed, not before: parsing may itself fail the reader,
        // and the value is then unusable.
        auto apply = [&] { return setProp && !reader->hasFailed(); };
        // Each case parses first and without condition, then applies under the condition. Moving a
        // parse call behind apply() would leave the value unread and make the next record start in
        // the middle of it.
        switch (type) {
            case CCBReader::kPropTypePosition: {
                const tessera::Point v = parsePosition(node, parent, reader, name);
                if (apply()) applyPosition(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypePoint: {
                const tessera::Point v = parsePoint(node, parent, reader);
                if (apply()) applyPoint(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypePointLock: {
                const tessera::Point v = parsePointLock(node, parent, reader);
                if (apply()) applyPointLock(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeSize: {
                const tessera::Size v = parseSize(node, parent, reader);
                if (apply()) applySize(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeScaleLock: {
                const FloatPair v = parseScaleLock(node, parent, reader, name);
                if (apply()) applyScaleLock(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeFloat: {
                const float v = parseFloat(node, parent, reader);
                if (apply()) applyFloat(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeDegrees: {
                const float v = parseDegrees(node, parent, reader, name);
                if (apply()) applyDegrees(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeFloatScale: {
                const float v = parseFloatScale(node, parent, reader);
                if (apply()) applyFloatScale(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeInteger: {
                const int v = parseInteger(node, parent, reader);
                if (apply()) applyInteger(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeIntegerLabeled: {
                const int v = parseIntegerLabeled(node, parent, reader);
                if (apply()) applyIntegerLabeled(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeFloatVar: {
                const FloatPair v = parseFloatVar(node, parent, reader);
                if (apply()) applyFloatVar(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeFloatXY: {
                const FloatPair v = parseFloatXY(node, parent, reader);
                if (apply()) applyFloatXY(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeCheck: {
                const bool v = parseCheck(node, parent, reader, name);
                if (apply()) applyCheck(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeSpriteFrame: {
                tessera::SpriteFrame* v = parseSpriteFrame(node, parent, reader, name);
                if (apply()) applySpriteFrame(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeAnimation: {
                tessera::Animation* v = parseAnimation(node, parent, reader);
                if (apply()) applyAnimation(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeTexture: {
                tessera::Texture2D* v = parseTexture(node, parent, reader);
                if (apply()) applyTexture(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeByte: {
                const unsigned char v = parseByte(node, parent, reader, name);
                if (apply()) applyByte(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeColor3: {
                const tessera::Color3B v = parseColor3(node, parent, reader, name);
                if (apply()) applyColor3(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeColor4FVar: {
                const Color4FPair v = parseColor4FVar(node, parent, reader);
                if (apply()) applyColor4FVar(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeFlip: {
                const BoolPair v = parseFlip(node, parent, reader);
                if (apply()) applyFlip(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeBlendmode: {
                const tessera::BlendFunc v = parseBlendFunc(node, parent, reader);
                if (apply()) applyBlendFunc(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeFntFile: {
                const std::string v = parseFntFile(node, parent, reader);
                // The root path is put in front here, so parseFntFile returns the bare name and an
                // applyFntFile override gets the full one.
                if (apply()) applyFntFile(node, parent, name, reader->getCCBRootPath() + v, reader);
                break;
            }
            case CCBReader::kPropTypeFontTTF: {
                const std::string v = parseFontTTF(node, parent, reader);
                if (apply()) applyFontTTF(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeString: {
                const std::string v = parseString(node, parent, reader);
                if (apply()) applyString(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeText: {
                const std::string v = parseText(node, parent, reader);
                if (apply()) applyText(node, parent, name, v, reader);
                break;
            }
            case CCBReader::kPropTypeBlock: {
                const BlockData v = parseBlock(node, parent, reader);
                // A missing handler is passed on as null, so applyBlock still gets to check the
                // name. The pointer is to a local, so applyBlock must copy what it wants to keep.
                if (apply()) applyBlock(node, parent, name, v.selMenuHandler ? &v : nullptr, reader);
                break;
            }
            case CCBReader::kPropTypeBlockCCControl: {
                const BlockControlData v = parseBlockControl(node, parent, reader);
                // Unlike applyBlock, this call is left out when no handler was resolved, so the
                // receiver never sees null from here.
                if (apply() && v.selControlHandler) applyBlockControl(node, parent, name, &v, reader);
                break;
            }
            case CCBReader::kPropTypeCCBFile: {
                Node* v = parseCCBFile(node, parent, reader);
                if (apply()) applyCCBFile(node, parent, name, v, reader);
                break;
            }
            default:
                // The value cannot be skipped: the format has no lengths.
                reader->fail(std::string(tessera::String::createWithFormat("Unexpected property type: '%d'!\n", type)
                                             ->getCString()));
                return;
        }
    }
}

// --- parse ---------------------------------------------------------------------------------------

tessera::Point NodeLoader::parsePosition(Node* node, Node* parent, CCBReader* reader, const char* name) {
    // All three fields are read before the failure test; a failed read leaves the node untouched
    // and gives the zero point.
    const float x = reader->readFloat();
    const float y = reader->readFloat();
    const int type = reader->readInt(false);
    if (reader->hasFailed()) return tessera::Point();
    // Most positions are from the bottom left: the container is not needed for them.
    const tessera::Point point =
        type == CCBReader::kPositionTypeRelativeBottomLeft
            ? tessera::Point(x, y)
            : CCBReader::getAbsolutePosition(tessera::Point(x, y), type,
                                             reader->getAnimationManager()->getContainerSize(parent));
    node->setPosition(point);
    if (isAnimated(reader, name)) {
        // The base value keeps the raw x and y with their type, not the computed point, so the
        // animation manager has the same form of data as the record. The null at the end closes
        // the variable argument list and must stay.
        tessera::Array* base = tessera::Array::createWithObjects(CCBValue::create(x), CCBValue::create(y),
                                                                 CCBValue::create(type), nullptr);
        reader->getAnimationManager()->setBaseValue(base, node, name);
    }
    return point;
}

tessera::Point NodeLoader::parsePoint(Node*, Node*, CCBReader* reader) {
    // Read in separate statements on purpose: the order in which constructor arguments in
    // parentheses are evaluated is unspecified, so nested calls could swap x and y.
    const float x = reader->readFloat();
    const float y = reader->readFloat();
    return tessera::Point(x, y);
}

tessera::Point NodeLoader::parsePointLock(Node* node, Node* parent, CCBReader* reader) {
    // The qualified call always runs the version above, even when a subclass overrides parsePoint.
    return NodeLoader::parsePoint(node, parent, reader);
}

tessera::Size NodeLoader::parseSize(Node*, Node* parent, CCBReader* reader) {
    float w = reader->readFloat();
    float h = reader->readFloat();
    const int type = reader->readInt(false);
    if (reader->hasFailed()) return tessera::Size();
    // Absolute sizes leave early, as they need no container.
    if (type == CCBReader::kSizeTypeAbsolute) return tessera::Size(w, h);
    const tessera::Size& container = reader->getAnimationManager()->getContainerSize(parent);
    switch (type) {
        // The stored numbers are margins: 80 by 20 in a container of 480 by 320 gives 400 by 300.
        case CCBReader::kSizeTypeRelativeContainer:
            w = container.width - w;
            h = container.height - h;
            break;
        case CCBReader::kSizeTypePercent:
            // Rounded toward zero to whole units: 33 percent of a width of 320 is 105.6 and
            // becomes 105.
            w = std::trunc(container.width * w / 100.0f);
            h = std::trunc(container.height * h / 100.0f);
            break;
        // Only the width is a percentage here; the height stays as read. The next case is the
        // reverse.
        case CCBReader::kSizeTypeHorizontalPercent: w = std::trunc(container.width * w / 100.0f); break;
        case CCBReader::kSizeTypeVerticalPercent: h = std::trunc(container.height * h / 100.0f); break;
        case CCBReader::kSizeTypeMultiplyResolution:
            w *= CCBReader::getResolutionScale();
            h *= CCBReader::getResolutionScale();
            break;
        // An unknown size type is not a failure: the three fields have been read, so the numbers
        // are returned as they are.
        default: tessera::log("Unknown CCB type."); break;
    }
    return tessera::Size(w, h);
}

FloatPair NodeLoader::parseScaleLock(Node* node, Node*, CCBReader* reader, const char* name) {
    float x = reader->readFloat();
    float y = reader->readFloat();
    const int type = reader->readInt(false);
    if (reader->hasFailed()) return {};
    // Must come before the multiplication below, so that the base value holds the raw scale next
    // to its type. With 0.5 in the record and a resolution scale of 2, the base value is 0.5 and
    // the node gets 1.
    if (isAnimated(reader, name)) {
        tessera::Array* base = tessera::Array::createWithObjects(CCBValue::create(x), CCBValue::create(y),
                                                                 CCBValue::create(type), nullptr);
        reader->getAnimationManager()->setBaseValue(base, node, name);
    }
    if (type == CCBReader::kScaleTypeMultiplyResolution) {
        x *= CCBReader::getResolutionScale();
        y *= CCBReader::getResolutionScale();
    }
    node->setScaleX(x);
    node->setScaleY(y);
    return {x, y};
}

float NodeLoader::parseFloat(Node*, Node*, CCBReader* reader) { return reader->readFloat(); }

// Degrees need no container and no resolution scale, so the base value is the plain number and
// equals the value returned.
float NodeLoader::parseDegrees(Node* node, Node*, CCBReader* reader, const char* name) {
    const float value = reader->readFloat();
    if (!reader->hasFailed() && isAnimated(reader, name))
        reader->getAnimationManager()->setBaseValue(CCBValue::create(value), node, name);
    return value;
}

// Any type other than the resolution one leaves the value as read. No base value is stored, which
// is why this method takes no property name.
float NodeLoader::parseFloatScale(Node*, Node*, CCBReader* reader) {
    float value = reader->readFloat();
    const int type = reader->readInt(false);
    if (type == CCBReader::kScaleTypeMultiplyResolution) value *= CCBReader::getResolutionScale();
    return value;
}

int NodeLoader::parseInteger(Node*, Node*, CCBReader* reader) { return reader->readInt(true); }

int NodeLoader::parseIntegerLabeled(Node*, Node*, CCBReader* reader) { return reader->readInt(true); }

FloatPair NodeLoader::parseFloatVar(Node*, Node*, CCBReader* reader) {
    // Two statements fix the order in the stream: the value first, then its variance.
    const float value = reader->readFloat();
    const float variance = reader->readFloat();
    return {value, variance};
}

// The base value is stored only after a good read, so a failed reader does not leave a made-up
// flag with the animation manager.
bool NodeLoader::parseCheck(Node* node, Node*, CCBReader* reader, const char* name) {
    const bool value = reader->readBool();
    if (!reader->hasFailed() && isAnimated(reader, name))
        reader->getAnimationManager()->setBaseValue(CCBValue::create(value), node, name);
    return value;
}

tessera::SpriteFrame* NodeLoader::parseSpriteFrame(Node* node, Node*, CCBReader* reader, const char* name) {
    tessera::SpriteFrame* frame = reader->readSpriteFrame();
    // A frame that was not found is not stored as a base value, yet null is still returned and
    // reaches applySpriteFrame, so overrides have to allow for it.
    if (frame && isAnimated(reader, name)) reader->getAnimationManager()->setBaseValue(frame, node, name);
    return frame;
}

tessera::Animation* NodeLoader::parseAnimation(Node*, Node*, CCBReader* reader) {
    // Both strings are read before either is looked at, which leaves the reader behind the record
    // even when there is no animation. The first reference is still in use after the second read,
    // so the reader's strings must not move in between.
    const std::string& file = reader->readCachedString();
    const std::string& name = reader->readCachedString();
    if (reader->hasFailed() || name.empty()) return nullptr;
    const std::string animationFile = CCBReader::lastPathComponent((reader->getCCBRootPath() + file).c_str());
    const std::string animationName = CCBReader::lastPathComponent(name.c_str());
    tessera::AnimationCache* cache = tessera::AnimationCache::getInstance();
    // The file has to be in the cache before the lookup by name below can find its animations.
    cache->addAnimationsWithFile(animationFile.c_str());
    return cache->animationByName(animationName.c_str());
}

tessera::Texture2D* NodeLoader::parseTexture(Node*, Node*, CCBReader* reader) {
    const std::string& file = reader->readCachedString();
    // An empty name means no texture and gives null without asking the texture cache.
    if (reader->hasFailed() || file.empty()) return nullptr;
    return tessera::TextureCache::getInstance()->addImage((reader->getCCBRootPath() + file).c_str());
}

// The base value is the same byte that is returned, stored under the property name for the
// animation manager.
unsigned char NodeLoader::parseByte(Node* node, Node*, CCBReader* reader, const char* name) {
    const unsigned char value = reader->readByte();
    if (!reader->hasFailed() && isAnimated(reader, name))
        reader->getAnimationManager()->setBaseValue(CCBValue::create(value), node, name);
    return value;
}

tessera::Color3B NodeLoader::parseColor3(Node* node, Node*, CCBReader* reader, const char* name) {
    // Three separate reads keep the order red, green, blue; as arguments of the constructor their
    // order would not be fixed.
    const unsigned char r = reader->readByte();
    const unsigned char g = reader->readByte();
    const unsigned char b = reader->readByte();
    const tessera::Color3B color(r, g, b);
    if (!reader->hasFailed() && isAnimated(reader, name))
        reader->getAnimationManager()->setBaseValue(Color3BWapper::create(color), node, name);
    return color;
}

Color4FPair NodeLoader::parseColor4FVar(Node*, Node*, CCBReader* reader) {
    float v[8];
    // The loop consumes all eight floats in order: indexes 0 to 3 make the first colour of the
    // pair, 4 to 7 the second.
    for (float& f : v) f = reader->readFloat();
    return {tessera::Color4F(v[0], v[1], v[2], v[3]), tessera::Color4F(v[4], v[5], v[6], v[7])};
}

BoolPair NodeLoader::parseFlip(Node*, Node*, CCBReader* reader) {
    // The horizontal flag precedes the vertical one in the record, and the pair keeps that order.
    const bool x = reader->readBool();
    const bool y = reader->readBool();
    return {x, y};
}

tessera::BlendFunc NodeLoader::parseBlendFunc(Node*, Node*, CCBReader* reader) {
    // The source factor comes first. Both are kept as plain numbers, without a check that they
    // name a known blend factor.
    const int source = reader->readInt(false);
    const int destination = reader->readInt(false);
    return tessera::BlendFunc{static_cast<unsigned int>(source), static_cast<unsigned int>(destination)};
}

// These four return a std::string by value, so the caller holds its own string and does not depend
// on the reader's storage.
std::string NodeLoader::parseFntFile(Node*, Node*, CCBReader* reader) { return reader->readCachedString(); }
std::string NodeLoader::parseString(Node*, Node*, CCBReader* reader) { return reader->readCachedString(); }
std::string NodeLoader::parseText(Node*, Node*, CCBReader* reader) { return reader->readCachedString(); }
std::string NodeLoader::parseFontTTF(Node*, Node*, CCBReader* reader) { return reader->readCachedString(); }

namespace {

// The object a callback of the given target type runs on; null when there is none. In
// script-controlled documents the callback is only listed for the script.
tessera::Object* callbackTarget(Node* node, CCBReader* reader, const std::string& name, int targetType) {
    // Checked before the script branch, so a record without a target is not listed for the script
    // either.
    if (targetType == CCBReader::kTargetTypeNone) return nullptr;
    // Node and name are added together, which keeps the two lists parallel: entry i of one belongs
    // to entry i of the other. Types other than the document root go to the owner lists. Null is
    // returned, so the caller resolves no native handler.
    if (reader->isJSControlled()) {
        if (targetType == CCBReader::kTargetTypeDocumentRoot) {
            reader->addDocumentCallbackNode(node);
            reader->addDocumentCallbackName(name);
        } else {
            reader->addOwnerCallbackNode(node);
            reader->addOwnerCallbackName(name);
        }
        return nullptr;
    }
    // The owner can be null, and an unknown type gives null too; callers treat both as no
    // callback.
    tessera::Object* target = targetType == CCBReader::kTargetTypeDocumentRoot ? reader->getAnimationManager()->getRootNode()
                              : targetType == CCBReader::kTargetTypeOwner      ? reader->getOwner()
                                                                               : nullptr;
    // A callback without a name cannot be resolved, so it counts as having no target.
    return name.empty() ? nullptr : target;
}

}  // namespace

// Gives an empty BlockData whenever target or handler is missing, and parseProperties recognises
// that by the null handler. The name and the target type are consumed in every case.
BlockData NodeLoader::parseBlock(Node* node, Node*, CCBReader* reader) {
    const std::string& name = reader->readCachedString();
    const int targetType = reader->readInt(false);
    if (reader->hasFailed()) return {};
    tessera::Object* target = callbackTarget(node, reader, name, targetType);
    if (!target) return {};
    SEL_MenuHandler selector = nullptr;
    // The target is asked first, if it can resolve selectors at all; the resolver set on the
    // reader is only the fallback. A handler found by either one is called on the target, so the
    // fallback must return a member that fits the target's class.
    if (auto* resolver = dynamic_cast<CCBSelectorResolver*>(target))
        selector = resolver->onResolveCCBCCMenuItemSelector(target, name.c_str());
    if (!selector && reader->getCCBSelectorResolver())
        selector = reader->getCCBSelectorResolver()->onResolveCCBCCMenuItemSelector(target, name.c_str());
    if (!selector) return {};
    return BlockData{selector, target};
}

// Works like parseBlock with one more field, the event mask, which has to be read before the first
// early return so that the record is consumed.
BlockControlData NodeLoader::parseBlockControl(Node* node, Node*, CCBReader* reader) {
    const std::string& name = reader->readCachedString();
    const int targetType = reader->readInt(false);
    const int events = reader->readInt(false);
    if (reader->hasFailed()) return {};
    tessera::Object* target = callbackTarget(node, reader, name, targetType);
    if (!target) return {};
    SEL_ControlHandler selector = nullptr;
    if (auto* resolver = dynamic_cast<CCBSelectorResolver*>(target))
        selector = resolver->onResolveCCBCCControlSelector(target, name.c_str());
    if (!selector && reader->getCCBSelectorResolver())
        selector = reader->getCCBSelectorResolver()->onResolveCCBCCControlSelector(target, name.c_str());
    if (!selector) return {};
    // The events travel with the handler, so applyBlockControl can register it for just those.
    return BlockControlData{selector, target, events};
}

Node* NodeLoader::parseCCBFile(Node*, Node* parent, CCBReader* reader) {
    const std::string& named = reader->readCachedString();
    if (reader->hasFailed()) return nullptr;
    // Read again for each embedded document, so a changed setting takes effect with the next one.
    const long long maxDepth =
        os::Settings::instance().getInt(CCBReader::kMaxEmbeddingDepthSetting, CCBReader::kDefaultMaxEmbeddingDepth);
    // The limit itself is still allowed: with a limit of 3, a reader at depth 2 may embed a
    // document and a reader at depth 3 fails. This also ends documents that embed themselves.
    if (reader->getDepth() + 1 > maxDepth) {
        reader->fail("CCBReader: embedded documents nest deeper than " + std::to_string(maxDepth));
        return nullptr;
    }
    // Depth alone does not bound the work, since a shallow document can embed very many others;
    // this count covers the breadth. It comes after the depth test, so a document refused there is
    // not counted.
    if (!reader->countEmbeddedDocument()) {
        reader->fail("CCBReader: more than " +
                     std::to_string(os::Settings::instance().getInt(CCBReader::kMaxEmbeddedDocumentsSetting,
                                                                    CCBReader::kDefaultMaxEmbeddedDocuments)) +
                     " embedded documents");
        return nullptr;
    }
    // Whatever extension the record names is dropped in favour of .ccbi.
    const std::string file = CCBReader::deletePathExtension((reader->getCCBRootPath() + named).c_str()) + ".ccbi";
    tessera::FileUtils* files = tessera::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file.c_str());
    unsigned long size = 0;
    unsigned char* bytes = files->getFileData(path.c_str(), "rb", &size);
    tessera::Retained<tessera::Data> data;
    // Data takes an int, so a larger size would be changed by the cast. Such a file leaves data
    // null, just as one that could not be read.
    if (bytes && size <= 0x7FFFFFFFul) data = tessera::adoptRetained(new tessera::Data(bytes, static_cast<int>(size)));
    // The buffer belongs to this method on every path, including the one where no Data was made;
    // deleting null does nothing.
    delete[] bytes;

    // The nested reader is built from this one and autoreleased, so the early return below needs
    // no cleanup.
    auto* sub = new CCBReader(reader);
    sub->autorelease();
    // Relative positions and sizes at the embedded root are measured against the parent. Without a
    // parent, the container of the enclosing document is used. This must be set before the
    // document is read, as the values are resolved while parsing.
    sub->getAnimationManager()->setRootContainerSize(parent ? parent->getContentSize()
                                                            : reader->getAnimationManager()->getRootContainerSize());
    sub->setEmbeddedData(data, reader->getOwner());
    Node* root = sub->readFileWithCleanUp(false, reader->getAnimationManagers());
    // The failure is copied outward, level by level. It stops the loop in parseProperties of the
    // enclosing document too, so a broken inner document fails the whole load.
    if (sub->hasFailed()) {
        reader->fail(sub->getFailure());
        return nullptr;
    }
    // An id of -1 means that no sequence starts by itself. The tween time of 0 starts the sequence
    // without a blend.
    if (root && sub->getAnimationManager()->getAutoPlaySequenceId() != -1)
        sub->getAnimationManager()->runAnimationsForSequenceIdTweenDuration(sub->getAnimationManager()->getAutoPlaySequenceId(), 0);

    // The nested document shares the owner, so its owner callbacks and outlets are added to this
    // reader's lists. With several levels, each level passes them on, until the outermost reader
    // has them all. Its document callbacks are not copied.
    if (sub->isJSControlled() && reader->isJSControlled() && reader->getOwner()) {
        tessera::Array* names = sub->getOwnerCallbackNames();
        tessera::Array* nodes = sub->getOwnerCallbackNodes();
        if (names->count() > 0 && nodes && nodes->count() > 0) {
            const unsigned int n = names->count();
            // Names and nodes are matched by index, and the shorter list sets the end, so no name
            // is added without its node. The casts are unchecked: the lists must hold only strings
            // and nodes.
            for (unsigned int i = 0; i < n && i < nodes->count(); ++i) {
                reader->addOwnerCallbackName(static_cast<tessera::String*>(names->getObjectAtIndex(i))->getString());
                reader->addOwnerCallbackNode(static_cast<Node*>(nodes->getObjectAtIndex(i)));
            }
        }
        names = sub->getOwnerOutletNames();
        nodes = sub->getOwnerOutletNodes();
        if (names->count() > 0 && nodes && nodes->count() > 0) {
            const unsigned int n = names->count();
            for (unsigned int i = 0; i < n && i < nodes->count(); ++i) {
                reader->addOwnerOutletName(static_cast<tessera::String*>(names->getObjectAtIndex(i))->getString());
                reader->addOwnerOutletNode(static_cast<Node*>(nodes->getObjectAtIndex(i)));
            }
        }
    }
    // Can be null without a failure; applyCCBFile then receives null.
    return root;
}

FloatPair NodeLoader::parseFloatXY(Node*, Node*, CCBReader* reader) {
    const float x = reader->readFloat();
    const float y = reader->readFloat();
    return {x, y};
}

// --- apply ---------------------------------------------------------------------------------------

void NodeLoader::applyPosition(Node* node, Node*, const char* name, tessera::Point value, CCBReader*) {
    // For "position" this sets the same point parsePosition computed; a subclass can override it
    // to react to the value.
    if (std::strcmp(name, "position") == 0)
        node->setPosition(value);
    else
        unexpectedProperty(name);
}

// The anchor point is the only point a plain node knows. Loaders with other points take their own
// names first and pass the rest on to here.
void NodeLoader::applyPoint(Node* node, Node*, const char* name, tessera::Point value, CCBReader*) {
    if (std::strcmp(name, "anchorPoint") == 0)
        node->setAnchorPoint(value);
    else
        unexpectedProperty(name);
}

// A plain node has no property of this type, so each name is unexpected until a subclass overrides
// the method. The other one-line versions below work the same way.
void NodeLoader::applyPointLock(Node*, Node*, const char* name, tessera::Point, CCBReader*) { unexpectedProperty(name); }

// The value is final by now: percentages and margins were resolved against the container in
// parseSize.
void NodeLoader::applySize(Node* node, Node*, const char* name, tessera::Size value, CCBReader*) {
    if (std::strcmp(name, "contentSize") == 0)
        node->setContentSize(value);
    else
        unexpectedProperty(name);
}

// The pair already includes the resolution scale; multiplying again here would apply it twice.
void NodeLoader::applyScaleLock(Node* node, Node*, const char* name, FloatPair value, CCBReader*) {
    if (std::strcmp(name, "scale") == 0) {
        node->setScaleX(value.first);
        node->setScaleY(value.second);
    } else {
        unexpectedProperty(name);
    }
}

// No float is a built-in property of a plain node, so each is kept as a custom property and none
// is logged. A later value of the same name takes the place of the earlier one.
void NodeLoader::applyFloat(Node*, Node*, const char* name, float value, CCBReader*) {
    _customProperties->setObject(CCBValue::create(value), name);
}

// "rotation" sets both axes through one setter, while the other two names turn a single axis.
void NodeLoader::applyDegrees(Node* node, Node*, const char* name, float value, CCBReader*) {
    if (is(name, "rotation"))
        node->setRotation(value);
    else if (is(name, "rotationX"))
        node->setRotationX(value);
    else if (is(name, "rotationY"))
        node->setRotationY(value);
    else
        unexpectedProperty(name);
}

void NodeLoader::applyFloatScale(Node*, Node*, const char* name, float, CCBReader*) { unexpectedProperty(name); }

// Only "tag" goes to the node; other integers become custom properties. A misspelt name therefore
// shows up in the dictionary and not in the log.
void NodeLoader::applyInteger(Node* node, Node*, const char* name, int value, CCBReader*) {
    if (std::strcmp(name, "tag") == 0)
        node->setTag(value);
    else
        _customProperties->setObject(CCBValue::create(value), name);
}

void NodeLoader::applyIntegerLabeled(Node*, Node*, const char* name, int, CCBReader*) { unexpectedProperty(name); }

void NodeLoader::applyFloatVar(Node*, Node*, const char* name, FloatPair, CCBReader*) { unexpectedProperty(name); }

// The first number is the skew along x, the second along y, in the order parseFloatXY read them.
void NodeLoader::applyFloatXY(Node* node, Node*, const char* name, FloatPair value, CCBReader*) {
    if (std::strcmp(name, "skew") == 0) {
        node->setSkewX(value.first);
        node->setSkewY(value.second);
    } else {
        unexpectedProperty(name);
    }
}

// The end of the chain for flags: the layer and menu item loaders hand on what they do not take. A
// name that is unknown here as well becomes a custom property.
void NodeLoader::applyCheck(Node* node, Node*, const char* name, bool value, CCBReader*) {
    if (is(name, "visible"))
        node->setVisible(value);
    else if (is(name, "ignoreAnchorPointForPosition"))
        node->ignoreAnchorPointForPosition(value);
    else
        _customProperties->setObject(CCBValue::create(value), name);
}

void NodeLoader::applySpriteFrame(Node*, Node*, const char* name, tessera::SpriteFrame*, CCBReader*) {
    unexpectedProperty(name);
}
void NodeLoader::applyAnimation(Node*, Node*, const char* name, tessera::Animation*, CCBReader*) {
    unexpectedProperty(name);
}
void NodeLoader::applyTexture(Node*, Node*, const char* name, tessera::Texture2D*, CCBReader*) {
    unexpectedProperty(name);
}
void NodeLoader::applyByte(Node*, Node*, const char* name, unsigned char, CCBReader*) { unexpectedProperty(name); }
void NodeLoader::applyColor3(Node*, Node*, const char* name, tessera::Color3B, CCBReader*) { unexpectedProperty(name); }
void NodeLoader::applyColor4FVar(Node*, Node*, const char* name, Color4FPair, CCBReader*) { unexpectedProperty(name); }
void NodeLoader::applyFlip(Node*, Node*, const char* name, BoolPair, CCBReader*) { unexpectedProperty(name); }
void NodeLoader::applyBlendFunc(Node*, Node*, const char* name, tessera::BlendFunc, CCBReader*) {
    unexpectedProperty(name);
}
void NodeLoader::applyFntFile(Node*, Node*, const char* name, const std::string&, CCBReader*) {
    unexpectedProperty(name);
}
// Strings are kept as custom properties, whereas the text type below is only logged; a loader for
// a label-like node has to override the one its records use.
void NodeLoader::applyString(Node*, Node*, const char* name, const std::string& value, CCBReader*) {
    _customProperties->setObject(CCBValue::create(value.c_str()), name);
}
void NodeLoader::applyText(Node*, Node*, const char* name, const std::string&, CCBReader*) { unexpectedProperty(name); }
void NodeLoader::applyFontTTF(Node*, Node*, const char* name, const std::string&, CCBReader*) {
    unexpectedProperty(name);
}
void NodeLoader::applyBlock(Node*, Node*, const char* name, const BlockData*, CCBReader*) { unexpectedProperty(name); }
void NodeLoader::applyBlockControl(Node*, Node*, const char* name, const BlockControlData*, CCBReader*) {
    unexpectedProperty(name);
}
// The embedded document is fully loaded by now, but a plain node has no place for it, so its root
// is not attached here.
void NodeLoader::applyCCBFile(Node*, Node*, const char* name, Node*, CCBReader*) { unexpectedProperty(name); }

}  // namespace tessera::extension
