#pragma once
// Reads a scene document of the editor (".ccbi", format version 5) into a tree of engine nodes:
// the bit-level decoding of its primitives, its string cache, timelines and node records, and the
// resolution of outlets and callbacks to the owner, the document root or (for script-controlled
// documents) the lists a script reads back. Node loaders build and configure each node.
//
// Documents reach the game through updates, so every read is checked against the end of the
// data: a read past it, a string index outside the cache, an integer code too long to be one, or
// embedded documents nested deeper than the "ccbreader.maxEmbeddingDepth" setting (32 by default)
// fail the whole read, which then gives a null root and logs one line.
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "tessera/base/Object.h"
#include "tessera/base/Point.h"
#include "tessera/base/Retained.h"
#include "tessera/base/Size.h"

namespace tessera {
class Array;
class Data;
class Dictionary;
class Node;
class Scene;
class SpriteFrame;
class Texture2D;
}  // namespace tessera

namespace tessera::extension {

class CCBAnimationManager;
class CCBKeyframe;
class CCBMemberVariableAssigner;
class CCBSelectorResolver;
class CCBSequence;
class NodeLoader;
class NodeLoaderLibrary;
class NodeLoaderListener;

class CCBReader : public tessera::Object {
public:
    // Property types of the file format (the parse and apply operations of the node loaders).
    enum PropertyType : int {
        kPropTypePosition = 0,
        kPropTypeSize,
        kPropTypePoint,
        kPropTypePointLock,
        kPropTypeScaleLock,
        kPropTypeDegrees,
        kPropTypeInteger,
        kPropTypeFloat,
        kPropTypeFloatVar,
        kPropTypeCheck,
        kPropTypeSpriteFrame,
        kPropTypeTexture,
        kPropTypeByte,
        kPropTypeColor3,
        kPropTypeColor4FVar,
        kPropTypeFlip,
        kPropTypeBlendmode,
        kPropTypeFntFile,
        kPropTypeText,
        kPropTypeFontTTF,
        kPropTypeIntegerLabeled,
        kPropTypeBlock,
        kPropTypeAnimation,
        kPropTypeCCBFile,
        kPropTypeString,
        kPropTypeBlockCCControl,
        kPropTypeFloatScale,
        kPropTypeFloatXY,
    };
    enum FloatType : int { kFloat0 = 0, kFloat1, kFloatMinus1, kFloat05, kFloatInteger, kFloatFull };
    enum TargetType : int { kTargetTypeNone = 0, kTargetTypeDocumentRoot = 1, kTargetTypeOwner = 2 };
    enum PositionType : int {
        kPositionTypeRelativeBottomLeft = 0,
        kPositionTypeRelativeTopLeft,
        kPositionTypeRelativeTopRight,
        kPositionTypeRelativeBottomRight,
        kPositionTypePercent,
        kPositionTypeMultiplyResolution,
    };
    enum SizeType : int {
        kSizeTypeAbsolute = 0,
        kSizeTypePercent,
        kSizeTypeRelativeContainer,
        kSizeTypeHorizontalPercent,
        kSizeTypeVerticalPercent,
        kSizeTypeMultiplyResolution,
    };
    enum ScaleType : int { kScaleTypeAbsolute = 0, kScaleTypeMultiplyResolution = 1 };

    static constexpr int kVersion = 5;
    static constexpr const char* kMaxEmbeddingDepthSetting = "ccbreader.maxEmbeddingDepth";
    static constexpr long long kDefaultMaxEmbeddingDepth = 32;
    // Embedded documents one read may open in all, at any depth: a document that embeds another
    // twice, which embeds the next twice, ... would otherwise make reading exponential.
    static constexpr const char* kMaxEmbeddedDocumentsSetting = "ccbreader.maxEmbeddedDocuments";
    static constexpr long long kDefaultMaxEmbeddedDocuments = 1024;
    // Node records nested deeper than this (embedded documents included) fail the read: the
    // recursion would otherwise exhaust the stack on a crafted file.
    static constexpr int kMaxNodeNesting = 512;

    // Retains the library; the three interfaces may be null and are not retained.
    CCBReader(NodeLoaderLibrary* library, CCBMemberVariableAssigner* assigner = nullptr,
              CCBSelectorResolver* resolver = nullptr, NodeLoaderListener* listener = nullptr);
    // For an embedded document: the settings, name lists and loaded sheets of `other` (copied),
    // its owner node arrays (shared), one nesting level deeper.
    explicit CCBReader(CCBReader* other);
    // No library: such a reader builds no node.
    CCBReader();
    ~CCBReader() override;

    tessera::Node* readNodeGraphFromFile(const char* fileName);
    tessera::Node* readNodeGraphFromFile(const char* fileName, tessera::Object* owner);
    tessera::Node* readNodeGraphFromFile(const char* fileName, tessera::Object* owner, const tessera::Size& parentSize);
    tessera::Node* readNodeGraphFromData(tessera::Data* data, tessera::Object* owner, const tessera::Size& parentSize);
    tessera::Scene* createSceneWithNodeGraphFromFile(const char* fileName);
    tessera::Scene* createSceneWithNodeGraphFromFile(const char* fileName, tessera::Object* owner);
    tessera::Scene* createSceneWithNodeGraphFromFile(const char* fileName, tessera::Object* owner,
                                                     const tessera::Size& parentSize);
    // One document from the data already set; the managers dictionary is shared with embedded
    // documents. Null for no data, a wrong header or a failed read.
    tessera::Node* readFileWithCleanUp(bool cleanUp, tessera::Dictionary* animationManagers);

    // Primitive reads at the current position. A read that does not fit marks the reader failed
    // and gives 0 (or an empty text); every later read of the document fails too.
    int readInt(bool isSigned);
    // An unsigned count; a negative one (a code of 2^31 or more) fails the read.
    int readCount();
    float readFloat();
    unsigned char readByte();
    bool readBool();
    std::string readUTF8();
    // The cached string at the index read next (empty when the read fails); a reference into the
    // document's string cache, valid while the reader lives.
    const std::string& readCachedString();
    CCBKeyframe* readKeyframe(int propertyType);
    bool readCallbackKeyframesForSeq(CCBSequence* sequence);
    bool readSoundKeyframesForSeq(CCBSequence* sequence);
    // True once a read of this document has failed.
    bool hasFailed() const { return _failed; }
    // Marks the read failed (a loader that met a record it cannot skip); the first reason of a
    // top-level read is logged.
    void fail(const std::string& why);
    const std::string& getFailure() const { return _failure; }

    CCBAnimationManager* getAnimationManager() const { return _animationManager; }
    void setAnimationManager(CCBAnimationManager* manager);
    tessera::Dictionary* getAnimationManagers() const { return _animationManagers; }
    void setAnimationManagers(tessera::Dictionary* managers);
    tessera::Object* getOwner() const { return _owner; }
    const std::string& getCCBRootPath() const { return _ccbRootPath; }
    void setCCBRootPath(const char* path) { _ccbRootPath = path ? path : ""; }
    bool isJSControlled() const { return _jsControlled; }
    // The names animated on the node being read (empty between records).
    const std::set<std::string>& getAnimatedProperties() const { return _animatedProps; }
    std::set<std::string>& getLoadedSpriteSheet() { return _loadedSpriteSheets; }
    CCBSelectorResolver* getCCBSelectorResolver() const { return _selectorResolver; }
    CCBMemberVariableAssigner* getCCBMemberVariableAssigner() const { return _memberVariableAssigner; }
    NodeLoaderLibrary* getNodeLoaderLibrary() const { return _nodeLoaderLibrary; }
    // Nesting level of the document: 0 for a top-level read.
    int getDepth() const { return _depth; }
    // Counts one more embedded document of this read (shared with the readers it made); false
    // past the setting.
    bool countEmbeddedDocument();

    void addOwnerCallbackName(const std::string& name);
    void addOwnerCallbackNode(tessera::Node* node);
    void addOwnerOutletName(const std::string& name);
    // A null node is ignored.
    void addOwnerOutletNode(tessera::Node* node);
    void addDocumentCallbackName(const std::string& name);
    void addDocumentCallbackNode(tessera::Node* node);
    // New autoreleased arrays of strings made from the name lists.
    tessera::Array* getOwnerCallbackNames() const;
    tessera::Array* getOwnerOutletNames() const;
    tessera::Array* getOwnerCallbackNodes() const { return _ownerCallbackNodes; }
    tessera::Array* getOwnerOutletNodes() const { return _ownerOutletNodes; }
    tessera::Array* getNodesWithAnimationManagers() const { return _nodesWithAnimationManagers; }
    tessera::Array* getAnimationManagersForNodes() const { return _animationManagersForNodes; }

    // Takes the data of an embedded document and its owner (retained), from byte 0.
    void setEmbeddedData(tessera::Data* data, tessera::Object* owner);
    // The frame a document names: the whole texture of root path + file without a sheet, else
    // the frame of that name after the sheet (root path + sheet) is loaded once per reader. Null
    // for an empty file name or what cannot be loaded.
    tessera::SpriteFrame* spriteFrameFor(const std::string& spriteSheet, const std::string& spriteFile);

    static void setResolutionScale(float scale);
    static float getResolutionScale();
    // The position of (x, y) of the given position type in the container.
    static tessera::Point getAbsolutePosition(const tessera::Point& point, int type, const tessera::Size& containerSize);
    static std::string lastPathComponent(const char* path);
    static std::string deletePathExtension(const char* path);
    static bool endsWith(const char* text, const char* ending);

private:
    bool readHeader();
    bool readStringCache();
    bool readSequences();
    tessera::Node* readNodeGraph(tessera::Node* parent, int level);
    bool fits(long long bytes) const;
    bool readBit();
    void alignBits();
    void cleanUpNodeGraph(tessera::Node* node);
    // What the reading asks of every node it makes, answered once per class of node: whether
    // such a node is a CCBFile, a NodeLoaderListener.
    enum : unsigned char { kKindCCBFile = 1, kKindListener = 2 };
    unsigned char kindsOf(tessera::Node* node);

    tessera::Retained<tessera::Data> _data;
    const unsigned char* _bytes = nullptr;
    long long _size = 0;
    long long _currentByte = -1;
    int _currentBit = -1;
    bool _failed = false;
    std::string _failure;
    int _depth = 0;
    std::shared_ptr<long long> _embeddedDocuments = std::make_shared<long long>(0);
    // Node-record nesting, counted across embedded documents.
    int _nestingBase = 0;
    int _nesting = 0;
    std::vector<std::string> _stringCache;
    std::set<std::string> _loadedSpriteSheets;
    tessera::Retained<tessera::Object> _owner;
    tessera::Retained<CCBAnimationManager> _animationManager;
    tessera::Retained<tessera::Dictionary> _animationManagers;
    std::set<std::string> _animatedProps;
    tessera::Retained<NodeLoaderLibrary> _nodeLoaderLibrary;
    NodeLoaderListener* _nodeLoaderListener = nullptr;
    CCBMemberVariableAssigner* _memberVariableAssigner = nullptr;
    CCBSelectorResolver* _selectorResolver = nullptr;
    std::vector<std::string> _ownerOutletNames;
    tessera::Retained<tessera::Array> _ownerOutletNodes;
    tessera::Retained<tessera::Array> _nodesWithAnimationManagers;
    tessera::Retained<tessera::Array> _animationManagersForNodes;
    std::vector<std::string> _ownerCallbackNames;
    tessera::Retained<tessera::Array> _ownerCallbackNodes;
    std::string _ccbRootPath;
    bool _jsControlled = false;
    // The textures of the image files named so far (root path + file), shared with the readers of
    // embedded documents: a file named twice is resolved once.
    using ImageTextures = std::unordered_map<std::string, tessera::Retained<tessera::Texture2D>>;
    std::shared_ptr<ImageTextures> _imageTextures;
    std::unordered_map<const std::type_info*, unsigned char> _kindsByType;
};

}  // namespace tessera::extension
