/*
 * Reads and writes text values in the platform's user defaults while emptying an older XML file
 * into them. A read or write with a key first looks for it in that file: a read moves a found
 * value into the store, a write drops the old element and stores the new value. The file is parsed
 * afresh for each lookup, so there is no cached copy to keep in step. The instance, the path and
 * the file share one recursive mutex, and the path must be set, as getInstance does, before values
 * are accessed.
 */
#include "tessera/platform/UserDefault.h"

#include <tinyxml2.h>

#include <cstdio>
#include <memory>
#include <mutex>

#include "os/foundation/Log.h"
#include "os/foundation/Paths.h"
#include "os/foundation/UserDefaults.h"
#include "tessera/platform/FileUtils.h"

namespace tessera {

namespace {

UserDefault* s_userDefault = nullptr;
// Written once, under the mutex, and constant afterwards; it outlives destroyInstance.
std::string s_legacyPath;
bool s_legacyPathSet = false;
// Guards the instance and the legacy file: the update downloader writes from its worker.
std::recursive_mutex s_mutex;

using Document = std::unique_ptr<tinyxml2::XMLDocument>;

// The legacy file's element for `key`, with the parsed document handed out through `document`.
tinyxml2::XMLElement* findLegacyNode(const char* key, Document& document, const std::string& path,
                                     bool fileExists) {
    // The element returned belongs to `document`, so the caller must keep the document alive while
    // using it. Null means no usable file or no such key.
    if (!key || !fileExists) return nullptr;
    document = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    unsigned long size = 0;
    unsigned char* data = FileUtils::getInstance()->getFileData(path.c_str(), "rb", &size);
    if (!data) {
        os::log("can not read xml file");
        return nullptr;
    }
    document->Parse(reinterpret_cast<const char*>(data), size);
    delete[] data;
    tinyxml2::XMLElement* root = document->RootElement();
    if (!root) {
        os::log("read root node error");
        return nullptr;
    }
    tinyxml2::XMLElement* child = root->FirstChildElement();
    if (!child) {
        // No keys left: the legacy file has served its purpose.
        std::remove(path.c_str());
        return nullptr;
    }
    for (; child; child = child->NextSiblingElement()) {
        // The first match wins. If a key occurs twice, the second element is found by a later
        // lookup, once the first has been removed.
        if (std::string(child->Value()) == key) return child;
    }
    return nullptr;
}

void removeLegacyNode(Document& document, tinyxml2::XMLElement* element, const std::string& path) {
    // A null element is accepted, so callers can pass on a failed lookup without testing it.
    if (!element || !document) return;
    element->Parent()->DeleteChild(element);
    tinyxml2::XMLPrinter printer(nullptr, false);
    document->Print(&printer);
    // CStrSize counts the terminating zero, which must not end up in the file.
    os::writeFileAtomically(path, printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
    // Frees the tree together with anything still pointing into it, so values must be copied out
    // before this call.
    document.reset();
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    std::lock_guard<std::recursive_mutex> lock(s_mutex);
    // Takes the mutex a second time on the same thread, which is why the mutex has to be
    // recursive.
    setUpLegacyPath();
    if (!s_userDefault) s_userDefault = new UserDefault();
    return s_userDefault;
}

void UserDefault::destroyInstance() {
    // Pointers obtained earlier from getInstance dangle after this; the next getInstance makes a
    // new object.
    std::lock_guard<std::recursive_mutex> lock(s_mutex);
    delete s_userDefault;
    s_userDefault = nullptr;
}

void UserDefault::setUpLegacyPath() {
    std::lock_guard<std::recursive_mutex> lock(s_mutex);
    if (s_legacyPathSet) return;
    s_legacyPath = os::Paths::instance().caches() + "/" + "UserDefault.xml";
    s_legacyPathSet = true;
}

const std::string& UserDefault::getLegacyPath() {
    setUpLegacyPath();
    return s_legacyPath;
}

bool UserDefault::legacyFileExists() {
    FILE* f = std::fopen(s_legacyPath.c_str(), "r");
    if (!f) return false;
    std::fclose(f);
    return true;
}

std::string UserDefault::getStringForKey(const char* key) { return getStringForKey(key, std::string()); }

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(s_mutex);
    Document document;
    tinyxml2::XMLElement* element = findLegacyNode(key, document, s_legacyPath, key && legacyFileExists());
    if (element) {
        if (const tinyxml2::XMLNode* first = element->FirstChild()) {
            // A copy, because the text node dies with the document in removeLegacyNode.
            std::string value = first->Value() ? first->Value() : "";
            // This parses the file on its own and already drops the key there; `document` is a
            // separate tree in which `element` is still alive.
            setStringLocked(key, value);
            flush();
            removeLegacyNode(document, element, s_legacyPath);
            return value;
        }
        // An element without content holds no value: it is dropped, and the read goes on to the
        // store and then to the default.
        removeLegacyNode(document, element, s_legacyPath);
    }
    if (!key) return defaultValue;
    auto stored = os::UserDefaults::standard().stringForKey(key);
    return stored ? *stored : defaultValue;
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    std::lock_guard<std::recursive_mutex> lock(s_mutex);
    setStringLocked(key, value);
}

// The caller must hold s_mutex. The old element is removed so that a later read cannot bring its
// value back over the new one.
void UserDefault::setStringLocked(const char* key, const std::string& value) {
    if (!key) return;
    Document document;
    tinyxml2::XMLElement* element = findLegacyNode(key, document, s_legacyPath, legacyFileExists());
    removeLegacyNode(document, element, s_legacyPath);
    os::UserDefaults::standard().setString(key, value);
}

void UserDefault::flush() { os::UserDefaults::standard().synchronize(); }

}  // namespace tessera
