/*
 * Keeps animations in a dictionary keyed by name and fills it from property lists. A file path
 * leads to a parsed dictionary, whose sprite sheets go into SpriteFrameCache first; then the
 * reader for the stated format looks up sprite frames by name, wraps them in AnimationFrame
 * objects and stores the resulting Animation through addAnimation. Frames that cannot be found are
 * left out rather than failing the load. The shared cache is made on first use and lives until
 * destroyInstance or its last release.
 */
#include "tessera/sprites/AnimationCache.h"

#include <string>

#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/String.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/sprites/Animation.h"
#include "tessera/sprites/AnimationFrame.h"
#include "tessera/sprites/SpriteFrameCache.h"

namespace tessera {

namespace {

AnimationCache* s_sharedAnimationCache = nullptr;

template <typename T>
T* entryAt(Dictionary* dictionary, const char* key) {
    // Yields null for a missing dictionary, a missing key and a value of another type alike, so
    // callers need a single test.
    return dictionary ? dynamic_cast<T*>(dictionary->objectForKey(key)) : nullptr;
}

AnimationFrame* makeFrame(SpriteFrame* spriteFrame, float delayUnits, Dictionary* userInfo) {
    return makeAutoreleased<AnimationFrame>(&AnimationFrame::initWithSpriteFrame, spriteFrame, delayUnits, userInfo);
}

}  // namespace

AnimationCache* AnimationCache::getInstance() {
    if (!s_sharedAnimationCache) {
        // The reference from new belongs to s_sharedAnimationCache and is given up in
        // destroyInstance.
        s_sharedAnimationCache = new AnimationCache();
        s_sharedAnimationCache->init();
    }
    return s_sharedAnimationCache;
}

void AnimationCache::destroyInstance() {
    AnimationCache* cache = s_sharedAnimationCache;
    // Cleared before the release, so a getInstance call made during destruction does not get the
    // dying object.
    s_sharedAnimationCache = nullptr;
    if (cache) cache->release();
}

AnimationCache::~AnimationCache() {
    // A separate cache must leave the shared pointer alone when it dies; the shared one clears it
    // if released by another path than destroyInstance.
    if (s_sharedAnimationCache == this) s_sharedAnimationCache = nullptr;
}

bool AnimationCache::init() {
    _animations = newAutoreleased<Dictionary>();
    return true;
}

// A cache made by a script's `new` has no dictionary until `init`: lookups miss and the first
// addition makes it.
void AnimationCache::addAnimation(Animation* animation, const char* name) {
    if (!animation || !name) return;
    if (!_animations) _animations = newAutoreleased<Dictionary>();
    _animations->setObject(animation, name);
}

void AnimationCache::removeAnimationByName(const char* name) {
    if (!name || !_animations) return;
    _animations->removeObjectForKey(name);
}

Animation* AnimationCache::animationByName(const char* name) {
    return name && _animations ? dynamic_cast<Animation*>(_animations->objectForKey(name)) : nullptr;
}

void AnimationCache::addAnimationsWithFile(const char* plist) {
    if (!plist) return;
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    if (Dictionary* dictionary = Dictionary::createWithContentsOfFile(full.c_str())) {
        addAnimationsWithDictionary(dictionary);
    }
}

void AnimationCache::addAnimationsWithDictionary(Dictionary* dictionary) {
    auto* animations = entryAt<Dictionary>(dictionary, "animations");
    if (!animations) return;
    // A list without properties counts as format 1.
    int format = 1;
    if (auto* properties = entryAt<Dictionary>(dictionary, "properties")) {
        format = properties->valueForKey("format")->intValue();
        if (auto* sheets = entryAt<Array>(properties, "spritesheets")) {
            for (unsigned int i = 0; i < sheets->count(); ++i) {
                if (auto* sheet = dynamic_cast<String*>(sheets->getObjectAtIndex(i))) {
                    // Sheets have to be loaded before the readers run, since those find frames by
                    // name in SpriteFrameCache.
                    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet->getCString());
                }
            }
        }
    }
    // Other format numbers add no animations, although the sheets are loaded by then.
    if (format == 1) {
        readAnimationsFormat1(animations);
    } else if (format == 2) {
        readAnimationsFormat2(animations);
    }
}

void AnimationCache::readAnimationsFormat1(Dictionary* animations) {
    SpriteFrameCache* frameCache = SpriteFrameCache::getInstance();
    for (DictElement* e = animations->firstElement(); e; e = e->getNext()) {
        auto* description = dynamic_cast<Dictionary*>(e->getObject());
        auto* names = entryAt<Array>(description, "frames");
        if (!names) continue;
        // The delay is used as seconds per unit and frames weigh one unit each: four frames at
        // 0.25 last one second.
        float delay = description->valueForKey("delay")->floatValue();
        Array* frames = Array::createWithCapacity(names->count());
        for (unsigned int i = 0; i < names->count(); ++i) {
            auto* name = dynamic_cast<String*>(names->getObjectAtIndex(i));
            SpriteFrame* spriteFrame = name ? frameCache->getSpriteFrameByName(name->getCString()) : nullptr;
            if (spriteFrame) frames->addObject(makeFrame(spriteFrame, 1.0f, nullptr));
        }
        // With no frame resolved, nothing is stored, and an animation already held under this name
        // stays.
        if (frames->count() == 0) continue;
        addAnimation(Animation::create(frames, delay, 1), e->getStrKey());
    }
}

void AnimationCache::readAnimationsFormat2(Dictionary* animations) {
    SpriteFrameCache* frameCache = SpriteFrameCache::getInstance();
    for (DictElement* e = animations->firstElement(); e; e = e->getNext()) {
        auto* description = dynamic_cast<Dictionary*>(e->getObject());
        auto* entries = entryAt<Array>(description, "frames");
        if (!entries) continue;
        const std::string& loopsText = description->valueForKey("loops")->getString();
        // An empty text means one loop; otherwise atoi converts it, so "3" gives 3 and text
        // without a leading number gives 0.
        unsigned int loops = loopsText.empty() ? 1 : static_cast<unsigned int>(std::atoi(loopsText.c_str()));
        bool restoreOriginalFrame = description->valueForKey("restoreOriginalFrame")->boolValue();
        float delayPerUnit = description->valueForKey("delayPerUnit")->floatValue();
        Array* frames = Array::createWithCapacity(entries->count());
        for (unsigned int i = 0; i < entries->count(); ++i) {
            auto* entry = dynamic_cast<Dictionary*>(entries->getObjectAtIndex(i));
            if (!entry) continue;
            SpriteFrame* spriteFrame = frameCache->getSpriteFrameByName(entry->valueForKey("spriteframe")->getCString());
            if (!spriteFrame) continue;
            // Units stretch single frames: at 0.1 seconds per unit, frames of 1 and 3 units show
            // for 0.1 and 0.3 seconds. Without a notification dictionary the user info is null.
            frames->addObject(makeFrame(spriteFrame, entry->valueForKey("delayUnits")->floatValue(),
                                        entryAt<Dictionary>(entry, "notification")));
        }
        Animation* animation = Animation::create(frames, delayPerUnit, loops);
        animation->setRestoreOriginalFrame(restoreOriginalFrame);
        addAnimation(animation, e->getStrKey());
    }
}

}  // namespace tessera
