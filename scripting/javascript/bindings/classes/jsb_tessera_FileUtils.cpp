// "FileUtils" and "Application": the file-access and application singletons. Scripts get them
// from getInstance only; neither is a reference-counted engine object.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/base/Dictionary.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/platform/linux/Application.h"

namespace jsb {
template <>
struct Conv<tessera::FileUtils*> : SingletonResult<tessera::FileUtils> {};
template <>
struct Conv<tessera::Application*> : SingletonResult<tessera::Application> {};
}  // namespace jsb

namespace {
namespace JSB_FILE {

namespace files {
using Self = tessera::FileUtils;
#define JSB_PREFIX "js_tessera_FileUtils_"

// The engine's buffer has no script form: the caller owns it and lets it go (scripts read files
// through getStringFromFile and getByteArrayFromFile).
void getFileData(Self* self, const char* name, const char* mode, jsb::AnyValue) {
    unsigned long size = 0;
    delete[] self->getFileData(name, mode, &size);
}
void getFileDataFromZip(Self* self, const char* archive, const char* member, jsb::AnyValue) {
    unsigned long size = 0;
    delete[] self->getFileDataFromZip(archive, member, &size);
}

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(isFileExist),
    JSB_METHOD(saveToAlbum),
    JSB_METHOD(getAvailMemory),
    JSB_METHOD(isPopupNotify),
    JSB_METHOD(purgeCachedEntries),
    JSB_METHOD(fullPathFromRelativeFile),
    JSB_FN("getFileData", jsb::Method, JSB_PREFIX "getFileData", &getFileData),
    JSB_METHOD(setFilenameLookupDictionary),
    JSB_METHOD(addSearchResolutionsOrder),
    JSB_FN("getFileDataFromZip", jsb::Method, JSB_PREFIX "getFileDataFromZip", &getFileDataFromZip),
    JSB_METHOD(fullPathForFilename),
    JSB_METHOD(isAbsolutePath),
    JSB_METHOD(getWritablePath),
    JSB_METHOD(addSearchPath),
    JSB_METHOD(setPopupNotify),
    JSB_FN("loadFilenameLookup", jsb::Method, JSB_PREFIX "loadFilenameLookupDictionaryFromFile",
           &Self::loadFilenameLookupDictionaryFromFile),
    JS_FS_END,
};

// The file utilities are no engine object and tell nobody when they go: the pair of their script
// object goes first, so an object kept from before reports a missing native instead of reaching
// freed memory. Without an instance there is nothing to end (and none is made for it).
void destroyInstance() {
    Self* instance = Self::existingInstance();
    if (instance == nullptr) return;
    js_remove_proxies_of_native(jsb_detail::native_key(instance));
    Self::destroyInstance();
}

const JSFunctionSpec kStatics[] = {
    JSB_FN("destroyInstance", jsb::Static, JSB_PREFIX "destroyInstance", &destroyInstance),
    JSB_FN("getInstance", jsb::Static, JSB_PREFIX "getInstance", &Self::getInstance),
    JS_FS_END,
};

#undef JSB_PREFIX
}  // namespace files

namespace application {
using Self = tessera::Application;
#define JSB_PREFIX "js_tessera_Application_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(getTargetPlatform),
    JSB_METHOD(setAnimationInterval),
    JSB_METHOD(getCurrentLanguage),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("getInstance", jsb::Static, JSB_PREFIX "getInstance", &Self::getInstance),
    JS_FS_END,
};

#undef JSB_PREFIX
}  // namespace application

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::FileUtils, FileUtils, {
    .name = "FileUtils",
    .methods = files::kMethods,
    .statics = files::kStatics,
});

JSB_CLASS(tessera::Application, Application, {
    .name = "Application",
    .methods = application::kMethods,
    .statics = application::kStatics,
});
