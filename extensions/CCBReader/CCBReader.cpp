/*
 * Turns the bytes of a scene document into a tree of nodes, with a manager that holds its
 * timelines. The parts are read in a fixed order: header, string cache, sequences, then the node
 * records, which refer to classes, names and files by their index in the string cache. One
 * position in bytes and bits is shared by the read methods, and the first failure sets a flag that
 * later steps test, so that a damaged document ends in a null root. A reader built from another
 * one serves an embedded document and carries on its nesting, its count of documents and its
 * images.
 */
#include "extensions/CCBReader/CCBReader.h"

#include <endian.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "extensions/CCBReader/CCBAnimationManager.h"
#include "extensions/CCBReader/CCBFileLoader.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCBSequence.h"
#include "extensions/CCBReader/CCBValue.h"
#include "extensions/CCBReader/NodeLoader.h"
#include "extensions/CCBReader/NodeLoaderLibrary.h"
#include "os/foundation/Settings.h"
#include "tessera/base/Array.h"
#include "tessera/base/Data.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/Log.h"
#include "tessera/base/String.h"
#include "tessera/director/Director.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/scene/Node.h"
#include "tessera/scene/Scene.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tessera/sprites/SpriteFrameCache.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureCache.h"

namespace tessera::extension {

namespace {

// One value for the whole process, not per reader: changing it affects later position conversions
// of the multiply type in every document.
float s_resolutionScale = 1.0f;

// Codes with more leading zero bits than this describe no 32-bit number.
constexpr int kMaxGammaZeros = 32;

// The caller owns the reference that `new` made, which is why the constructors adopt the result
// instead of assigning it. The window size stands in as root container size until a read sets its
// own.
CCBAnimationManager* newManager() {
    auto* manager = new CCBAnimationManager();
    manager->setRootContainerSize(tessera::Director::getInstance()->getWinSize());
    return manager;
}

}  // namespace

CCBReader::CCBReader(NodeLoaderLibrary* library, CCBMemberVariableAssigner* assigner, CCBSelectorResolver* resolver,
                     NodeLoaderListener* listener)
    : _nodeLoaderLibrary(library),
      _nodeLoaderListener(listener),
      _memberVariableAssigner(assigner),
      _selectorResolver(resolver),
      _imageFrames(std::make_shared<ImageFrames>()) {
    _animationManager = tessera::adoptRetained(newManager());
}

// Makes a reader with its own manager and position that continues the work of `other`. The image
// frames and the document counter are reached through pointers and so are shared, while the set of
// loaded sheets and the name lists are copies as they stand now. A null `other` gives a reader
// with no library, listener or resolver.
CCBReader::CCBReader(CCBReader* other) : _imageFrames(std::make_shared<ImageFrames>()) {
    _animationManager = tessera::adoptRetained(newManager());
    if (!other) return;
    _loadedSpriteSheets = other->_loadedSpriteSheets;
    _imageFrames = other->_imageFrames;
    _nodeLoaderLibrary = other->_nodeLoaderLibrary;
    _nodeLoaderListener = other->_nodeLoaderListener;
    _memberVariableAssigner = other->_memberVariableAssigner;
    _selectorResolver = other->_selectorResolver;
    _ownerCallbackNames = other->_ownerCallbackNames;
    _ownerCallbackNodes = other->_ownerCallbackNodes;
    _ownerOutletNames = other->_ownerOutletNames;
    _ownerOutletNodes = other->_ownerOutletNodes;
    _ccbRootPath = other->_ccbRootPath;
    _depth = other->_depth + 1;
    _embeddedDocuments = other->_embeddedDocuments;
    // Node levels go on counting across documents: if the containing record is at level 5, the
    // embedded root is read at level 6, so kMaxNodeNesting bounds the recursion of the whole chain
    // and not of one document.
    _nestingBase = other->_nesting + 1;
}

CCBReader::CCBReader() : _imageFrames(std::make_shared<ImageFrames>()) {
    _animationManager = tessera::adoptRetained(newManager());
}

CCBReader::~CCBReader() = default;

// Counts first and compares after, so with a limit of 3 the third call still returns true and the
// fourth returns false. A refused document stays counted. The counter is shared with the readers
// made from this one, which makes the limit one for the whole read.
bool CCBReader::countEmbeddedDocument() {
    const long long limit =
        os::Settings::instance().getInt(kMaxEmbeddedDocumentsSetting, kDefaultMaxEmbeddedDocuments);
    return ++*_embeddedDocuments <= limit;
}

void CCBReader::setResolutionScale(float scale) { s_resolutionScale = scale; }
float CCBReader::getResolutionScale() { return s_resolutionScale; }

// Converts a stored position to one measured from the bottom left of the container. In a container
// of 200 by 100, the point (10, 20) becomes (10, 80) from the top left, (190, 80) from the top
// right and (190, 20) from the bottom right. An unknown type gives the origin.
tessera::Point CCBReader::getAbsolutePosition(const tessera::Point& pt, int type, const tessera::Size& container) {
    const float w = container.width, h = container.height;
    switch (type) {
        case kPositionTypeRelativeBottomLeft: return pt;
        case kPositionTypeRelativeTopLeft: return tessera::Point(pt.x, h - pt.y);
        case kPositionTypeRelativeTopRight: return tessera::Point(w - pt.x, h - pt.y);
        case kPositionTypeRelativeBottomRight: return tessera::Point(w - pt.x, pt.y);
        // The result is cut towards zero to whole units: 50 percent of a width of 101 is 50.5 and
        // becomes 50.
        case kPositionTypePercent:
            return tessera::Point(std::trunc(w * pt.x / 100.0f), std::trunc(h * pt.y / 100.0f));
        case kPositionTypeMultiplyResolution:
            return tessera::Point(pt.x * s_resolutionScale, pt.y * s_resolutionScale);
        default: break;
    }
    return tessera::Point(0, 0);
}

// "a/b.png" gives "b.png", a path without a slash comes back whole, and a path that ends in a
// slash or is null gives an empty string.
std::string CCBReader::lastPathComponent(const char* path) {
    std::string text = path ? path : "";
    const std::size_t slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

// Cuts at the last dot only, so "a.tar.gz" becomes "a.tar"; text without a dot comes back whole
// and null gives an empty string.
std::string CCBReader::deletePathExtension(const char* path) {
    std::string text = path ? path : "";
    const std::size_t dot = text.rfind('.');
    return dot == std::string::npos ? text : text.substr(0, dot);
}

bool CCBReader::endsWith(const char* text, const char* ending) {
    if (!text || !ending) return false;
    const std::size_t n = std::strlen(text), m = std::strlen(ending);
    // The length test has to come first, because for a text shorter than the ending `text + n - m`
    // would point before its start. An empty ending matches every text.
    return n >= m && std::memcmp(text + n - m, ending, m) == 0;
}

void CCBReader::setAnimationManager(CCBAnimationManager* manager) { _animationManager = manager; }

void CCBReader::setAnimationManagers(tessera::Dictionary* managers) { _animationManagers = managers; }

// Only the first reason is kept, since errors that follow from it would hide the cause.
void CCBReader::fail(const std::string& why) {
    if (_failed) return;
    _failed = true;
    // Refreshed once the flag is set, because readLongInt() tests only _lastWordStart before its
    // fast path and does not look at _failed.
    updateReadLimits();
    _failure = why;
    // An embedded document's reason is logged by the read that contains it.
    if (_depth == 0) tessera::log("%s", why.c_str());
}

// --- primitives -------------------------------------------------------------------------------

bool CCBReader::fits(long long bytes) const {
    // The needed bytes are taken from the size rather than added to the position, so a large
    // request cannot overflow the sum. With a size of 10 and a position of 7, three bytes fit and
    // four do not.
    return _bytes && _currentByte >= 0 && bytes >= 0 && _currentByte <= _size - bytes;
}

// Takes the bits of a byte from the lowest up, so a byte of value 6 gives 0, 1, 1 and then zeros.
// After a failure it returns false and leaves the position alone.
bool CCBReader::readBit() {
    if (_failed) return false;
    if (!fits(1)) {
        fail("CCBReader: the document ends early or is damaged at byte " + std::to_string(_currentByte));
        return false;
    }
    const bool bit = (_bytes[_currentByte] >> _currentBit) & 1;
    if (++_currentBit >= 8) {
        _currentBit = 0;
        ++_currentByte;
    }
    return bit;
}

// Drops the unread bits of a byte that has been started; at a byte boundary nothing moves, so
// calling it twice is the same as calling it once.
void CCBReader::alignBits() {
    if (_currentBit != 0) {
        _currentBit = 0;
        ++_currentByte;
    }
}

// Decodes an integer from one 64-bit load when eight bytes can be read from the position. Near the
// end of the data, for a word of zeros or for a code that runs past the word, nothing has been
// consumed yet and readIntBitwise() starts again from the same place, reporting any failure.
int CCBReader::readLongInt(bool isSigned) {
    if (_currentByte <= _lastWordStart) {
        std::uint64_t word;
        // Copied rather than read through a cast pointer, since the position can be at any address
        // and need not be aligned for a 64-bit value.
        std::memcpy(&word, _bytes + _currentByte, sizeof word);
        // In little-endian order bit 0 of the first byte is the lowest bit of the word, which
        // matches the order of readBit(). The shift removes the bits of the current byte that were
        // already used.
        word = le64toh(word) >> _currentBit;
        // An Elias gamma code from the low bit: `zeros` zero bits, a one, then `zeros` bits of the
        // number after its leading one, most significant first.
        if (word != 0) {
            // The builtin is undefined for zero, hence the test before it. For the number 6 the
            // bits arrive as 0, 0, 1, 1, 0, which makes the word 12: two zeros are counted, the
            // stream is 12 >> 2 = 3, or 011, and reversed within three bits it is 110, which is 6.
            const int zeros = __builtin_ctzll(word);
            // The code is 2 * zeros + 1 bits long and the shift left only 64 - _currentBit real
            // bits. From bit 0 up to 31 zeros pass (63 bits); from bit 7 there are 57 bits, so up
            // to 28 zeros pass.
            if (2 * zeros + 1 <= 64 - _currentBit) {
                // Ends aligned to the next byte, as every code does.
                _currentByte += static_cast<unsigned int>(_currentBit + 2 * zeros + 1 + 7) / 8;
                // The sum above rounds up to whole bytes: with two zeros a code started at bit 3
                // ends with its byte, (3 + 5 + 7) / 8 = 1, and one started at bit 4 spills over,
                // (4 + 5 + 7) / 8 = 2.
                _currentBit = 0;
                // The one and the bits after it, reversed: the number itself (zeros <= 31).
                const auto stream = static_cast<std::uint32_t>((word >> zeros) & ((std::uint64_t(2) << zeros) - 1));
                // With fewer than eight zeros the stream has at most eight bits and one table
                // lookup reverses it. The shift by 7 - zeros then drops the empty low places; the
                // line below does the same in 32 bits.
                if (zeros < 8) return gammaValue(kReversedBytes[stream] >> (7 - zeros), isSigned);
                return gammaValue(reversedBits(stream) >> (31 - zeros), isSigned);
            }
        }
    }
    return readIntBitwise(isSigned);
}

// Reads the same code as readLongInt() one bit at a time, checking the bounds before each byte
// access, so it also works on the last bytes of the data. It returns 0 on failure, which is a
// valid number too, so callers have to look at _failed.
int CCBReader::readIntBitwise(bool isSigned) {
    if (_failed) return 0;
    // The bits are read from locals and the position stored once: what readBit() would do bit by
    // bit, with its failures at the same places.
    long long byte = _currentByte;
    int bit = _currentBit;
    // Stores the position before failing, so that _currentByte and the message agree on where the
    // data ended.
    auto endsEarly = [&] {
        _currentByte = byte;
        _currentBit = bit;
        fail("CCBReader: the document ends early or is damaged at byte " + std::to_string(byte));
        return 0;
    };
    auto inside = [&] { return _bytes && byte >= 0 && byte < _size; };
    int zeros = 0;
    for (;;) {
        if (!inside()) return endsEarly();
        const bool one = (_bytes[byte] >> bit) & 1;
        if (++bit >= 8) {
            bit = 0;
            ++byte;
        }
        if (one) break;
        // The 33rd zero is refused. This also keeps the shifts below within 64 bits, and a long
        // run of zero bytes ends here instead of being scanned to the end.
        if (++zeros > kMaxGammaZeros) {
            _currentByte = byte;
            _currentBit = bit;
            fail("CCBReader: an integer code is too long at byte " + std::to_string(byte));
            return 0;
        }
    }
    // Held in 64 bits because 32 zeros announce a number of 33 bits. For 6, two zeros give a start
    // value of 4, the next bit adds 2 and the last one adds nothing.
    uint64_t code = uint64_t(1) << zeros;
    for (int k = zeros - 1; k >= 0; --k) {
        if (!inside()) return endsEarly();
        if ((_bytes[byte] >> bit) & 1) code |= uint64_t(1) << k;
        if (++bit >= 8) {
            bit = 0;
            ++byte;
        }
    }
    _currentByte = byte;
    _currentBit = bit;
    alignBits();
    return gammaValue(code, isSigned);
}

// Printed as unsigned, so a count that came out negative as an int shows as the large number it
// was read from: -1 appears as 4294967295.
void CCBReader::failCount(int count) {
    fail("CCBReader: a count of " + std::to_string(uint32_t(count)) + " is too large");
}

// fail() would ignore a second reason as well; returning early saves building the message.
void CCBReader::failByte() {
    if (_failed) return;
    fail("CCBReader: the document ends early or is damaged at byte " + std::to_string(_currentByte));
}

// A type byte comes first: below kFloatInteger it selects a constant and nothing more is read,
// equal to it a signed integer code follows, and above it a full float follows. The failure test
// comes before the table access, because after a failed read the byte is no type.
float CCBReader::readFloatNearEnd() {
    const unsigned char type = readByte();
    if (_failed) return 0;
    if (type < kFloatInteger) return kFloatOfType[type];
    if (type == kFloatInteger) return static_cast<float>(readInt(true));
    return readFullFloat();
}

// The length comes first in two bytes, high byte first, so 1 and 2 mean 258 and no string is
// longer than 65535 bytes. The bytes are taken as they are: they are not checked as UTF-8, and
// zero bytes inside the text are kept.
std::string CCBReader::readUTF8() {
    const int high = readByte();
    const int low = readByte();
    if (_failed) return std::string();
    const int length = high << 8 | low;
    // Tested before the string is built, since the constructor would otherwise copy from beyond
    // the data.
    if (!fits(length)) {
        fail("CCBReader: the document ends early or is damaged at byte " + std::to_string(_currentByte));
        return std::string();
    }
    std::string text(reinterpret_cast<const char*>(_bytes + _currentByte), std::size_t(length));
    _currentByte += length;
    return text;
}

// Returns -1 for the caller to pass on as its index; code that uses such an index has to test
// _failed, or the sign, before it looks into the cache.
int CCBReader::failStringIndex(int index) {
    fail("CCBReader: string " + std::to_string(uint32_t(index)) + " is not in the cache of " +
         std::to_string(_stringCache.size()));
    return -1;
}

// An empty sheet name means that the file is an image of its own, and the frame covers the whole
// texture; otherwise the file is the name of a frame in the sheet. An empty file name gives null.
tessera::SpriteFrame* CCBReader::spriteFrameFor(const std::string& spriteSheet, const std::string& spriteFile) {
    if (spriteFile.empty()) return nullptr;
    if (spriteSheet.empty()) {
        const std::string path = _ccbRootPath + spriteFile;
        // Nodes that name the same image get the same frame object, across embedded documents too,
        // because the map is shared with their readers.
        if (auto known = _imageFrames->find(path); known != _imageFrames->end()) return known->second;
        tessera::Texture2D* texture = tessera::TextureCache::getInstance()->addImage(path.c_str());
        if (!texture) return nullptr;
        const tessera::Size size = texture->getContentSize();
        tessera::SpriteFrame* frame =
            tessera::SpriteFrame::createWithTexture(texture, tessera::Rect(0, 0, size.width, size.height));
        if (frame) _imageFrames->emplace(path, frame);
        return frame;
    }
    tessera::SpriteFrameCache* cache = tessera::SpriteFrameCache::getInstance();
    const std::string sheet = _ccbRootPath + spriteSheet;
    // insert() reports true only for a name that is new to the set, so a sheet is handed to the
    // cache once by this reader. The name is entered whatever comes of the loading, so it is not
    // tried again for each frame.
    if (_loadedSpriteSheets.insert(sheet).second) cache->addSpriteFramesWithFile(sheet.c_str());
    return cache->getSpriteFrameByName(spriteFile.c_str());
}

// Both indices are read before the failure test, because the sheet index is present in the data
// even when it refers to an empty string.
tessera::SpriteFrame* CCBReader::readSpriteFrame() {
    const int sheetIndex = readCachedStringIndex();
    const int fileIndex = readCachedStringIndex();
    // Has to come before the lookups: a failed index is -1, which as a size_t would lie far
    // outside the cache.
    if (_failed) return nullptr;
    const std::string& sheet = _stringCache[std::size_t(sheetIndex)];
    const std::string& file = _stringCache[std::size_t(fileIndex)];
    // Only single images use the list by string index below, since a frame name alone does not
    // tell which sheet it belongs to.
    if (!sheet.empty() || file.empty()) return spriteFrameFor(sheet, file);
    const auto at = std::size_t(fileIndex);
    if (at < _framesByFile.size() && _framesByFile[at]) return _framesByFile[at];
    // Held by _imageFrames, which lives as long as this reader.
    tessera::SpriteFrame* frame = spriteFrameFor(sheet, file);
    if (frame) {
        // Grown to the size of the string cache at once; `at` was a valid index there, so it is
        // valid in this list too.
        if (_framesByFile.size() <= at) _framesByFile.resize(_stringCache.size());
        _framesByFile[at] = frame;
    }
    return frame;
}

// Reads one keyframe whose value layout depends on the property type. It returns an object even
// when the data ended halfway, so the caller tests _failed before storing it.
CCBKeyframe* CCBReader::readKeyframe(int type) {
    CCBKeyframe* keyframe = CCBKeyframe::create();
    keyframe->setTime(readFloat());
    const int easingType = readInt(false);
    float easingOpt = 0;
    // The extra number is in the data only for the easing types in this range. Reading it for
    // another type, or leaving it out for one of these, would shift everything that follows.
    if (easingType >= CCBKeyframe::kCubicIn && easingType <= CCBKeyframe::kElasticInOut) easingOpt = readFloat();
    keyframe->setEasingType(easingType);
    keyframe->setEasingOpt(easingOpt);
    tessera::Object* value = nullptr;
    switch (type) {
        case kPropTypeCheck: value = CCBValue::create(readBool()); break;
        case kPropTypeByte: value = CCBValue::create(readByte()); break;
        case kPropTypeColor3: {
            // The three declarators are evaluated from left to right, so the bytes are taken in
            // the order red, green, blue.
            const unsigned char r = readByte(), g = readByte(), b = readByte();
            value = Color3BWapper::create(tessera::Color3B(r, g, b));
            break;
        }
        case kPropTypeDegrees: value = CCBValue::create(readFloat()); break;
        case kPropTypeScaleLock:
        case kPropTypePosition:
        case kPropTypeFloatXY: {
            // Read in two statements and not inside the call below, because C++ leaves the order
            // in which arguments are evaluated open and x and y could change places.
            const float x = readFloat();
            const float y = readFloat();
            value = tessera::Array::createWithObjects(CCBValue::create(x), CCBValue::create(y), nullptr);
            break;
        }
        case kPropTypeSpriteFrame: value = readSpriteFrame(); break;
        // No value is read for another type, and the keyframe then holds null.
        default: break;
    }
    keyframe->setValue(value);
    return keyframe;
}

// Reads the callback channel of a sequence; the value of each keyframe is a pair of strings, the
// callback name and the target type. The result is true even after a failure, so the caller relies
// on _failed. With a null sequence the data is still consumed, which keeps the position right.
bool CCBReader::readCallbackKeyframesForSeq(CCBSequence* sequence) {
    const int count = readCount();
    if (count == 0 || _failed) return true;
    CCBSequenceProperty* channel = CCBSequenceProperty::create();
    for (int i = 0; i < count; ++i) {
        const float time = readFloat();
        const std::string& name = readCachedString();
        const int targetType = readInt(false);
        if (_failed) return true;
        CCBKeyframe* keyframe = CCBKeyframe::create();
        keyframe->setTime(time);
        keyframe->setValue(tessera::Array::createWithObjects(tessera::String::create(name),
                                                             tessera::String::createWithFormat("%d", targetType), nullptr));
        // The "type:name" text, such as "1:onHit", has the same form as the keys of the manager's
        // setCallFunc(), so a script can learn from this list which callbacks to supply.
        if (_jsControlled)
            _animationManager->getKeyframeCallbacks()->addObject(
                tessera::String::createWithFormat("%d:%s", targetType, name.c_str()));
        channel->getKeyframes()->addObject(keyframe);
    }
    // Attached only after the loop, so a channel cut short by a failure does not reach the
    // sequence.
    if (sequence) sequence->setCallbackChannel(channel);
    return true;
}

// Works like the callback channel, with four strings per keyframe: file, pitch, pan and gain. The
// numbers are stored as text with six decimals, so 1.5 becomes "1.500000".
bool CCBReader::readSoundKeyframesForSeq(CCBSequence* sequence) {
    const int count = readCount();
    if (count == 0 || _failed) return true;
    CCBSequenceProperty* channel = CCBSequenceProperty::create();
    for (int i = 0; i < count; ++i) {
        const float time = readFloat();
        const std::string& file = readCachedString();
        const float pitch = readFloat();
        const float pan = readFloat();
        const float gain = readFloat();
        if (_failed) return true;
        CCBKeyframe* keyframe = CCBKeyframe::create();
        keyframe->setTime(time);
        keyframe->setValue(tessera::Array::createWithObjects(
            tessera::String::create(file), tessera::String::createWithFormat("%f", double(pitch)),
            tessera::String::createWithFormat("%f", double(pan)), tessera::String::createWithFormat("%f", double(gain)),
            nullptr));
        channel->getKeyframes()->addObject(keyframe);
    }
    if (sequence) sequence->setSoundChannel(channel);
    return true;
}

// --- document structure --------------------------------------------------------------------------

bool CCBReader::readHeader() {
    // Missing or empty data and a wrong marker return false without setting _failed or a reason,
    // while data of one to three bytes counts as damaged and goes through fail().
    if (!_bytes || _size == 0) return false;
    if (_size < 4) {
        fail("CCBReader: the document ends early or is damaged at byte 0");
        return false;
    }
    if (std::memcmp(_bytes, "ibcc", 4) != 0) return false;
    _currentByte = 4;
    const int version = readInt(false);
    if (_failed) return false;
    if (version != kVersion) {
        tessera::log("WARNING! Incompatible ccbi file version (file: %d reader: %d)", version, kVersion);
        return false;
    }
    // Must be known before the first node record, because records of script-controlled documents
    // carry an additional controller name.
    _jsControlled = readBool();
    _animationManager->setJSControlled(_jsControlled);
    return !_failed;
}

// Fills the table that the later parts index into. readNodeGraph() keeps references to its strings
// while it reads children, so the table must not grow once the node records have begun.
bool CCBReader::readStringCache() {
    const int count = readCount();
    // No reservation from the count: the strings are stored as they are read.
    for (int i = 0; i < count && !_failed; ++i) {
        std::string text = readUTF8();
        if (!_failed) _stringCache.push_back(std::move(text));
    }
    return !_failed;
}

bool CCBReader::readSequences() {
    tessera::Array* sequences = _animationManager->getSequences();
    const int count = readCount();
    for (int i = 0; i < count && !_failed; ++i) {
        CCBSequence* sequence = CCBSequence::create();
        sequence->setDuration(readFloat());
        sequence->setName(readCachedString());
        sequence->setSequenceId(readInt(false));
        // Signed, unlike the sequence id above, so that a negative number can be stored.
        sequence->setChainedSequenceId(readInt(true));
        readCallbackKeyframesForSeq(sequence);
        readSoundKeyframesForSeq(sequence);
        if (!_failed) sequences->addObject(sequence);
    }
    // Signed because -1 is the value for which readNodeGraphFromData() starts no sequence.
    const int autoPlay = readInt(true);
    _animationManager->setAutoPlaySequenceId(autoPlay);
    return !_failed;
}

// Clears the user object of the node and of everything below it. It has to run before the managers
// are set as user objects in readNodeGraphFromData(), or it would remove them again.
void CCBReader::cleanUpNodeGraph(tessera::Node* node) {
    node->setUserObject(nullptr);
    tessera::Array* children = node->getChildren();
    if (!children) return;
    for (unsigned int i = 0; i < children->count(); ++i)
        cleanUpNodeGraph(static_cast<tessera::Node*>(children->getObjectAtIndex(i)));
}

// Asks the library once per class name and remembers the loader under the index of the name. A
// null answer is not remembered and is asked for again. The index must already be valid, as
// nothing here checks it.
NodeLoader* CCBReader::loaderFor(std::size_t classIndex) {
    if (!_nodeLoaderLibrary) return nullptr;
    if (_loadersByName.size() < _stringCache.size()) _loadersByName.resize(_stringCache.size());
    tessera::Retained<NodeLoader>& known = _loadersByName[classIndex];
    if (!known) known = _nodeLoaderLibrary->getNodeLoader(_stringCache[classIndex].c_str());
    return known;
}

// Remembers per dynamic class which of the two casts succeed, so the casts run once per class and
// not once per node. The types are compared by address; if one class had two type_info objects,
// the only cost would be a second entry.
unsigned char CCBReader::kindsOf(tessera::Node* node) {
    // A document has a handful of node classes: a short list searched in order beats a hash.
    const std::type_info* type = &typeid(*node);
    for (const auto& [known, kinds] : _kindsByType)
        if (known == type) return kinds;
    const auto kinds = static_cast<unsigned char>((dynamic_cast<CCBFile*>(node) ? kKindCCBFile : 0) |
                                                  (dynamic_cast<NodeLoaderListener*>(node) ? kKindListener : 0));
    _kindsByType.emplace_back(type, kinds);
    return kinds;
}

// Reads one record and, by recursion, its children. The order is class, controller name if
// script-controlled, outlet, animated properties, plain properties, children. Null means that the
// whole read has failed, and each level passes that on.
tessera::Node* CCBReader::readNodeGraph(tessera::Node* parent, int level) {
    if (level > kMaxNodeNesting) {
        fail("CCBReader: node records nest deeper than " + std::to_string(kMaxNodeNesting));
        return nullptr;
    }
    // A reader made from this one takes its starting level from here, so the value has to be
    // current before the loader runs.
    _nesting = level;
    const int classIndex = readCachedStringIndex();
    const std::string& className = classIndex < 0 ? kNoString : _stringCache[std::size_t(classIndex)];
    // Both refer into the string cache, as the class name does.
    const std::string& controllerName = _jsControlled ? readCachedString() : kNoString;
    const int assignmentType = readInt(false);
    const std::string& outletName = assignmentType != kTargetTypeNone ? readCachedString() : kNoString;
    // Up to here classIndex can be -1; this test is what allows the conversion to size_t below.
    if (_failed) return nullptr;

    NodeLoader* loader = loaderFor(std::size_t(classIndex));
    if (!loader) {
        // The record cannot be skipped: the format has no lengths.
        fail("no corresponding node loader for " + className);
        return nullptr;
    }
    tessera::Node* node = loader->loadNode(parent, this);
    if (!node) {
        fail("CCBReader: no node could be made for " + className);
        return nullptr;
    }
    tessera::Retained<tessera::Node> keepNode(node);
    // The first node read becomes the root; deeper levels find it already set. This happens before
    // the properties and outlets are handled, since an outlet can have the root as its target.
    if (!_animationManager->getRootNode()) _animationManager->setRootNode(node);
    if (_jsControlled && node == _animationManager->getRootNode())
        _animationManager->setDocumentControllerName(controllerName);

    // Animated properties: sequence id -> (property name -> keyframes).
    tessera::Dictionary* sequences = nullptr;
    // Holds the names animated on this one node, in whichever sequence. The set is a member and
    // stays filled while the loader parses the node's properties, so it has to be emptied between
    // nodes.
    if (!_animatedProps.empty()) _animatedProps.clear();
    const int sequenceCount = readCount();
    if (sequenceCount > 0 && !_failed) sequences = tessera::Dictionary::create();
    for (int i = 0; i < sequenceCount && !_failed; ++i) {
        const int sequenceId = readInt(false);
        tessera::Dictionary* properties = tessera::Dictionary::create();
        const int propertyCount = readCount();
        for (int j = 0; j < propertyCount && !_failed; ++j) {
            CCBSequenceProperty* property = CCBSequenceProperty::create();
            property->setName(readCachedString());
            property->setType(readInt(false));
            _animatedProps.insert(property->getName());
            const int keyframeCount = readCount();
            for (int k = 0; k < keyframeCount && !_failed; ++k) {
                CCBKeyframe* keyframe = readKeyframe(property->getType());
                // The keyframe, the property and the sequence are each stored only if no failure
                // has occurred, so nothing half read gets into the tables.
                if (!_failed) property->getKeyframes()->addObject(keyframe);
            }
            if (!_failed) properties->setObject(property, property->getName());
        }
        if (!_failed) sequences->setObject(properties, intptr_t(sequenceId));
    }
    if (_failed) return nullptr;
    if (sequenceCount > 0) _animationManager->addNode(node, sequences);

    loader->parseProperties(node, parent, this);
    if (_failed) return nullptr;

    bool replacedCCBFile = false;
    const unsigned char kinds = kindsOf(node);
    // A placeholder to which no document was given stays in the tree as an ordinary node.
    if (auto* ccbFile = (kinds & kKindCCBFile) ? dynamic_cast<CCBFile*>(node) : nullptr;
        ccbFile && ccbFile->getCCBFileNode()) {
        tessera::Node* embedded = ccbFile->getCCBFileNode();
        // Moves the hold to the embedded root, because clearing the placeholder's own reference
        // further down could otherwise free it.
        keepNode = embedded;
        // The containing document describes the placement on the placeholder, so it is carried
        // over to the node that remains. Visibility is not carried over: the embedded root is
        // always shown.
        embedded->setPosition(ccbFile->getPosition());
        embedded->setRotation(ccbFile->getRotation());
        embedded->setScaleX(ccbFile->getScaleX());
        embedded->setScaleY(ccbFile->getScaleY());
        embedded->setTag(ccbFile->getTag());
        embedded->setVisible(true);
        // The timelines of the containing document were registered for the placeholder by
        // addNode() above and have to follow to the node that takes its place.
        _animationManager->moveAnimationsFromNode(ccbFile, embedded);
        // A document whose root is an embedded one: the placeholder is dropped, so the embedded
        // root takes its place as the root the timelines run on.
        if (_animationManager->getRootNode() == ccbFile) _animationManager->setRootNode(embedded);
        ccbFile->setCCBFileNode(nullptr);
        // From here on the record's outlet and children belong to the embedded root.
        node = embedded;
        replacedCCBFile = true;
    }

    // Script-controlled documents only collect names and nodes for the script to connect later;
    // other documents assign the outlet at once.
    if (assignmentType != kTargetTypeNone) {
        if (_jsControlled) {
            if (assignmentType == kTargetTypeDocumentRoot) {
                _animationManager->addDocumentOutletName(outletName);
                _animationManager->addDocumentOutletNode(node);
            } else {
                _ownerOutletNames.push_back(outletName);
                _ownerOutletNodes->addObject(node);
            }
        } else {
            // The root is asked from the manager after the replacement above, so an outlet on a
            // root record that was a placeholder reaches the embedded root. A type other than root
            // or owner has no target and is ignored.
            tessera::Object* target = assignmentType == kTargetTypeDocumentRoot ? _animationManager->getRootNode()
                                      : assignmentType == kTargetTypeOwner      ? _owner.get()
                                                                                : nullptr;
            if (target) {
                bool assigned = false;
                if (auto* assigner = dynamic_cast<CCBMemberVariableAssigner*>(target))
                    assigned = assigner->onAssignCCBMemberVariable(target, outletName.c_str(), node);
                // The reader's own assigner is the second choice, asked only when the target takes
                // no outlets or declined this one.
                if (!assigned && _memberVariableAssigner)
                    _memberVariableAssigner->onAssignCCBMemberVariable(target, outletName.c_str(), node);
            }
        }
    }

    tessera::Dictionary* custom = loader->getCustomProperties();
    // Custom properties are offered only if the node itself can take them; the reader's assigner
    // then gets those the node declined. For other nodes they are dropped without a message.
    if (!_jsControlled && custom->count() > 0) {
        if (auto* assigner = dynamic_cast<CCBMemberVariableAssigner*>(node)) {
            for (auto* e = custom->firstElement(); e; e = e->getNext()) {
                auto* value = dynamic_cast<CCBValue*>(e->getObject());
                const bool taken = assigner->onAssignCCBCustomProperty(node, e->getStrKey(), value);
                if (!taken && _memberVariableAssigner)
                    _memberVariableAssigner->onAssignCCBCustomProperty(node, e->getStrKey(), value);
            }
        }
    }
    if (!_animatedProps.empty()) _animatedProps.clear();

    const int childCount = readCount();
    for (int i = 0; i < childCount && !_failed; ++i) {
        tessera::Node* child = readNodeGraph(node, level + 1);
        // The child has set _nesting to its own level or a deeper one, so it is put back before
        // the next step.
        _nesting = level;
        if (child) node->addChild(child);
    }
    if (_failed) return nullptr;

    // For a replaced placeholder `loader` is the one that made the placeholder, not the embedded
    // root, so no notice is given with it here. For other nodes the notice comes after the
    // children are added, so children are announced before their parent, and a node that listens
    // itself is told instead of the reader's listener.
    if (!replacedCCBFile) {
        if (auto* listener = (kinds & kKindListener) ? dynamic_cast<NodeLoaderListener*>(node) : nullptr)
            listener->onNodeLoaded(node, loader);
        else if (_nodeLoaderListener)
            _nodeLoaderListener->onNodeLoaded(node, loader);
    }
    return node;
}

tessera::Node* CCBReader::readFileWithCleanUp(bool cleanUp, tessera::Dictionary* animationManagers) {
    if (!readHeader()) return nullptr;
    if (!readStringCache() || !readSequences()) return nullptr;
    // Set before the node records are read, so the dictionary is in place when a record leads to
    // an embedded document.
    setAnimationManagers(animationManagers);
    tessera::Node* root = readNodeGraph(nullptr, _nestingBase);
    if (!root || _failed) return nullptr;
    // The key is the root's address as a number and does not keep the node alive.
    if (animationManagers) animationManagers->setObject(_animationManager, reinterpret_cast<intptr_t>(root));
    if (cleanUp) cleanUpNodeGraph(root);
    return root;
}

// Points the reader at new data without reading it. Unlike readNodeGraphFromData() it leaves the
// failure state, the owner lists and the root container size as they are.
void CCBReader::setEmbeddedData(tessera::Data* data, tessera::Object* owner) {
    _data = data;
    _bytes = data ? data->getBytes() : nullptr;
    _size = data ? data->getSize() : 0;
    _currentByte = 0;
    _currentBit = 0;
    updateReadLimits();
    _owner = owner;
    _animationManager->setOwner(owner);
}

// The entry point for a whole document: it resets position and failure, reads the tree, starts the
// first timeline and then attaches the managers to the root nodes they belong to.
tessera::Node* CCBReader::readNodeGraphFromData(tessera::Data* data, tessera::Object* owner,
                                                const tessera::Size& parentSize) {
    _data = data;
    _bytes = data ? data->getBytes() : nullptr;
    _size = data ? data->getSize() : 0;
    _currentByte = 0;
    _currentBit = 0;
    _failed = false;
    updateReadLimits();
    _failure.clear();
    _owner = owner;
    _animationManager->setRootContainerSize(parentSize);
    _animationManager->setOwner(owner);
    // Made before the read because readNodeGraph() adds owner outlets without testing for null,
    // and because readers made from this one take over the same array objects.
    _ownerOutletNodes = tessera::adoptRetained(new tessera::Array());
    _ownerCallbackNodes = tessera::adoptRetained(new tessera::Array());

    tessera::Dictionary* managers = tessera::Dictionary::create();
    tessera::Node* root = readFileWithCleanUp(true, managers);
    if (!root) {
        // Embedded documents read before the failure may have started their timelines.
        for (auto* e = managers->firstElement(); e; e = e->getNext())
            static_cast<CCBAnimationManager*>(e->getObject())->stopAllAnimations();
        return nullptr;
    }
    // -1 means that no sequence starts by itself. Script-controlled documents are not started here
    // either.
    if (_animationManager->getAutoPlaySequenceId() != -1 && !_jsControlled)
        _animationManager->runAnimationsForSequenceIdTweenDuration(_animationManager->getAutoPlaySequenceId(), 0);
    if (_jsControlled) {
        _nodesWithAnimationManagers = tessera::adoptRetained(new tessera::Array());
        _animationManagersForNodes = tessera::adoptRetained(new tessera::Array());
    }
    // Turns each key back into the root node it was made from. In script-controlled documents the
    // node and its manager are added side by side, so entry i of one list belongs to entry i of
    // the other.
    for (auto* e = managers->firstElement(); e; e = e->getNext()) {
        auto* node = reinterpret_cast<tessera::Node*>(e->getIntKey());
        auto* manager = static_cast<CCBAnimationManager*>(e->getObject());
        node->setUserObject(manager);
        if (_jsControlled) {
            _nodesWithAnimationManagers->addObject(node);
            _animationManagersForNodes->addObject(manager);
        }
    }
    return root;
}

tessera::Node* CCBReader::readNodeGraphFromFile(const char* fileName) {
    return readNodeGraphFromFile(fileName, nullptr);
}

tessera::Node* CCBReader::readNodeGraphFromFile(const char* fileName, tessera::Object* owner) {
    return readNodeGraphFromFile(fileName, owner, tessera::Director::getInstance()->getWinSize());
}

// Adds the extension only when it is not there, so "menu" and "menu.ccbi" open the same file. A
// null or empty name gives null.
tessera::Node* CCBReader::readNodeGraphFromFile(const char* fileName, tessera::Object* owner,
                                                const tessera::Size& parentSize) {
    if (!fileName || !*fileName) return nullptr;
    std::string name = fileName;
    if (!endsWith(name.c_str(), ".ccbi")) name += ".ccbi";
    tessera::FileUtils* files = tessera::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(name.c_str());
    unsigned long size = 0;
    unsigned char* bytes = files->getFileData(path.c_str(), "rb", &size);
    // Data takes its size as an int, so a larger file would wrap in the conversion below. The
    // buffer has to be freed here because this path returns early.
    if (size > static_cast<unsigned long>(INT_MAX)) {
        delete[] bytes;
        tessera::log("CCBReader: %s is too large", path.c_str());
        return nullptr;
    }
    tessera::Retained<tessera::Data> data;
    // If no bytes came back, `data` stays null and readHeader() ends the read, so the result is
    // null as for other unreadable documents.
    if (bytes) data = tessera::adoptRetained(new tessera::Data(bytes, static_cast<int>(size)));
    delete[] bytes;
    return readNodeGraphFromData(data, owner, parentSize);
}

tessera::Scene* CCBReader::createSceneWithNodeGraphFromFile(const char* fileName) {
    return createSceneWithNodeGraphFromFile(fileName, nullptr);
}

tessera::Scene* CCBReader::createSceneWithNodeGraphFromFile(const char* fileName, tessera::Object* owner) {
    return createSceneWithNodeGraphFromFile(fileName, owner, tessera::Director::getInstance()->getWinSize());
}

// A document that cannot be read gives null and not an empty scene.
tessera::Scene* CCBReader::createSceneWithNodeGraphFromFile(const char* fileName, tessera::Object* owner,
                                                           const tessera::Size& parentSize) {
    tessera::Node* root = readNodeGraphFromFile(fileName, owner, parentSize);
    if (!root) return nullptr;
    tessera::Scene* scene = tessera::Scene::create();
    if (scene) scene->addChild(root);
    return scene;
}

// --- owner lists -------------------------------------------------------------------------------

void CCBReader::addOwnerCallbackName(const std::string& name) { _ownerCallbackNames.push_back(name); }
// The array is made on first use, so nodes can be added when no read has prepared it. A read
// started with readNodeGraphFromData() replaces it, and what was added before is then no longer in
// the list.
void CCBReader::addOwnerCallbackNode(tessera::Node* node) {
    if (!node) return;
    if (!_ownerCallbackNodes) _ownerCallbackNodes = tessera::adoptRetained(new tessera::Array());
    _ownerCallbackNodes->addObject(node);
}
void CCBReader::addOwnerOutletName(const std::string& name) { _ownerOutletNames.push_back(name); }
void CCBReader::addOwnerOutletNode(tessera::Node* node) {
    if (!node) return;
    if (!_ownerOutletNodes) _ownerOutletNodes = tessera::adoptRetained(new tessera::Array());
    _ownerOutletNodes->addObject(node);
}
// Document callbacks are kept by the manager, unlike the owner callbacks, which this reader stores
// itself.
void CCBReader::addDocumentCallbackName(const std::string& name) { _animationManager->addDocumentCallbackName(name); }
void CCBReader::addDocumentCallbackNode(tessera::Node* node) { _animationManager->addDocumentCallbackNode(node); }

namespace {
tessera::Array* stringArray(const std::vector<std::string>& names) {
    tessera::Array* array = tessera::Array::createWithCapacity(static_cast<unsigned int>(names.size()));
    for (const std::string& name : names) array->addObject(tessera::String::create(name));
    return array;
}
}  // namespace

// A new array is built for each call, so changing the result does not change the reader's list,
// and names added later do not appear in it.
tessera::Array* CCBReader::getOwnerCallbackNames() const { return stringArray(_ownerCallbackNames); }
tessera::Array* CCBReader::getOwnerOutletNames() const { return stringArray(_ownerOutletNames); }

}  // namespace tessera::extension
