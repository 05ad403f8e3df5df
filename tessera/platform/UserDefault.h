#pragma once
// The engine's persistent store of text values, kept in the app's user defaults. Values of the
// legacy file "UserDefault.xml" in the Caches folder move into the store key by key, whenever a
// key is read or written. Safe from any thread.
#include <string>

namespace tessera {

class UserDefault {
public:
    static UserDefault* getInstance();
    // Forgets the instance (it holds no data).
    static void destroyInstance();

    // The empty text when the key is absent.
    std::string getStringForKey(const char* key);
    std::string getStringForKey(const char* key, const std::string& defaultValue);
    // Stored at once (readable without flush); written to disk by flush or on the store's own schedule.
    void setStringForKey(const char* key, const std::string& value);
    // Writes pending changes to disk.
    void flush();

    // The legacy file's path: the Caches folder + "/UserDefault.xml", fixed by the first
    // getInstance for the life of the process.
    static const std::string& getLegacyPath();

private:
    UserDefault() = default;
    static void setUpLegacyPath();
    static bool legacyFileExists();
    void setStringLocked(const char* key, const std::string& value);
};

}  // namespace tessera
