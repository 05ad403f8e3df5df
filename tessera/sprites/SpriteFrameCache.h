#pragma once
// The process-wide store of sprite frames by name. Loads sprite sheets: a texture and a property
// list describing its frames in one of the formats 0 to 3, with alias names in format 3. The first
// frame loaded under a name stays. Main thread only.
#include <string>
#include <unordered_set>

#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"

namespace tessera {

class Dictionary;
class SpriteFrame;
class Texture2D;

class SpriteFrameCache : public Object {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    ~SpriteFrameCache() override;
    bool init();

    // Loads a sheet once: the texture is the metadata's file name (relative to the list) or the
    // list's name with ".png" in place of its extension. Nothing when it cannot be loaded.
    void addSpriteFramesWithFile(const char* plist);
    void addSpriteFramesWithFile(const char* plist, Texture2D* texture);
    void addSpriteFramesWithFile(const char* plist, const char* textureFileName);
    void addSpriteFramesWithDictionary(Dictionary* dictionary, Texture2D* texture);
    // Replaces any frame of that name.
    void addSpriteFrame(SpriteFrame* frame, const char* name);

    // By name or alias; null when unknown.
    SpriteFrame* getSpriteFrameByName(const char* name);

    void removeSpriteFrames();
    // Frames only the cache holds; when any went, every sheet may be loaded again.
    void removeUnusedSpriteFrames();
    void removeSpriteFrameByName(const char* name);
    void removeSpriteFramesFromFile(const char* plist);
    void removeSpriteFramesFromTexture(Texture2D* texture);
    void removeSpriteFramesFromDictionary(Dictionary* dictionary);

private:
    SpriteFrameCache() = default;

    Retained<Dictionary> _spriteFrames;         // name -> SpriteFrame
    Retained<Dictionary> _spriteFramesAliases;  // alias -> String (a frame name)
    std::unordered_set<std::string> _loadedFileNames;
};

}  // namespace tessera
