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
#include <endian.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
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
    // and gives 0 (or an empty text); every later read of the document fails too. The common
    // cases (a code of one byte, a byte or a float inside the data) are decided inline: a
    // document is thousands of them.
    [[gnu::always_inline]] int readInt(bool isSigned) {
        // Most codes (types, counts, string indices below 15) are a byte: looked up.
        if (_currentBit == 0 && readable(1)) {
            if (const std::uint8_t code = kByteCodes[_bytes[_currentByte]]; code != 0) {
                ++_currentByte;
                return gammaValue(code, isSigned);
            }
        }
        return readLongInt(isSigned);
    }
    // An unsigned count; a negative one (a code of 2^31 or more) fails the read.
    int readCount() {
        const int count = readInt(false);
        if (count < 0) failCount(count);
        return _failed ? 0 : count;
    }
    [[gnu::always_inline]] float readFloat() {
        // Where the type byte and four more lie inside the data, nothing is checked again.
        if (!readable(5)) return readFloatNearEnd();
        const unsigned char type = _bytes[_currentByte++];
        // Looked up rather than switched on: the forms of a document's floats follow no pattern.
        if (type < kFloatInteger) return kFloatOfType[type];
        if (type == kFloatInteger) return static_cast<float>(readInt(true));
        return readFullFloat();
    }
    unsigned char readByte() {
        if (readable(1)) return _bytes[_currentByte++];
        failByte();
        return 0;
    }
    bool readBool() { return readByte() != 0; }
    // The head of a property record: its type, its name (a cached string) and its platform
    // byte; false when the read fails. Most heads are three bytes (a type and a name index
    // below 15), taken at once.
    bool readPropertyHead(int& type, const std::string*& name, unsigned char& platform) {
        if (_currentBit == 0 && readable(3)) {
            const unsigned int typeCode = kByteCodes[_bytes[_currentByte]];
            const unsigned int nameCode = kByteCodes[_bytes[_currentByte + 1]];
            if (typeCode != 0 && nameCode != 0 && nameCode - 1 < _stringCache.size()) {
                type = static_cast<int>(typeCode - 1);
                name = &_stringCache[nameCode - 1];
                platform = _bytes[_currentByte + 2];
                _currentByte += 3;
                return true;
            }
        }
        type = readInt(false);
        name = &readCachedString();
        platform = readByte();
        return !_failed;
    }
    std::string readUTF8();
    // The cached string at the index read next (empty when the read fails); a reference into the
    // document's string cache, valid while the reader lives.
    const std::string& readCachedString() {
        const int index = readCachedStringIndex();
        return index < 0 ? kNoString : _stringCache[static_cast<std::size_t>(index)];
    }

    CCBKeyframe* readKeyframe(int propertyType);
    bool readCallbackKeyframesForSeq(CCBSequence* sequence);
    bool readSoundKeyframesForSeq(CCBSequence* sequence);
    // True once a read of this document has failed.
    bool hasFailed() const { return _failed; }
    // Marks the read failed (a loader that met a record it cannot skip); the first reason of a
    // top-level read is logged.
    [[gnu::cold]] void fail(const std::string& why);
    const std::string& getFailure() const { return _failure; }

    CCBAnimationManager* getAnimationManager() const { return _animationManager; }
    void setAnimationManager(CCBAnimationManager* manager);
    tessera::Dictionary* getAnimationManagers() const { return _animationManagers; }
    void setAnimationManagers(tessera::Dictionary* managers);
    tessera::Object* getOwner() const { return _owner; }
    const std::string& getCCBRootPath() const { return _ccbRootPath; }
    void setCCBRootPath(const char* path) {
        _ccbRootPath = path ? path : "";
        _framesByFile.clear();
    }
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
    // The frame a document names: the whole texture of root path + file without a sheet (one
    // frame per file and read, embedded documents included), else
    // the frame of that name after the sheet (root path + sheet) is loaded once per reader. Null
    // for an empty file name or what cannot be loaded.
    tessera::SpriteFrame* spriteFrameFor(const std::string& spriteSheet, const std::string& spriteFile);
    // spriteFrameFor the sheet and file read next as two cached strings; null when the read fails.
    // The frame of an image file is found once per string of the document.
    tessera::SpriteFrame* readSpriteFrame();

    static void setResolutionScale(float scale);
    static float getResolutionScale();
    // The position of (x, y) of the given position type in the container.
    static tessera::Point getAbsolutePosition(const tessera::Point& point, int type, const tessera::Size& containerSize);
    static std::string lastPathComponent(const char* path);
    static std::string deletePathExtension(const char* path);
    static bool endsWith(const char* text, const char* ending);

private:
    // The floats that the types below kFloatInteger stand for.
    static constexpr float kFloatOfType[kFloatInteger] = {0.0f, 1.0f, -1.0f, 0.5f};
    // What a failed read of a cached string gives.
    static inline const std::string kNoString;
    // The number a gamma code stands for: unsigned, or signed as 1, -1, 2, -2, ... for 2, 3, ...
    static int gammaValue(std::uint64_t code, bool isSigned) {
        // Signed: an odd code is the half of it, an even one the negated half (chosen without a
        // branch: the parity of coordinates does not repeat).
        const std::uint64_t even = (code & 1) - 1;
        const std::uint64_t value = isSigned ? ((code >> 1) ^ even) - even : code - 1;
        return static_cast<int>(static_cast<std::uint32_t>(value));
    }
    // Each byte with its bits in the opposite order.
    static constexpr std::array<std::uint8_t, 256> kReversedBytes = [] {
        std::array<std::uint8_t, 256> table{};
        for (unsigned int b = 0; b < 256; ++b) {
            unsigned int r = 0;
            for (int k = 0; k < 8; ++k) r |= ((b >> k) & 1u) << (7 - k);
            table[b] = static_cast<std::uint8_t>(r);
        }
        return table;
    }();
    // The code a byte holds whole (at most three zeros, so eight bits with its number), else 0.
    static constexpr std::array<std::uint8_t, 256> kByteCodes = [] {
        std::array<std::uint8_t, 256> table{};
        for (unsigned int b = 1; b < 256; ++b) {
            int zeros = 0;
            while (((b >> zeros) & 1u) == 0) ++zeros;
            if (2 * zeros + 1 > 8) continue;
            unsigned int code = 1;
            for (int k = 0; k < zeros; ++k) code = code << 1 | ((b >> (zeros + 1 + k)) & 1u);
            table[b] = static_cast<std::uint8_t>(code);
        }
        return table;
    }();
    static std::uint32_t reversedBits(std::uint32_t x) {
        x = ((x >> 1) & 0x55555555u) | ((x & 0x55555555u) << 1);
        x = ((x >> 2) & 0x33333333u) | ((x & 0x33333333u) << 2);
        x = ((x >> 4) & 0x0F0F0F0Fu) | ((x & 0x0F0F0F0Fu) << 4);
        return __builtin_bswap32(x);
    }
    // True when `count` bytes (1 to 8) lie between the position and the end of the data; never
    // once the read has failed or without data.
    bool readable(long long count) const { return _currentByte >= 0 && _currentByte <= _readEnd - count; }
    // readInt of a code longer than a byte: from one word where the code lies within the next
    // eight bytes, else bit by bit.
    int readLongInt(bool isSigned);
    // readInt of a code that does not lie within the next eight bytes (near the end, or longer),
    // bit by bit, and of a reader that has failed or holds no data.
    [[gnu::cold]] int readIntBitwise(bool isSigned);
    // The index readCachedString reads, checked against the cache; -1 when the read fails.
    int readCachedStringIndex() {
        const int index = readInt(false);
        if (_failed) return -1;
        if (index < 0 || static_cast<std::size_t>(index) >= _stringCache.size()) return failStringIndex(index);
        return index;
    }
    [[gnu::cold]] int failStringIndex(int index);
    // The end of what may be read (the size of the data; 0 once the read has failed or without
    // data), and where readLongInt may load a whole word: from 0 to _lastWordStart (below 0 once
    // the read has failed or without data).
    void updateReadLimits() {
        const bool data = !_failed && _bytes && _size > 0;
        _readEnd = data ? _size : 0;
        _lastWordStart = data && _size >= 8 ? _size - 8 : -2;
    }
    [[gnu::cold]] void failByte();
    // The four bytes (little-endian) of a float the type byte did not stand for.
    float readFullFloat() {
        if (!readable(4)) {
            failByte();
            return 0;
        }
        std::uint32_t bits;
        std::memcpy(&bits, _bytes + _currentByte, sizeof bits);
        bits = le32toh(bits);
        _currentByte += 4;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // readFloat where fewer than five bytes are left (or the read has failed), each read checked.
    float readFloatNearEnd();
    [[gnu::cold]] void failCount(int count);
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
    // The loader of the class named by that string of the cache, looked up once per read.
    NodeLoader* loaderFor(std::size_t classIndex);

    tessera::Retained<tessera::Data> _data;
    const unsigned char* _bytes = nullptr;
    long long _size = 0;
    long long _currentByte = -1;
    long long _readEnd = 0;
    long long _lastWordStart = -2;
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
    // The whole-texture frames of the image files named so far (root path + file), shared with the
    // readers of embedded documents: a file named twice is resolved once, and its sprites share
    // one frame as the sprites of a sheet's frame do.
    using ImageFrames = std::unordered_map<std::string, tessera::Retained<tessera::SpriteFrame>>;
    std::shared_ptr<ImageFrames> _imageFrames;
    // The frames of _imageFrames by the index of their file in the string cache (null where none
    // is known yet), for the root path as it stands.
    std::vector<tessera::SpriteFrame*> _framesByFile;
    std::vector<std::pair<const std::type_info*, unsigned char>> _kindsByType;
    // By string index; held so that a library emptied during the read leaves none dangling.
    std::vector<tessera::Retained<NodeLoader>> _loadersByName;
};

}  // namespace tessera::extension
