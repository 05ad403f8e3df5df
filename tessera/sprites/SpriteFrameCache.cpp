/*
 * Loads sprite sheets into a dictionary of frames by name and answers lookups from it. The file
 * loaders read a property list, settle on a texture and pass both to
 * addSpriteFramesWithDictionary, which has makeFrame turn each entry into a frame according to the
 * sheet's format. Aliases live in a second dictionary that maps to frame names, not to frames, and
 * are resolved at lookup. A set of list names stops the one-argument loader from reading a sheet
 * twice, so removals have to clear names there before that loader will bring frames back.
 */
#include "tessera/sprites/SpriteFrameCache.h"

#include <cstdlib>
#include <vector>

#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/String.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureCache.h"

namespace tessera {

namespace {

SpriteFrameCache* s_sharedSpriteFrameCache = nullptr;

// Null for a null dictionary, a missing key or a value of another type, so callers need a single
// check.
Dictionary* dictionaryAt(Dictionary* dictionary, const char* key) {
    return dictionary ? dynamic_cast<Dictionary*>(dictionary->objectForKey(key)) : nullptr;
}

// The property list at the full path of `plist`, autoreleased; null when it cannot be read.
Dictionary* readSheet(const char* plist) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return Dictionary::createWithContentsOfFile(full.c_str());
}

// The sheet's frame `name` in `format` (0 to 3), with the texture given.
SpriteFrame* makeFrame(Dictionary* entry, int format, Texture2D* texture) {
    auto text = [entry](const char* key) { return entry->valueForKey(key); };
    // The caller lets through only formats 0 to 3, so the default branch is format 3.
    switch (format) {
        case 0: {
            // Format 0 has one key for each number and no rotation.
            Rect rect(text("x")->floatValue(), text("y")->floatValue(), text("width")->floatValue(),
                      text("height")->floatValue());
            Point offset(text("offsetX")->floatValue(), text("offsetY")->floatValue());
            // Some writers store the untrimmed size negated.
            Size original(static_cast<float>(std::abs(text("originalWidth")->intValue())),
                          static_cast<float>(std::abs(text("originalHeight")->intValue())));
            return SpriteFrame::createWithTexture(texture, rect, false, offset, original);
        }
        case 1:
        case 2: {
            Rect rect = RectFromString(text("frame")->getCString());
            // Formats 1 and 2 share their keys, but a "rotated" entry counts only in format 2.
            bool rotated = format == 2 && text("rotated")->boolValue();
            Point offset = PointFromString(text("offset")->getCString());
            Size original = SizeFromString(text("sourceSize")->getCString());
            return SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
        }
        default: {
            Size spriteSize = SizeFromString(text("spriteSize")->getCString());
            Point offset = PointFromString(text("spriteOffset")->getCString());
            Size original = SizeFromString(text("spriteSourceSize")->getCString());
            Rect textureRect = RectFromString(text("textureRect")->getCString());
            bool rotated = text("textureRotated")->boolValue();
            // The position comes from textureRect and the size from spriteSize; the size inside
            // textureRect is not used.
            Rect rect(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height);
            return SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
        }
    }
}

// The keys of the entries of `dictionary` that `keep` selects.
template <typename Keep>
std::vector<std::string> keysWhere(Dictionary* dictionary, Keep keep) {
    // The keys are copied out so that callers can remove entries after the walk; removing during
    // it would pull away the element that getNext is called on.
    std::vector<std::string> keys;
    for (DictElement* e = dictionary->firstElement(); e; e = e->getNext()) {
        if (keep(e)) keys.emplace_back(e->getStrKey());
    }
    return keys;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!s_sharedSpriteFrameCache) {
        s_sharedSpriteFrameCache = new SpriteFrameCache();
        s_sharedSpriteFrameCache->init();
    }
    return s_sharedSpriteFrameCache;
}

void SpriteFrameCache::destroyInstance() {
    // The pointer is cleared before the release, so a getInstance call made while the old cache is
    // being destroyed does not return it.
    SpriteFrameCache* cache = s_sharedSpriteFrameCache;
    s_sharedSpriteFrameCache = nullptr;
    if (cache) cache->release();
}

SpriteFrameCache::~SpriteFrameCache() {
    // Covers a cache released by another path than destroyInstance. The comparison keeps a dying
    // cache from clearing the pointer to a newer one.
    if (s_sharedSpriteFrameCache == this) s_sharedSpriteFrameCache = nullptr;
}

bool SpriteFrameCache::init() {
    // The dictionaries are autoreleased; the Retained members keep them alive afterwards.
    _spriteFrames = newAutoreleased<Dictionary>();
    _spriteFramesAliases = newAutoreleased<Dictionary>();
    _loadedFileNames.clear();
    return true;
}

void SpriteFrameCache::addSpriteFramesWithDictionary(Dictionary* dictionary, Texture2D* texture) {
    Dictionary* metadata = dictionaryAt(dictionary, "metadata");
    Dictionary* frames = dictionaryAt(dictionary, "frames");
    if (!frames) return;
    // A sheet without metadata counts as format 0.
    int format = metadata ? metadata->valueForKey("format")->intValue() : 0;
    // Checked before anything is stored, so a sheet of an unknown format adds nothing.
    if (format < 0 || format > 3) return;

    for (DictElement* e = frames->firstElement(); e; e = e->getNext()) {
        auto* entry = dynamic_cast<Dictionary*>(e->getObject());
        const char* name = e->getStrKey();
        // Skips entries that are not dictionaries and names already present. The check stands
        // before the alias step, so a skipped entry adds no aliases either.
        if (!entry || _spriteFrames->objectForKey(name)) continue;
        if (format == 3) {
            if (auto* aliases = dynamic_cast<Array*>(entry->objectForKey("aliases"))) {
                for (unsigned int i = 0; i < aliases->count(); ++i) {
                    if (auto* alias = dynamic_cast<String*>(aliases->getObjectAtIndex(i))) {
                        // Stores the frame's name under the alias. If the frame is later replaced
                        // under its name, the alias leads to the new one.
                        _spriteFramesAliases->setObject(String::create(name), alias->getString());
                    }
                }
            }
        }
        _spriteFrames->setObject(makeFrame(entry, format, texture), name);
    }
}

void SpriteFrameCache::addSpriteFramesWithFile(const char* plist) {
    // The set holds the string as passed, not the full path, so the same sheet under another
    // spelling is read again; its names already present are still skipped.
    if (!plist || _loadedFileNames.count(plist)) return;
    Dictionary* dictionary = readSheet(plist);
    if (!dictionary) return;

    std::string texturePath;
    Dictionary* metadata = dictionaryAt(dictionary, "metadata");
    std::string textureFileName = metadata ? metadata->valueForKey("textureFileName")->getString() : "";
    if (!textureFileName.empty()) {
        texturePath = FileUtils::getInstance()->fullPathFromRelativeFile(textureFileName.c_str(), plist);
    } else {
        // The list's own name with ".png" for its extension; a dot in a folder name is no extension.
        texturePath = plist;
        size_t dot = texturePath.find_last_of('.');
        size_t slash = texturePath.find_last_of('/');
        // "ui/sheet.plist" becomes "ui/sheet.png". In "v1.2/sheet" the last dot comes before the
        // last slash, so nothing is cut and the result is "v1.2/sheet.png".
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) texturePath.erase(dot);
        texturePath += ".png";
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath.c_str());
    // Returns before the list is recorded as loaded, so a later call tries again.
    if (!texture) return;
    addSpriteFramesWithDictionary(dictionary, texture);
    _loadedFileNames.insert(plist);
}

// Neither checks nor records the list as loaded: each call reads it again and adds the names that
// are not yet present.
void SpriteFrameCache::addSpriteFramesWithFile(const char* plist, Texture2D* texture) {
    if (!plist) return;
    if (Dictionary* dictionary = readSheet(plist)) addSpriteFramesWithDictionary(dictionary, texture);
}

void SpriteFrameCache::addSpriteFramesWithFile(const char* plist, const char* textureFileName) {
    Texture2D* texture = textureFileName ? TextureCache::getInstance()->addImage(textureFileName) : nullptr;
    if (texture) addSpriteFramesWithFile(plist, texture);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const char* name) {
    if (!frame || !name) return;
    _spriteFrames->setObject(frame, name);
}

// Frame names come before aliases, so a frame hides an alias of the same name. An alias is
// followed one step only, and gives null when its frame has been removed.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const char* name) {
    if (!name) return nullptr;
    if (auto* frame = dynamic_cast<SpriteFrame*>(_spriteFrames->objectForKey(name))) return frame;
    auto* alias = dynamic_cast<String*>(_spriteFramesAliases->objectForKey(name));
    return alias ? dynamic_cast<SpriteFrame*>(_spriteFrames->objectForKey(alias->getString())) : nullptr;
}

void SpriteFrameCache::removeSpriteFrames() {
    _spriteFrames->removeAllObjects();
    _spriteFramesAliases->removeAllObjects();
    _loadedFileNames.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> unused =
        keysWhere(_spriteFrames, [](DictElement* e) { return e->getObject()->retainCount() == 1; });
    for (const std::string& name : unused) _spriteFrames->removeObjectForKey(name);
    if (!unused.empty()) _loadedFileNames.clear();
}

void SpriteFrameCache::removeSpriteFrameByName(const char* name) {
    if (!name) return;
    if (auto* alias = dynamic_cast<String*>(_spriteFramesAliases->objectForKey(name))) {
        // Copied, because the pointer from getString belongs to the alias object.
        std::string frameName = alias->getString();  // the alias entry may go below
        _spriteFrames->removeObjectForKey(frameName);
        _spriteFramesAliases->removeObjectForKey(frameName);
    } else {
        _spriteFrames->removeObjectForKey(name);
    }
    // Frames do not record their sheet, so all lists are forgotten. Loading one again adds only
    // the missing names, as those present are skipped.
    _loadedFileNames.clear();
}

// Reads the list again to learn its frame names. If that fails the frames stay, but the list may
// be loaded again. The string has to match the one used for loading to be found in the set.
void SpriteFrameCache::removeSpriteFramesFromFile(const char* plist) {
    if (!plist) return;
    if (Dictionary* dictionary = readSheet(plist)) removeSpriteFramesFromDictionary(dictionary);
    _loadedFileNames.erase(plist);
}

// Goes by name alone: a frame that came from elsewhere under a listed name is removed too.
void SpriteFrameCache::removeSpriteFramesFromDictionary(Dictionary* dictionary) {
    Dictionary* frames = dictionaryAt(dictionary, "frames");
    if (!frames) return;
    std::vector<std::string> names =
        keysWhere(frames, [this](DictElement* e) { return _spriteFrames->objectForKey(e->getStrKey()) != nullptr; });
    for (const std::string& name : names) _spriteFrames->removeObjectForKey(name);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    std::vector<std::string> names = keysWhere(_spriteFrames, [texture](DictElement* e) {
        auto* frame = dynamic_cast<SpriteFrame*>(e->getObject());
        // A frame with only a file name is compared by the texture the texture cache returns for
        // that file.
        return frame && frame->getTexture() == texture;
    });
    for (const std::string& name : names) _spriteFrames->removeObjectForKey(name);
}

}  // namespace tessera
