#pragma once
// The platform half of FileUtils: the application bundle and the device's folders (os::Paths),
// property lists (os::PropertyList), the photo album and the free-memory figure (os/device).
#include "tessera/platform/FileUtils.h"

namespace tessera {

class FileUtilsIOS : public FileUtils {
public:
    std::string getWritablePath() override;
    void saveToAlbum(const std::string& path) override;
    std::string getAvailMemory() override;
    bool removePath(const std::string& path) override;
    bool isFileExist(const std::string& filePath) override;
    bool isAbsolutePath(const std::string& path) override;
    std::string getFullPathForDirectoryAndFilename(const std::string& directory,
                                                   const std::string& filename) override;
    Dictionary* createDictionaryWithContentsOfFile(const std::string& filename) override;
    bool writeToFile(Dictionary* dict, const std::string& fullPath) override;
    Array* createArrayWithContentsOfFile(const std::string& filename) override;

private:
    friend class FileUtils;
    FileUtilsIOS() = default;
};

}  // namespace tessera
