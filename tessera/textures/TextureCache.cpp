/*
 * Finds textures by key in one dictionary and makes the missing ones, either at once or through a
 * worker thread. An asynchronous request crosses two queues, each behind its own mutex: the main
 * thread appends a request and signals the worker, the worker decodes and appends a result, and a
 * scheduled callback takes one result per call, makes the texture, stores it and calls the target.
 * _asyncRefCount spans that whole trip and decides when the callback is on the scheduler. Shutdown
 * must set the quit flag and join the worker before it empties the result queue.
 */
#include "tessera/textures/TextureCache.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "tessera/base/Create.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/PlatformAutoreleaseScope.h"
#include "tessera/director/Director.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/scheduler/Scheduler.h"
#include "tessera/textures/Texture2D.h"

namespace tessera {

namespace {

TextureCache* s_sharedTextureCache = nullptr;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 would give where char is signed.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The worker's choice of format: case-sensitive tests on the full path, as the loader always did.
bool asyncFormatFor(const std::string& path, Image::Format& format) {
    // The first match wins, and format is written only on a match, so after false the caller still
    // has the value it set.
    if (contains(path, ".jpg") || contains(path, ".jpeg"))
        format = Image::Format::JPG;
    else if (contains(path, ".png") || contains(path, ".PNG"))
        format = Image::Format::PNG;
    else if (contains(path, ".tiff") || contains(path, ".TIFF"))
        format = Image::Format::TIFF;
    else if (contains(path, ".webp") || contains(path, ".WEBP"))
        format = Image::Format::WEBP;
    else
        return false;
    return true;
}

}  // namespace

// Call on the main thread only: the null test and the creation are not under a lock.
TextureCache* TextureCache::getInstance() {
    if (!s_sharedTextureCache) s_sharedTextureCache = new TextureCache();
    return s_sharedTextureCache;
}

void TextureCache::destroyInstance() {
    TextureCache* cache = s_sharedTextureCache;
    if (!cache) return;
    {
        // Set under the worker's sleep lock, so the flag cannot change between the worker's test
        // of it and its wait, where the notification would be lost.
        std::lock_guard<std::mutex> lock(cache->_asyncStructQueueMutex);
        cache->_needQuit = true;
    }
    cache->_sleepCondition.notify_one();
    // Not joinable when no asynchronous load ever started the worker. Otherwise this blocks until
    // the requests still queued have been decoded.
    if (cache->_loadingThread.joinable()) cache->_loadingThread.join();

    // The worker has finished its queue: what it handed back is released here, without calls.
    std::deque<std::unique_ptr<_ImageInfo>> pending;
    {
        std::lock_guard<std::mutex> lock(cache->_imageInfoMutex);
        pending.swap(cache->_imageInfoQueue);
    }
    for (auto& info : pending) cache->finishRequest(*info);
    // Must come before the release below, or the scheduler could call into a destroyed cache on a
    // later frame.
    cache->unscheduleAsyncCallBack();
    cache->_asyncRefCount = 0;

    s_sharedTextureCache = nullptr;
    cache->release();
}

TextureCache::TextureCache() : _textures(Dictionary::create()) {}

// Covers a cache that did not go through destroyInstance: destroying a std::thread that is still
// joinable ends the program. After destroyInstance the thread is already joined and the result
// queue is empty.
TextureCache::~TextureCache() {
    if (_loadingThread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(_asyncStructQueueMutex);
            _needQuit = true;
        }
        _sleepCondition.notify_one();
        _loadingThread.join();
    }
    for (auto& info : _imageInfoQueue) finishRequest(*info);
    // The constructor is public, so a cache other than the shared one must leave the shared
    // pointer alone.
    if (s_sharedTextureCache == this) s_sharedTextureCache = nullptr;
}

// ---- synchronous loads ----

Texture2D* TextureCache::addImage(const char* path) {
    if (!path) return nullptr;
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) return nullptr;
    if (auto* texture = static_cast<Texture2D*>(_textures->objectForKey(full))) return texture;

    // Only the extension tests use the lower-case copy. Reading and caching keep the path's own
    // case, since file names may differ by case alone.
    const std::string lower = lowerCase(full);
    if (contains(lower, ".pvr")) return addPVRImage(full.c_str());
    if (contains(lower, ".pkm")) return addETCImage(full.c_str());

    Image::Format format = Image::Format::OTHER;
    if (contains(lower, ".png"))
        format = Image::Format::PNG;
    else if (contains(lower, ".jpg") || contains(lower, ".jpeg"))
        format = Image::Format::JPG;
    else if (contains(lower, ".tif") || contains(lower, ".tiff"))
        format = Image::Format::TIFF;
    else if (contains(lower, ".webp"))
        format = Image::Format::WEBP;

    Image image;  // decoded here, copied into the texture
    // A failure is not remembered: the next call for the same path tries the file again.
    if (!image.initWithImageFile(full.c_str(), format)) return nullptr;
    auto texture = adoptRetained(makeOwned<Texture2D>(&Texture2D::initWithImage, &image));
    if (!texture) return nullptr;
    storeTexture(texture, full);  // the dictionary holds the only reference once this goes
    return texture;
}

// PVR and ETC textures are cached under the path as given and only resolved for reading.
Texture2D* TextureCache::addFileTexture(const char* path, bool (Texture2D::*init)(const char*)) {
    if (!path) return nullptr;
    // Looked up before the path is resolved, so a hit costs no file search. When addImage calls
    // with a full path, the entry lands under the same key that addImage looks up.
    if (auto* texture = static_cast<Texture2D*>(_textures->objectForKey(std::string(path)))) return texture;
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    Texture2D* texture = makeAutoreleased<Texture2D>(init, full.c_str());
    if (texture) storeTexture(texture, path);
    return texture;
}

Texture2D* TextureCache::addPVRImage(const char* path) { return addFileTexture(path, &Texture2D::initWithPVRFile); }
Texture2D* TextureCache::addETCImage(const char* path) { return addFileTexture(path, &Texture2D::initWithETCFile); }

Texture2D* TextureCache::addUIImage(Image* image, const char* key) {
    std::string full;
    if (key) {
        full = FileUtils::getInstance()->fullPathForFilename(key);
        // On a hit the image argument is ignored, even if its pixels differ from those of the
        // cached texture.
        if (auto* texture = static_cast<Texture2D*>(_textures->objectForKey(full))) return texture;
    }
    // A texture that could not be made is never handed out or cached half-made.
    if (!key) return makeOwned<Texture2D>(&Texture2D::initWithImage, image);  // the caller's
    Texture2D* texture = makeAutoreleased<Texture2D>(&Texture2D::initWithImage, image);
    if (texture) storeTexture(texture, full);
    return texture;
}

// ---- asynchronous loads ----

void TextureCache::addImageAsync(const char* path, Object* target, SEL_CallFuncO selector) {
    if (!path) return;
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (auto* texture = static_cast<Texture2D*>(_textures->objectForKey(full))) {
        // Runs inside this call, so the caller must be ready for its selector before addImageAsync
        // returns.
        if (target && selector) (target->*selector)(texture);
        return;
    }
    // The worker starts with the first request that is not cached and then stays for later ones.
    // The quit flag needs no lock here because the thread does not exist yet.
    if (!_threadStarted) {
        _threadStarted = true;
        _needQuit = false;
        _loadingThread = std::thread([this] { loadImage(); });
    }
    // Scheduled only when the count leaves zero; addImageAsyncCallBack takes it off again when the
    // count returns there.
    if (_asyncRefCount == 0) scheduleAsyncCallBack();
    ++_asyncRefCount;

    auto request = std::make_unique<AsyncStruct>();
    request->filename = full;
    // Retained here on the main thread, so the target outlives the decoding even if its owner lets
    // it go.
    request->target = target;
    request->selector = selector;
    {
        std::lock_guard<std::mutex> lock(_asyncStructQueueMutex);
        _asyncStructQueue.push_back(std::move(request));
    }
    _sleepCondition.notify_one();
}

void TextureCache::loadImage() {
    for (;;) {
        [[maybe_unused]] PlatformAutoreleaseScope scope;
        std::unique_ptr<AsyncStruct> request;
        {
            // The empty test and the wait are made under the lock the producer holds while it
            // appends (and while the quit flag is set), so no wake-up is missed.
            std::unique_lock<std::mutex> lock(_asyncStructQueueMutex);
            // The queue is tested before the quit flag, so requests made before shutdown are still
            // decoded and handed back.
            if (_asyncStructQueue.empty()) {
                if (_needQuit) break;
                _sleepCondition.wait(lock);
                // Goes round to test the queue again, because a condition variable may wake
                // without a notification.
                continue;
            }
            request = std::move(_asyncStructQueue.front());
            _asyncStructQueue.pop_front();
        }
        // A result is made for failed requests too. The main thread counts one down per result, so
        // a dropped one would keep the callback scheduled for good.
        auto info = std::make_unique<_ImageInfo>();
        Image::Format format = Image::Format::OTHER;
        if (asyncFormatFor(request->filename, format)) {
            // Made here, released on the main thread whatever happens.
            info->image = adoptRetained(new Image());
            info->decoded = info->image->initWithFullPath(request->filename.c_str(), format);
        }
        info->imageType = format;
        // Moves the pointer to the request and not its contents, so the target's retain count is
        // not touched on this thread.
        info->asyncStruct = std::move(request);
        std::lock_guard<std::mutex> lock(_imageInfoMutex);
        _imageInfoQueue.push_back(std::move(info));
    }
}

void TextureCache::addImageAsyncCallBack(float) {
    std::unique_ptr<_ImageInfo> info;
    {
        std::lock_guard<std::mutex> lock(_imageInfoMutex);
        // Normal while the worker is still decoding: the callback simply tries again on its next
        // call.
        if (_imageInfoQueue.empty()) return;
        info = std::move(_imageInfoQueue.front());
        _imageInfoQueue.pop_front();
    }
    // Refers into info, so it must not be used after finishRequest, which destroys the request.
    AsyncStruct& request = *info->asyncStruct;
    if (info->decoded) {
        // An image the texture cannot take (larger than GL allows) fails like an undecodable one.
        if (Texture2D* texture = makeAutoreleased<Texture2D>(&Texture2D::initWithImage, info->image)) {
            storeTexture(texture, request.filename);
            if (request.target && request.selector) (request.target.get()->*request.selector)(texture);
        }
    }
    finishRequest(*info);
    // Counted down after the target's call. If the target asks for another file from there, the
    // count goes 1, 2, 1 and the callback stays scheduled.
    if (--_asyncRefCount <= 0) {
        _asyncRefCount = 0;
        unscheduleAsyncCallBack();
    }
}

std::size_t TextureCache::pendingResultCount() {
    std::lock_guard<std::mutex> lock(_imageInfoMutex);
    return _imageInfoQueue.size();
}

void TextureCache::finishRequest(_ImageInfo& info) {
    info.image = nullptr;
    info.asyncStruct.reset();  // lets the target go
}

void TextureCache::scheduleAsyncCallBack() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // Remembered so that the callback is later removed from this same scheduler, whichever one the
    // director returns by then.
    _asyncScheduler = scheduler;
    scheduler->scheduleCallbackForTarget(schedule_selector(TextureCache::addImageAsyncCallBack), this, 0, false);
}

void TextureCache::unscheduleAsyncCallBack() {
    if (!_asyncScheduler) return;
    // The local reference keeps the scheduler alive during the call while the member gives it up.
    Retained<Scheduler> scheduler = std::move(_asyncScheduler);
    scheduler->unscheduleCallbackForTarget(schedule_selector(TextureCache::addImageAsyncCallBack), this);
}

// ---- lookup and removal ----

Texture2D* TextureCache::textureForKey(const char* key) {
    if (!key) return nullptr;
    // A key the texture is cached under as it stands (a full path, or a UI image's key that names
    // no file) is found without searching the disk for it: the sprites made without a texture
    // ask for the white one by such a key.
    // Each of them asks again: the key found last is answered without hashing it.
    if (_lastFound && _lastFoundKey == key) return _lastFound;
    const std::string exact = key;
    if (auto* texture = static_cast<Texture2D*>(_textures->objectForKey(exact))) {
        // Only a hit under the key as given is remembered; one found through the resolved path
        // below is searched for again each time.
        _lastFoundKey = exact;
        _lastFound = texture;
        return texture;
    }
    return static_cast<Texture2D*>(_textures->objectForKey(FileUtils::getInstance()->fullPathForFilename(key)));
}

void TextureCache::storeTexture(Texture2D* texture, const std::string& key) {
    // _lastFound is not retained. It is forgotten before the dictionary changes, since replacing
    // an entry can free the texture it points to.
    _lastFound = nullptr;
    _textures->setObject(texture, key);
}

void TextureCache::removeKey(const std::string& key) {
    _lastFound = nullptr;
    _textures->removeObjectForKey(key);
}

void TextureCache::removeAllTextures() {
    _lastFound = nullptr;
    _textures->removeAllObjects();
}

// A count of 1 is the dictionary's own reference. A texture still waiting in an autorelease pool
// has a higher count and survives this pass. Keys are collected first because removing an entry
// during the walk would pull the element from under it.
void TextureCache::removeUnusedTextures() {
    if (_textures->count() == 0) return;
    std::vector<std::string> unused;
    for (DictElement* e = _textures->firstElement(); e; e = e->getNext())
        if (e->getObject()->retainCount() == 1) unused.emplace_back(e->getStrKey());
    for (const std::string& key : unused) removeKey(key);
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    // The keys are copies, and the texture is only compared by address, never read, so it may be
    // freed by the removals below.
    std::vector<std::string> keys;
    for (DictElement* e = _textures->firstElement(); e; e = e->getNext())
        if (e->getObject() == texture) keys.emplace_back(e->getStrKey());
    for (const std::string& key : keys) removeKey(key);
}

void TextureCache::removeTextureForKey(const char* textureKeyName) {
    if (!textureKeyName) return;
    removeKey(FileUtils::getInstance()->fullPathForFilename(textureKeyName));
}

// The snapshot holds references of its own: while it lives, removeUnusedTextures finds its
// textures in use and keeps them.
Dictionary* TextureCache::snapshotTextures() {
    Dictionary* snapshot = Dictionary::create();
    for (DictElement* e = _textures->firstElement(); e; e = e->getNext())
        snapshot->setObject(e->getObject(), std::string(e->getStrKey()));
    return snapshot;
}

}  // namespace tessera
