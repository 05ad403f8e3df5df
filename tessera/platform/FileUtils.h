#pragma once
// File lookup and file access. A short relative name becomes a full path by trying every search
// path and, within each, every resolution directory, after an optional renaming through the
// filename lookup dictionary; successful resolutions are cached. Whole files and single zip
// entries are read into buffers that the caller frees with delete[].
//
// Main thread only, except getFileData with a full path (the texture loader thread).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tessera/base/Retained.h"
#include "tessera/base/TypeInfo.h"

namespace tessera {

class Array;
class Dictionary;

class FileUtils : public TypeInfo {
public:
    // The process-wide instance, made (as the platform class) on the first call.
    static FileUtils* getInstance();
    // The shared instance when one was made, without making one (null otherwise).
    static FileUtils* existingInstance() { return s_sharedFileUtils; }
    // Deletes the instance; the next getInstance makes a fresh one.
    static void destroyInstance();

    // The script host's id of this class: the type-name hash of "N7tessera9FileUtilsE".
    uint32_t getClassTypeInfo() override;
    ~FileUtils() override;

    // Empties the full-path cache.
    virtual void purgeCachedEntries();
    // Reads the whole file found for `filename`. Null (size 0) when it cannot be opened; an empty
    // file gives a buffer of size 0. The buffer is not zero-terminated.
    virtual unsigned char* getFileData(const char* filename, const char* mode, unsigned long* size);
    // Reads one entry (by its exact, case-sensitive name) of a zip archive. Null (size 0) on any
    // failure, also when the entry does not read back at its recorded size.
    virtual unsigned char* getFileDataFromZip(const char* zipFilePath, const char* filename, unsigned long* size);
    // The full path for a name; the name itself when absolute or not found (not cached then).
    virtual std::string fullPathForFilename(const char* filename);
    // Installs the "filenames" dictionary of a lookup file whose metadata/version reads as 1.
    virtual void loadFilenameLookupDictionaryFromFile(const char* filename);
    // Retains the dictionary (may be null) and empties the cache.
    virtual void setFilenameLookupDictionary(Dictionary* filenameLookupDict);
    // The relative file's folder (up to its last "/") followed by the looked-up name. The text
    // stays valid until the current autorelease pool is emptied.
    virtual const char* fullPathFromRelativeFile(const char* filename, const char* relativeFile);
    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    virtual void addSearchResolutionsOrder(const char* order);
    virtual const std::vector<std::string>& getSearchResolutionsOrder();
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    virtual const std::vector<std::string>& getSearchPaths();
    // The app's documents folder followed by "/".
    virtual std::string getWritablePath() = 0;
    // Saves the image file at `path` to the device's photo album; nothing is reported.
    virtual void saveToAlbum(const std::string& path) = 0;
    // Free memory in MiB with six digits after the point; empty when it cannot be read.
    virtual std::string getAvailMemory() = 0;
    // Removes the file or folder (with its contents) when something exists there. Always true;
    // a failed removal is logged.
    virtual bool removePath(const std::string& path) = 0;
    virtual bool isFileExist(const std::string& filePath) = 0;
    virtual bool isAbsolutePath(const std::string& path);
    virtual void setPopupNotify(bool notify);
    virtual bool isPopupNotify();
    virtual bool init();
    virtual std::string getNewFilename(const char* filename);
    virtual std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                           const std::string& searchPath);
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& directory,
                                                           const std::string& filename);
    // Reads a property-list dictionary; reference count 1, owned by the caller; null when the file
    // cannot be read or its root is not a dictionary.
    virtual Dictionary* createDictionaryWithContentsOfFile(const std::string& filename);
    // Writes the dictionary (an empty one when null) as a property list, atomically. True when the
    // file was written.
    virtual bool writeToFile(Dictionary* dict, const std::string& fullPath);
    // Reads a property-list array; owned by the caller; never null (empty when unreadable).
    virtual Array* createArrayWithContentsOfFile(const std::string& filename);

    // Appends a search path (with a "/" added when missing); the cache is kept.
    void addSearchPath(const char* path);

protected:
    FileUtils();

    static FileUtils* s_sharedFileUtils;

    Retained<Dictionary> _filenameLookupDict;
    std::vector<std::string> _searchResolutionsOrderArray;
    std::vector<std::string> _searchPathArray;
    std::string _defaultResRootPath;
    std::map<std::string, std::string> _fullPathCache;
};

}  // namespace tessera
