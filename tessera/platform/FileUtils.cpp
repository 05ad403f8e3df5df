/*
 * Turns resource names into full paths and reads whole files or zip entries into memory. A
 * relative name passes through the lookup dictionary and is then tried in every search path with
 * every resolution folder until a file exists; the hit is cached under the name that was asked
 * for. The setters that replace a list or the dictionary empty that cache, because its paths came
 * from the old settings. Both readers return a new[] array that the caller must release with
 * delete[], or null on failure.
 */
#include "tessera/platform/FileUtils.h"

#include <sys/stat.h>
#include <unzip.h>

#include <cstdio>
#include <new>

#include "tessera/base/Dictionary.h"
#include "tessera/base/String.h"
#include "tessera/platform/ZipUtils.h"
#include "tessera/base/TypeInfo.h"

namespace tessera {

namespace {

// Popup notification flag of the process; no file operation consults it.
bool s_popupNotify = true;

}  // namespace

FileUtils* FileUtils::s_sharedFileUtils = nullptr;

// Resetting the pointer makes a second call harmless, since deleting null does nothing. Pointers
// to the old instance held elsewhere become invalid.
void FileUtils::destroyInstance() {
    delete s_sharedFileUtils;
    s_sharedFileUtils = nullptr;
}

FileUtils::FileUtils() = default;

FileUtils::~FileUtils() = default;

uint32_t FileUtils::getClassTypeInfo() {
    // Hashed once, on the first call. The literal spells the class with its namespace, each part
    // preceded by its length: 7 for tessera, 9 for FileUtils.
    static const uint32_t id = type_name_hash("N7tessera9FileUtilsE");
    return id;
}

// Copies the root path into the list, so _defaultResRootPath must have its value before this runs.
// The empty resolution entry means the file's own folder, with no subfolder added.
bool FileUtils::init() {
    _searchPathArray.push_back(_defaultResRootPath);
    _searchResolutionsOrderArray.push_back("");
    return true;
}

void FileUtils::purgeCachedEntries() { _fullPathCache.clear(); }

unsigned char* FileUtils::getFileData(const char* filename, const char* mode, unsigned long* size) {
    // Cleared up front so that every failure path reports 0 bytes.
    if (size) *size = 0;
    if (!filename || !mode) return nullptr;
    // A name that is not found comes back unchanged, so the open below is what reports a missing
    // file.
    std::string fullPath = fullPathForFilename(filename);
    FILE* fp = std::fopen(fullPath.c_str(), mode);
    if (!fp) return nullptr;
    // A folder opens for reading here but has no data to read.
    struct stat st;
    if (::fstat(::fileno(fp), &st) != 0 || S_ISDIR(st.st_mode)) {
        std::fclose(fp);
        return nullptr;
    }
    unsigned char* buffer = nullptr;
    // Stays -1 when seeking to the end fails, which the next check treats like a failed ftell.
    long length = -1;
    if (std::fseek(fp, 0, SEEK_END) == 0) length = std::ftell(fp);
    if (length < 0 || std::fseek(fp, 0, SEEK_SET) != 0) {
        std::fclose(fp);
        return nullptr;
    }
    // An empty file also yields a non-null buffer. The extra byte is not set, so the data must not
    // be treated as a terminated string.
    buffer = new (std::nothrow) unsigned char[static_cast<size_t>(length) + 1];
    if (!buffer) {
        std::fclose(fp);
        return nullptr;
    }
    size_t read = std::fread(buffer, 1, static_cast<size_t>(length), fp);
    std::fclose(fp);
    // Reports the bytes actually read, which can be fewer than the measured length.
    if (size) *size = static_cast<unsigned long>(read);
    return buffer;
}

unsigned char* FileUtils::getFileDataFromZip(const char* zipFilePath, const char* filename, unsigned long* size) {
    if (size) *size = 0;
    if (!zipFilePath || !filename || !*zipFilePath) return nullptr;
    unzFile zip = unzOpen64(zipFilePath);
    if (!zip) return nullptr;

    unsigned char* buffer = nullptr;
    // Runs once; each break leads to the single unzClose below. After the entry has been opened,
    // it must also be closed before breaking out.
    do {
        // The 1 asks for a case-sensitive name match.
        if (unzLocateFile(zip, filename, 1) != UNZ_OK) break;
        char entryName[260];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, entryName, sizeof entryName, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        if (unzOpenCurrentFile(zip) != UNZ_OK) break;
        // The recorded size is outside input: refuse what would not fit the inflation limit.
        if (info.uncompressed_size > ZipUtils::inflateLimit()) {
            unzCloseCurrentFile(zip);
            break;
        }
        size_t length = static_cast<size_t>(info.uncompressed_size);
        buffer = new (std::nothrow) unsigned char[length + 1];
        if (!buffer) {
            unzCloseCurrentFile(zip);
            break;
        }
        int read = length ? unzReadCurrentFile(zip, buffer, static_cast<unsigned>(length)) : 0;
        // A short read, or more data than recorded, is a damaged entry; so is a bad checksum,
        // reported when the entry is closed.
        unsigned char extra;
        // Asking for one byte past the recorded length should give 0 at the end of the entry. Both
        // surplus data (1) and a read error (negative) count as damage.
        bool more = length && unzReadCurrentFile(zip, &extra, 1) != 0;
        bool crcOk = unzCloseCurrentFile(zip) == UNZ_OK;
        // An entry recorded as 100 bytes that delivers 60 is refused as a whole; *size is still 0
        // then. An entry of length 0 skips the reads and returns a non-null buffer.
        if (read < 0 || static_cast<size_t>(read) != length || more || !crcOk) {
            delete[] buffer;
            buffer = nullptr;
            break;
        }
        if (size) *size = static_cast<unsigned long>(length);
    } while (false);
    unzClose(zip);
    return buffer;
}

// Returns the name unchanged unless the dictionary maps it to a non-empty string; null becomes an
// empty name.
std::string FileUtils::getNewFilename(const char* filename) {
    std::string name = filename ? filename : "";
    if (_filenameLookupDict) {
        if (auto* value = dynamic_cast<String*>(_filenameLookupDict->objectForKey(name))) {
            if (value->length() > 0) return value->getString();
        }
    }
    return name;
}

// The resolution folder goes inside the file's own folder: "images/hero.png" with "hd/" and
// "/res/" is looked up as "/res/images/hd/hero.png". The parts are joined as they are, so each
// must bring its own slash.
std::string FileUtils::getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                          const std::string& searchPath) {
    std::string file = filename;
    std::string directory;
    size_t slash = filename.find_last_of('/');
    if (slash != std::string::npos) {
        directory = filename.substr(0, slash + 1);
        file = filename.substr(slash + 1);
    }
    return getFullPathForDirectoryAndFilename(searchPath + directory + resolutionDirectory, file);
}

// An empty result means that the file does not exist; fullPathForFilename relies on this to move
// on to the next candidate.
std::string FileUtils::getFullPathForDirectoryAndFilename(const std::string& directory, const std::string& filename) {
    std::string full = directory + filename;
    return isFileExist(full) ? full : std::string();
}

std::string FileUtils::fullPathForFilename(const char* filename) {
    if (!filename) return std::string();
    std::string name = filename;
    // Absolute names skip the dictionary, the search and the cache, and are not checked for
    // existence.
    if (isAbsolutePath(name)) return name;
    auto cached = _fullPathCache.find(name);
    if (cached != _fullPathCache.end()) return cached->second;

    std::string newName = getNewFilename(filename);
    // Search paths outrank resolutions: all resolutions are tried in the first path before the
    // second path is looked at.
    for (const auto& searchPath : _searchPathArray) {
        for (const auto& resolution : _searchResolutionsOrderArray) {
            std::string full = getPathForFilename(newName, resolution, searchPath);
            if (!full.empty()) {
                _fullPathCache.emplace(name, full);
                return full;
            }
        }
    }
    // Misses are not cached, so a file that appears later is found. A non-empty result therefore
    // does not prove that the file exists.
    return name;
}

// Places the name in the folder of relativeFile without checking that it exists: "spark.png"
// beside "/res/fx/fire.plist" gives "/res/fx/spark.png". The returned characters belong to the
// String object made here, so copy them to keep them.
const char* FileUtils::fullPathFromRelativeFile(const char* filename, const char* relativeFile) {
    std::string relative = relativeFile ? relativeFile : "";
    size_t slash = relative.find_last_of('/');
    std::string path = slash == std::string::npos ? std::string() : relative.substr(0, slash + 1);
    path += getNewFilename(filename);
    String* holder = String::create(path);
    return holder->getCString();
}

// Adds missing slashes and, unless an empty entry is given, appends one as the last resort: {"hd"}
// becomes {"hd/", ""}.
void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder) {
    _fullPathCache.clear();
    _searchResolutionsOrderArray.clear();
    bool sawEmpty = false;
    for (const auto& order : searchResolutionsOrder) {
        std::string entry = order;
        if (!sawEmpty && entry.empty()) sawEmpty = true;
        if (!entry.empty() && entry.back() != '/') entry += '/';
        _searchResolutionsOrderArray.push_back(entry);
    }
    if (!sawEmpty) _searchResolutionsOrderArray.push_back("");
}

void FileUtils::addSearchResolutionsOrder(const char* order) {
    _searchResolutionsOrderArray.push_back(order ? order : "");
}

const std::vector<std::string>& FileUtils::getSearchResolutionsOrder() { return _searchResolutionsOrderArray; }

// Relative paths are placed under the root, and the root itself is added last unless listed. With
// root "/res/", {"sounds"} becomes {"/res/sounds/", "/res/"}.
void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    _fullPathCache.clear();
    _searchPathArray.clear();
    bool sawRoot = false;
    for (const auto& path : searchPaths) {
        std::string full = isAbsolutePath(path) ? path : _defaultResRootPath + path;
        if (!full.empty() && full.back() != '/') full += '/';
        // Compared after the slash is added, so the root is recognised only if it is itself stored
        // with a trailing slash.
        if (!sawRoot && full == _defaultResRootPath) sawRoot = true;
        _searchPathArray.push_back(full);
    }
    if (!sawRoot) _searchPathArray.push_back(_defaultResRootPath);
}

// The cache can stay: the new path is searched last, so it cannot displace an earlier hit, and
// misses were never cached.
void FileUtils::addSearchPath(const char* path) {
    std::string p = path ? path : "";
    std::string full = isAbsolutePath(p) ? p : _defaultResRootPath + p;
    if (!full.empty() && full.back() != '/') full += '/';
    _searchPathArray.push_back(full);
}

const std::vector<std::string>& FileUtils::getSearchPaths() { return _searchPathArray; }

void FileUtils::setFilenameLookupDictionary(Dictionary* filenameLookupDict) {
    _fullPathCache.clear();
    _filenameLookupDict = filenameLookupDict;
}

// A file that cannot be loaded, has no metadata or has a version other than 1 leaves the current
// dictionary in force. With version 1 but no "filenames" dictionary, null is passed on and the
// mapping is removed.
void FileUtils::loadFilenameLookupDictionaryFromFile(const char* filename) {
    std::string full = fullPathForFilename(filename);
    if (full.empty()) return;
    Dictionary* dict = Dictionary::createWithContentsOfFile(full.c_str());
    if (!dict) return;
    auto* metadata = dynamic_cast<Dictionary*>(dict->objectForKey("metadata"));
    if (!metadata) return;
    auto* version = dynamic_cast<String*>(metadata->objectForKey("version"));
    if (!version) return;
    if (version->intValue() != 1) return;
    setFilenameLookupDictionary(dynamic_cast<Dictionary*>(dict->objectForKey("filenames")));
}

// An empty path counts as relative, so setSearchPaths turns it into the root.
bool FileUtils::isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

void FileUtils::setPopupNotify(bool notify) { s_popupNotify = notify; }

bool FileUtils::isPopupNotify() { return s_popupNotify; }

Dictionary* FileUtils::createDictionaryWithContentsOfFile(const std::string&) { return nullptr; }

bool FileUtils::writeToFile(Dictionary*, const std::string&) { return false; }

Array* FileUtils::createArrayWithContentsOfFile(const std::string&) { return nullptr; }

}  // namespace tessera
