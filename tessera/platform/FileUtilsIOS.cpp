/*
 * Reads and writes property lists as engine containers and answers the path, file and device
 * questions that depend on the platform. Reading goes through newObjectFromPlist and writing
 * through plistFromObject; each calls itself through small helpers, so nesting is followed to its
 * full depth. The two directions are not mirror images: numbers and booleans come in as String
 * objects and are therefore written back as strings. Relative paths are resolved against the
 * application bundle by bundlePath, while paths starting with "/" are used as given.
 */
#include "tessera/platform/FileUtilsIOS.h"

#include <filesystem>
#include <string>

#include "os/device/FreeMemory.h"
#include "os/device/PhotoAlbum.h"
#include "os/foundation/Paths.h"
#include "os/foundation/PropertyList.h"
#include "tessera/base/Array.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/Log.h"
#include "tessera/base/Retained.h"
#include "tessera/base/String.h"
#include "tessera/platform/ZipUtils.h"

namespace fs = std::filesystem;

namespace tessera {

namespace {

// ---- property list -> engine containers (every leaf becomes a String) ----

void addItemToArray(const os::PlistValue& item, Array* array);

// A new object for a property-list value; null for the kinds that are left out (dates, data).
Retained<Object> newObjectFromPlist(const os::PlistValue& value);

// A value that yields no object is skipped together with its key, so a lookup later finds the key
// absent, not present with a null.
void addValueToDict(const std::string& key, const os::PlistValue& value, Dictionary* dict) {
    if (Retained<Object> object = newObjectFromPlist(value)) dict->setObject(object, key);
}

// Skipped items leave no gap: after a date at index 1, the item from index 2 moves down to index
// 1.
void addItemToArray(const os::PlistValue& item, Array* array) {
    if (Retained<Object> object = newObjectFromPlist(item)) array->addObject(object);
}

Retained<Object> newObjectFromPlist(const os::PlistValue& value) {
    using T = os::PlistValue::Type;
    switch (value.type()) {
        case T::Dictionary: {
            auto dict = adoptRetained(new Dictionary());
            for (const auto& [key, item] : value.dictionaryValue()) addValueToDict(key, item, dict);
            return dict;
        }
        case T::Array: {
            auto array = adoptRetained(new Array());
            for (const auto& item : value.arrayValue()) addItemToArray(item, array);
            return array;
        }
        // Leaves all become String, so code reading the container turns numbers and booleans back
        // from text itself.
        case T::String:
            return adoptRetained<Object>(new String(value.stringValue()));
        case T::Integer:
        case T::Real:
        case T::Boolean:
            return adoptRetained<Object>(new String(value.numberText()));
        default:
            return nullptr;
    }
}

// ---- engine containers -> property list (only dictionaries, arrays and strings are kept) ----

bool plistFromObject(Object* object, os::PlistValue& out);

void addObjectToNSDict(Dictionary* dict, os::PlistValue& out) {
    for (DictElement* e = dict->firstElement(); e; e = e->getNext()) {
        os::PlistValue value;
        // An object of an unsupported class is dropped here with its key, and the rest of the
        // dictionary is still written.
        if (!plistFromObject(e->getObject(), value)) continue;
        // An integer-keyed dictionary has no string keys: its entries share the empty key.
        std::string key = dict->getKeyKind() == Dictionary::kKeyKindString ? e->getStrKey() : "";
        out.set(std::move(key), std::move(value));
    }
}

void addObjectToNSArray(Array* array, os::PlistValue& out) {
    for (unsigned int i = 0; i < array->count(); ++i) {
        Object* element = array->getObjectAtIndex(i);
        if (!element) break;
        os::PlistValue value;
        if (plistFromObject(element, value)) out.append(std::move(value));
    }
}

// Fills `out` and returns true for the three supported classes. For other classes, and for null,
// where each dynamic_cast gives null, it returns false and leaves `out` untouched.
bool plistFromObject(Object* object, os::PlistValue& out) {
    if (auto* dict = dynamic_cast<Dictionary*>(object)) {
        // The empty container is put in place first because the helper adds its entries straight
        // into `out`.
        out = os::PlistValue::dictionary();
        addObjectToNSDict(dict, out);
        return true;
    }
    if (auto* array = dynamic_cast<Array*>(object)) {
        out = os::PlistValue::array();
        addObjectToNSArray(array, out);
        return true;
    }
    if (auto* string = dynamic_cast<String*>(object)) {
        out = os::PlistValue::string(string->getString());
        return true;
    }
    return false;
}

// Only the root gets a missing "/"; `directory` must be empty or already end with one. Root
// "/app", directory "img/" and file "a.png" give "/app/img/a.png".
std::string bundlePath(const std::string& directory, const std::string& file) {
    std::string root = os::Paths::instance().bundleRoot();
    if (!root.empty() && root.back() != '/') root += '/';
    return root + directory + file;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    if (!s_sharedFileUtils) {
        // First use is early in the launch: hide the key settings before anything can dump them.
        ZipUtils::markSecretSettings();
        s_sharedFileUtils = new FileUtilsIOS();
        // After a failed init the pointer goes back to null, so this call returns null and the
        // next one tries again from the start.
        if (!s_sharedFileUtils->init()) {
            delete s_sharedFileUtils;
            s_sharedFileUtils = nullptr;
        }
    }
    return s_sharedFileUtils;
}

std::string FileUtilsIOS::getWritablePath() {
    // The phone always has its documents folder.
    os::createDirectories(os::Paths::instance().documents());
    return os::Paths::instance().writable();
}

void FileUtilsIOS::saveToAlbum(const std::string& path) { os::device::PhotoAlbum::saveImageFile(path); }

// Dividing as a double keeps the fraction: 1610612736 bytes give "1536.000000".
std::string FileUtilsIOS::getAvailMemory() {
    auto bytes = os::device::freeMemoryBytes();
    if (!bytes) return std::string();
    // Counted in 64 bits: a 32-bit product wraps above 4 GiB free.
    return std::to_string(static_cast<double>(*bytes) / 1024 / 1024);
}

bool FileUtilsIOS::removePath(const std::string& path) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // existing and is removed; remove_all likewise deletes the link and not its target.
    if (path.empty() || !fs::exists(fs::symlink_status(path, ec))) return true;
    fs::remove_all(path, ec);
    if (ec) log("FileUtils: could not remove %s: %s", path.c_str(), ec.message().c_str());
    // Always true: callers (the update downloader) go on either way.
    return true;
}

// Looks in the bundle only for a relative name; search paths and resolution directories play no
// part here.
bool FileUtilsIOS::isFileExist(const std::string& filePath) {
    if (filePath.empty()) return false;
    if (filePath[0] == '/') return os::fileExists(filePath);
    size_t slash = filePath.find_last_of('/');
    // The slash stays with the directory, as bundlePath needs: "img/a.png" splits into "img/" and
    // "a.png".
    std::string directory = slash == std::string::npos ? std::string() : filePath.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? filePath : filePath.substr(slash + 1);
    // A name ending in "/" has no file part and is reported as not existing.
    if (file.empty()) return false;
    return os::fileExists(bundlePath(directory, file));
}

bool FileUtilsIOS::isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

// Returns the joined path only when a file exists there, and an empty string otherwise. An
// absolute directory is joined as it stands, so it must already end with "/"; a relative one gets
// the slash added and is looked up in the bundle.
std::string FileUtilsIOS::getFullPathForDirectoryAndFilename(const std::string& directory,
                                                             const std::string& filename) {
    if (!directory.empty() && directory[0] == '/') {
        std::string full = directory + filename;
        return os::fileExists(full) ? full : std::string();
    }
    if (filename.empty()) return std::string();
    std::string dir = directory;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    std::string full = bundlePath(dir, filename);
    return os::fileExists(full) ? full : std::string();
}

Dictionary* FileUtilsIOS::createDictionaryWithContentsOfFile(const std::string& filename) {
    std::string full = fullPathForFilename(filename.c_str());
    auto root = os::PropertyList::readFile(full);
    // The root is checked before anything is allocated, so the null return leaves nothing to
    // release.
    if (!root || !root->isDictionary()) return nullptr;
    auto* dict = new Dictionary();
    for (const auto& [key, item] : root->dictionaryValue()) addValueToDict(key, item, dict);
    return dict;
}

// Unlike the two readers, this takes the path as given and does not resolve it through
// fullPathForFilename.
bool FileUtilsIOS::writeToFile(Dictionary* dict, const std::string& fullPath) {
    os::PlistValue root = os::PlistValue::dictionary();
    if (dict) addObjectToNSDict(dict, root);
    return os::PropertyList::writeFile(root, fullPath);
}

Array* FileUtilsIOS::createArrayWithContentsOfFile(const std::string& filename) {
    std::string full = fullPathForFilename(filename.c_str());
    auto* array = new Array();
    auto root = os::PropertyList::readFile(full);
    // An unreadable file and a root of another kind both leave the array empty, so the caller
    // cannot tell them from a list that has no items.
    if (root && root->isArray()) {
        for (const auto& item : root->arrayValue()) addItemToArray(item, array);
    }
    return array;
}

}  // namespace tessera
