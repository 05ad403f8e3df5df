#pragma once
// The process-wide store of loaded textures, one Texture2D per image file, kept under the file's
// full path. Loads synchronously (addImage, by file extension: PVR, PKM/ETC or an image format of
// the decoder) or asynchronously: addImageAsync queues the decoding for a worker thread, and a
// per-frame callback on the director's scheduler makes one texture per frame from the decoded
// images and calls the requester back.
//
// Everything runs on the main thread except the worker, which only reads its request queue, the
// file system and the decoder, and writes its result queue. Textures, GL and the retain counts of
// engine objects are touched on the main thread only: a request that fails is handed back like a
// success and released there (its target is let go without a call).
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"
#include "tessera/platform/Image.h"

namespace tessera {

class Dictionary;
class Scheduler;
class Texture2D;

// A member function of a target taking one object (here: the loaded texture).
using SEL_CallFuncO = void (Object::*)(Object*);
#define callfuncO_selector(_SELECTOR) static_cast<tessera::SEL_CallFuncO>(&_SELECTOR)

class TextureCache : public Object {
public:
    // A pending asynchronous request.
    struct AsyncStruct {
        std::string filename;    // full path
        Retained<Object> target;  // may be null
        SEL_CallFuncO selector = nullptr;
    };

    // A decoded image on its way to the main thread; image is null when the request failed
    // (unknown format; an image that did not decode travels along so it is released on main).
    struct _ImageInfo {
        std::unique_ptr<AsyncStruct> asyncStruct;
        Retained<Image> image;
        Image::Format imageType = Image::Format::OTHER;
        bool decoded = false;
    };

    // Made on the first call.
    static TextureCache* getInstance();
    // Stops the worker after it has finished its queue, releases what is still pending (no
    // target is called) and destroys the cache.
    static void destroyInstance();

    TextureCache();
    ~TextureCache() override;

    // The cached texture of the file, or a new one loaded now; null when the path cannot be
    // resolved or the file not decoded.
    Texture2D* addImage(const char* path);
    // Loads the file on the worker; the selector (when given with a target) is called with the
    // texture on the main thread, during a later frame, or at once when it is already cached.
    // The target is retained until then.
    virtual void addImageAsync(const char* path, Object* target, SEL_CallFuncO selector);
    // A texture from an image; with a key it is cached (and a cached one under that key is
    // returned); without a key it is neither cached nor autoreleased: the caller owns it.
    Texture2D* addUIImage(Image* image, const char* key);
    // Stored under the path as given.
    Texture2D* addPVRImage(const char* path);
    Texture2D* addETCImage(const char* path);

    // The texture cached under the key's full path, or null.
    Texture2D* textureForKey(const char* key);
    void removeAllTextures();
    // Removes every texture that only the cache holds.
    void removeUnusedTextures();
    // Removes every key under which the texture is stored; ignores null.
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const char* textureKeyName);
    // A new autoreleased dictionary of every cached texture under its key.
    Dictionary* snapshotTextures();
    void reloadAllTextures() {}
    void dumpCachedTextureInfo() {}

    // Requests handed out and not yet handed back.
    int getAsyncRefCount() const { return _asyncRefCount; }
    // Results the worker has handed back that the per-frame callback has not taken yet.
    std::size_t pendingResultCount();

private:
    Texture2D* addFileTexture(const char* path, bool (Texture2D::*init)(const char*));
    void addImageAsyncCallBack(float dt);
    void loadImage();  // the worker
    void scheduleAsyncCallBack();
    void unscheduleAsyncCallBack();
    // Releases a handed-back request on the main thread (no call).
    void finishRequest(_ImageInfo& info);

    std::thread _loadingThread;
    std::deque<std::unique_ptr<AsyncStruct>> _asyncStructQueue;  // guarded by _asyncStructQueueMutex
    std::deque<std::unique_ptr<_ImageInfo>> _imageInfoQueue;     // guarded by _imageInfoMutex
    std::mutex _asyncStructQueueMutex;  // also the worker's sleep lock
    std::mutex _imageInfoMutex;
    std::condition_variable _sleepCondition;
    bool _needQuit = false;  // guarded by _asyncStructQueueMutex
    bool _threadStarted = false;
    int _asyncRefCount = 0;
    Retained<Scheduler> _asyncScheduler;  // the scheduler the callback is on, while it is
    Retained<Dictionary> _textures;
    // Every change of _textures goes through these two (or forgets _lastFound itself).
    void storeTexture(Texture2D* texture, const std::string& key);
    void removeKey(const std::string& key);
    // What textureForKey found last under its key as given; null once _textures changes.
    std::string _lastFoundKey;
    Texture2D* _lastFound = nullptr;
};

}  // namespace tessera
