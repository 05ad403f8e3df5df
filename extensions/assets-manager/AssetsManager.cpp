#include "extensions/assets-manager/AssetsManager.h"

#include <curl/curl.h>
#include <minizip/unzip.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "extensions/network/TlsSettings.h"
#include "os/foundation/Settings.h"
#include "tessera/base/Log.h"
#include "tessera/base/Object.h"
#include "tessera/director/Director.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/platform/UserDefault.h"
#include "tessera/scheduler/Scheduler.h"

namespace tessera::extension {

namespace {

constexpr const char* kLowSpeedLimitSetting = "update.lowSpeedLimit";
constexpr const char* kLowSpeedTimeSetting = "update.lowSpeedTime";
constexpr const char* kCheckTimeoutSetting = "update.checkTimeout";
constexpr long long kDefaultCheckTimeout = 5;
constexpr const char* kPackageDigestsSetting = "update.packageSha256";
// Packages carry code that runs first: nothing but TLS may fetch them.
constexpr const char* kPackageProtocols = "https";
constexpr size_t kCopyBufferSize = 8192;
constexpr size_t kNameBufferSize = 512;

size_t writeToFile(char* data, size_t size, size_t count, void* userdata) {
    return std::fwrite(data, size, count, static_cast<FILE*>(userdata)) * size;
}

int clampToInt(curl_off_t bytes) {
    if (bytes < 0) return 0;
    return bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes);
}

// Trailing carriage returns, tabs, line feeds and spaces go; leading white space stays.
void trimTrailing(std::string& text) {
    size_t end = text.find_last_not_of("\r\t\n ");
    text.erase(end == std::string::npos ? 0 : end + 1);
}

bool isDecimal(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A name that stays inside the storage folder: relative, no ".." component.
bool isSafeEntryName(const std::string& name) {
    if (name.empty() || name[0] == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        size_t end = slash == std::string::npos ? name.size() : slash;
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string sha256Hex(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::string();
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) == 1;
    std::vector<unsigned char> buffer(kCopyBufferSize);
    size_t read;
    while (ok && (read = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
        ok = EVP_DigestUpdate(ctx.get(), buffer.data(), read) == 1;
    }
    ok = ok && !std::ferror(file);
    std::fclose(file);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!ok || EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) return std::string();
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// An archive without entries is a bare end-of-central-directory record (and its comment), which
// minizip cannot open: it never looks for the record at the file's first byte.
bool isEmptyArchive(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char record[22];
    bool read = std::fread(record, 1, sizeof record, file) == sizeof record;
    long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    std::fclose(file);
    if (!read) return false;
    auto u16 = [&](int at) { return record[at] | (record[at + 1] << 8); };
    return record[0] == 'P' && record[1] == 'K' && record[2] == 5 && record[3] == 6 && u16(8) == 0 &&
           u16(10) == 0 && size == 22 + u16(20);
}

// The current entry's name; false when it cannot be read or is longer than 511 bytes.
bool readEntryName(unzFile zip, std::string& name) {
    char nameBuffer[kNameBufferSize];
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, nameBuffer, sizeof nameBuffer, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    if (info.size_filename >= kNameBufferSize) return false;
    name.assign(nameBuffer, info.size_filename);
    return true;
}

// The name without empty and "." components: "./a//b" and "a/b" are one file.
std::string withoutDotComponents(const std::string& name) {
    std::string out;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        size_t end = slash == std::string::npos ? name.size() : slash;
        std::string component = name.substr(start, end - start);
        if (!component.empty() && component != ".") out += (out.empty() ? "" : "/") + component;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return out;
}

}  // namespace

bool makeUpdateDirectory(const std::string& path);

namespace {

// Makes every folder of `relative` (ending in '/') under `root`.
bool makeUpdateDirectories(const std::string& root, const std::string& relative) {
    for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
        const std::string folder = root + "/" + relative.substr(0, slash);
        struct stat st;
        if ((::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) && !makeUpdateDirectory(folder)) return false;
    }
    return true;
}

// Moves what the staging folder holds over the update folder: files replace their namesakes,
// folders merge with the folders already there.
bool moveStagedInto(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(from, error)) {
        const std::filesystem::path target = to / entry.path().filename();
        const bool isFolder = entry.is_directory(error);
        if (isFolder && std::filesystem::is_directory(target, error)) {
            if (!moveStagedInto(entry.path(), target)) return false;
            continue;
        }
        if (std::filesystem::exists(std::filesystem::symlink_status(target, error)))
            std::filesystem::remove_all(target, error);
        std::filesystem::rename(entry.path(), target, error);
        if (error) return false;
    }
    return !error;
}

}  // namespace

bool makeUpdateDirectory(const std::string& path) {
    // The folder holds code that runs before the bundle's: only this user may write it. The
    // process umask is left alone (other threads create files meanwhile).
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    return errno == EEXIST;
}

// One libcurl easy handle, released exactly once whatever path a check or download takes.
struct AssetsManager::Transfer {
    CURL* handle = curl_easy_init();
    ~Transfer() {
        if (handle) curl_easy_cleanup(handle);
    }

    // The options both transfers share; false when libcurl refuses one.
    bool configure(const std::string& url, int connectTimeout) {
        const std::string caFile = os::Settings::instance().getString(kCaFileSetting);
        long lowSpeedLimit = static_cast<long>(os::Settings::instance().getInt(kLowSpeedLimitSetting, 1));
        long lowSpeedTime = static_cast<long>(os::Settings::instance().getInt(kLowSpeedTimeSetting, 30));
        bool ok = curl_easy_setopt(handle, CURLOPT_URL, url.c_str()) == CURLE_OK &&
                  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, kPackageProtocols) == CURLE_OK &&
                  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
                  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
                  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
                  curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L) == CURLE_OK &&
                  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
                  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, lowSpeedLimit) == CURLE_OK &&
                  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, lowSpeedTime) == CURLE_OK;
        if (ok && !caFile.empty()) ok = curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.c_str()) == CURLE_OK;
        if (ok && connectTimeout != 0)
            ok = curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(connectTimeout)) == CURLE_OK;
        return ok;
    }

    // The version check's body: it reads into `text` a version file of at most
    // kMaxVersionFileBytes that has arrived within `seconds` of the connection; past either the
    // transfer ends as a failure saying which. False when libcurl refuses an option.
    bool readVersion(std::string& text, long long seconds) {
        versionText = &text;
        checkMicroseconds = static_cast<curl_off_t>(seconds) * 1000000;
        auto write = +[](char* data, size_t size, size_t count, void* userdata) -> size_t {
            auto* self = static_cast<Transfer*>(userdata);
            const size_t bytes = size * count;
            if (self->versionText->size() + bytes > kMaxVersionFileBytes) {
                self->cutShort =
                    "the version file was too long (more than " + std::to_string(kMaxVersionFileBytes) + " bytes)";
                return 0;
            }
            self->versionText->append(data, bytes);
            return bytes;
        };
        // libcurl calls this at least once a second while it waits, so the time is kept to about
        // a second.
        auto progress = +[](void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
            auto* self = static_cast<Transfer*>(data);
            curl_off_t connected = 0;
            curl_off_t elapsed = 0;
            if (curl_easy_getinfo(self->handle, CURLINFO_CONNECT_TIME_T, &connected) != CURLE_OK || connected <= 0 ||
                curl_easy_getinfo(self->handle, CURLINFO_TOTAL_TIME_T, &elapsed) != CURLE_OK ||
                elapsed - connected <= self->checkMicroseconds)
                return 0;
            self->cutShort = "the version file did not arrive within " +
                             std::to_string(self->checkMicroseconds / 1000000) + " s of the connection";
            return 1;
        };
        return curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, write) == CURLE_OK &&
               curl_easy_setopt(handle, CURLOPT_WRITEDATA, this) == CURLE_OK &&
               curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
               curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, progress) == CURLE_OK &&
               curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this) == CURLE_OK;
    }

    // The transfer ran to its end with a 2xx answer. A redirect is not followed, so its body is
    // not the file either. A failure logs its cause once, naming `what` failed and the host (the
    // rest of the address may carry a query that is nobody's business).
    bool perform(const char* what) {
        cutShort.clear();
        CURLcode code = curl_easy_perform(handle);
        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        if (code == CURLE_OK && status >= 200 && status < 300) return true;
        // Cut short by the downloader going away: nothing failed.
        if (code == CURLE_ABORTED_BY_CALLBACK && cutShort.empty()) return false;
        const std::string cause = cutShort.empty() ? failureCause(code, status) : cutShort;
        tessera::log("%s failed: %s (host %s)", what, cause.c_str(), host().c_str());
        return false;
    }

    static std::string failureCause(CURLcode code, long status) {
        switch (code) {
            case CURLE_OK:
            case CURLE_HTTP_RETURNED_ERROR: return "HTTP status " + std::to_string(status);
            case CURLE_PEER_FAILED_VERIFICATION: return "certificate not trusted";
            case CURLE_SSL_CACERT_BADFILE: return "the trusted certificates (net.caFile) cannot be read";
            case CURLE_COULDNT_RESOLVE_HOST: return "host not found";
            case CURLE_COULDNT_CONNECT: return "connection refused";
            case CURLE_OPERATION_TIMEDOUT: return "time-out";
            case CURLE_UNSUPPORTED_PROTOCOL: return "scheme refused (only https is allowed)";
            default: return curl_easy_strerror(code);
        }
    }

    // The host (and port) of the transfer's address.
    std::string host() const {
        char* url = nullptr;
        if (curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &url) != CURLE_OK || !url) return "unknown";
        std::string out = "unknown";
        if (CURLU* parts = curl_url()) {
            char* name = nullptr;
            char* port = nullptr;
            if (curl_url_set(parts, CURLUPART_URL, url, CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
                curl_url_get(parts, CURLUPART_HOST, &name, 0) == CURLUE_OK) {
                out = name;
                if (curl_url_get(parts, CURLUPART_PORT, &port, 0) == CURLUE_OK) out += std::string(":") + port;
            }
            curl_free(name);
            curl_free(port);
            curl_url_cleanup(parts);
        }
        return out;
    }

    std::string cutShort;
    std::string* versionText = nullptr;
    curl_off_t checkMicroseconds = 0;
};

// The per-frame pump: the worker posts into its queue, the main thread handles one message a
// frame.
class AssetsManager::Helper : public Object {
public:
    struct Message {
        int kind;
        int a;
        int b;
    };

    explicit Helper(AssetsManager* owner) : _owner(owner) {
        _scheduler = Director::getInstance()->getScheduler();
        _scheduler->scheduleUpdateForTarget(this, 0, false);
    }
    ~Helper() override { _scheduler->unscheduleAllCallbacksForTarget(this); }

    void postMessage(const Message& message) {
        std::lock_guard<std::mutex> lock(_mutex);
        _queue.push_back(message);
    }

    void update(float) override {
        // The delegate may let the downloader (and so this pump) go while it handles a message.
        Retained<Helper> self(this);
        Message message;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_queue.empty()) return;
            // Only the newest progress report counts.
            auto newest = std::find_if(_queue.rbegin(), _queue.rend(),
                                       [](const Message& m) { return m.kind == MSG_PROGRESS; });
            if (newest != _queue.rend()) {
                const Message* keep = &*newest;
                std::deque<Message> pruned;
                for (const Message& m : _queue) {
                    if (m.kind != MSG_PROGRESS || &m == keep) pruned.push_back(m);
                }
                _queue.swap(pruned);
            }
            message = _queue.front();
            _queue.pop_front();
        }
        if (_owner) _owner->handleMessage(message.kind, message.a, message.b);
    }

    void detach() { _owner = nullptr; }

private:
    AssetsManager* _owner;
    Scheduler* _scheduler;
    std::mutex _mutex;
    std::deque<Message> _queue;
};

AssetsManager::AssetsManager(const char* packageBaseUrl, const char* versionFileUrl, const char* storagePath)
    : _storageDir(storagePath ? storagePath : ""),
      _versionUrl(versionFileUrl ? versionFileUrl : ""),
      _packageBase(packageBaseUrl ? packageBaseUrl : "") {
    if (!_storageDir.empty() && _storageDir.back() != '/') _storageDir += '/';
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _pump = adoptRetained(new Helper(this));
}

AssetsManager::~AssetsManager() {
    // A transfer in progress is cut short at its next progress call.
    _stopping = true;
    waitForWorker();
    _pump->detach();
}

void AssetsManager::waitForWorker() {
    if (_worker.joinable()) _worker.join();
}

void AssetsManager::releaseTransfer() { _transfer.reset(); }

bool AssetsManager::checkUpdate() {
    UserDefault* defaults = UserDefault::getInstance();
    const std::string installed = defaults->getStringForKey(kInstalledVersionKey);
    if (_versionUrl.empty()) return false;
    _transfer = std::make_unique<Transfer>();
    if (!_transfer->handle) {
        releaseTransfer();
        return false;
    }
    _versionText.clear();
    if (!_transfer->configure(_versionUrl, _connectTimeout) ||
        !_transfer->readVersion(_versionText,
                                os::Settings::instance().getInt(kCheckTimeoutSetting, kDefaultCheckTimeout)) ||
        !_transfer->perform("update check")) {
        // What a cut-short check read is no version.
        _versionText.clear();
        postError(NETWORK);
        releaseTransfer();
        return false;
    }
    trimTrailing(_versionText);
    if (_versionText == installed) {
        postError(NO_NEW_VERSION);
        prependStoragePath();
        releaseTransfer();
        return false;
    }
    // Junk (an error page, an empty file) must neither steer the package URL nor wipe the update.
    if (!isDecimal(_versionText)) {
        tessera::log("update check failed: the VERSION file is not a version number (host %s)",
                     _transfer->host().c_str());
        postError(NETWORK);
        releaseTransfer();
        return false;
    }
    // Versions are read as 64-bit numbers (an earlier version file may hold more than an int)
    // and compared without subtracting, so no pair of them overflows.
    const long long server = std::strtoll(_versionText.c_str(), nullptr, 10);
    const long long current = std::strtoll(installed.c_str(), nullptr, 10);
    if (server >= 2 && current == server - 1) {
        _chosenPackageUrl = _packageBase + _versionText + "_" + installed + ".zip";
        return true;
    }
    _chosenPackageUrl = _packageBase + _versionText + "_0.zip";
    FileUtils* files = FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + kStorageFolderName;
    files->removePath(folder);
    // The folder is empty now: whatever was installed is gone.
    defaults->setStringForKey(kInstalledVersionKey, "0");
    defaults->flush();
    if (!makeUpdateDirectory(folder)) {
        postError(CREATE_FILE);
        releaseTransfer();
        return false;
    }
    return true;
}

void AssetsManager::update() {
    if (_busy) return;
    _busy = true;
    // A finished worker may still be on its way out after posting its last message.
    waitForWorker();
    if (_versionUrl.empty() || !checkUpdate()) {
        _busy = false;
        return;
    }
    _pendingVersion = UserDefault::getInstance()->getStringForKey(kDownloadedVersionKey);
    _worker = std::thread([this] { downloadAndUnpack(); });
}

void AssetsManager::downloadAndUnpack() {
    // A package downloaded completely in an earlier run is unpacked without a new download, but
    // only when it is still there (a full package's check has just emptied the folder).
    bool pending = _pendingVersion == _versionText;
    if (pending) {
        FILE* existing = std::fopen(temporaryPackagePath().c_str(), "rb");
        pending = existing != nullptr;
        if (existing) std::fclose(existing);
    }
    if (!pending) {
        if (!downloadPackage()) return;
        post(MSG_DOWNLOADED);
    } else {
        releaseTransfer();
    }
    bool unpacked = verifyPackage() && unpackPackage();
    // Cleared before the last message, so a retry that message allows is not refused.
    _busy = false;
    if (unpacked) {
        post(MSG_SUCCEEDED);
    } else {
        postError(UNCOMPRESS);
    }
}

bool AssetsManager::downloadPackage() {
    FILE* file = std::fopen(temporaryPackagePath().c_str(), "wb");
    if (!file) {
        releaseTransfer();
        _busy = false;
        postError(CREATE_FILE);
        return false;
    }
    auto progress = +[](void* data, curl_off_t total, curl_off_t downloaded, curl_off_t, curl_off_t) -> int {
        auto* self = static_cast<AssetsManager*>(data);
        if (self->_stopping) return 1;
        self->post(MSG_PROGRESS, clampToInt(downloaded), clampToInt(total));
        return 0;
    };
    CURL* handle = _transfer->handle;
    bool ok = _transfer->configure(_chosenPackageUrl, _connectTimeout) &&
              curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeToFile) == CURLE_OK &&
              curl_easy_setopt(handle, CURLOPT_WRITEDATA, file) == CURLE_OK &&
              curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
              curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, progress) == CURLE_OK &&
              curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this) == CURLE_OK &&
              _transfer->perform("update download");
    releaseTransfer();
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        _busy = false;
        postError(NETWORK);
    }
    return ok;
}

bool AssetsManager::verifyPackage() const {
    auto digests = os::Settings::instance().get(kPackageDigestsSetting);
    if (!digests || !digests->is_array() || digests->empty()) return true;
    const std::string actual = sha256Hex(temporaryPackagePath());
    if (actual.empty()) return false;
    for (const auto& entry : *digests) {
        if (!entry.is_string()) continue;
        std::string expected = entry.get<std::string>();
        std::transform(expected.begin(), expected.end(), expected.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (expected == actual) return true;
    }
    return false;
}

bool AssetsManager::unpackPackage() {
    unzFile zip = unzOpen64(temporaryPackagePath().c_str());
    if (!zip) return isEmptyArchive(temporaryPackagePath());
    auto fail = [&] {
        unzClose(zip);
        return false;
    };
    unz_global_info64 global;
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) return fail();
    if (global.number_entry == 0) {
        unzClose(zip);
        return true;
    }
    // Every name is checked before the first file is written, so a refused package writes
    // nothing. Refused: unreadable or too long, outside the storage folder, or the package itself
    // (it is still being read).
    std::vector<std::string> names;
    for (ZPOS64_T i = 0; i < global.number_entry; ++i) {
        std::string name;
        if (!readEntryName(zip, name)) return fail();
        if (name.find('\0') != std::string::npos || !isSafeEntryName(name) ||
            withoutDotComponents(name) == kTemporaryPackage)
            return fail();
        names.push_back(std::move(name));
        if (i + 1 < global.number_entry && unzGoToNextFile(zip) != UNZ_OK) return fail();
    }
    if (unzGoToFirstFile(zip) != UNZ_OK) return fail();

    // Entries are written into a staging folder beside the update folder and moved in only when
    // every one was read and its checksum matched, so a package refused midway writes nothing.
    const std::string staging = stagingPath();
    std::error_code ignored;
    std::filesystem::remove_all(staging, ignored);
    auto failStaged = [&] {
        unzClose(zip);
        std::error_code left;
        std::filesystem::remove_all(staging, left);
        return false;
    };
    if (!makeUpdateDirectory(staging)) return failStaged();
    std::vector<char> buffer(kCopyBufferSize);
    for (ZPOS64_T i = 0; i < global.number_entry; ++i) {
        const std::string& name = names[static_cast<size_t>(i)];
        const std::string target = staging + "/" + name;
        if (name.back() == '/') {
            if (!makeUpdateDirectories(staging, name)) return failStaged();
        } else {
            const size_t lastSlash = name.rfind('/');
            if (lastSlash != std::string::npos && !makeUpdateDirectories(staging, name.substr(0, lastSlash + 1)))
                return failStaged();
            if (unzOpenCurrentFile(zip) != UNZ_OK) return failStaged();
            FILE* out = std::fopen(target.c_str(), "wb");
            if (!out) {
                unzCloseCurrentFile(zip);
                return failStaged();
            }
            bool copied = true;
            for (;;) {
                int read = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
                if (read < 0) {
                    copied = false;
                    break;
                }
                if (read == 0) break;
                if (std::fwrite(buffer.data(), 1, static_cast<size_t>(read), out) != static_cast<size_t>(read)) {
                    copied = false;
                    break;
                }
            }
            copied = std::fclose(out) == 0 && copied;
            // The entry's checksum is checked on closing: a damaged entry is no success.
            int closed = unzCloseCurrentFile(zip);
            if (!copied || closed != UNZ_OK) return failStaged();
        }
        if (i + 1 < global.number_entry && unzGoToNextFile(zip) != UNZ_OK) return failStaged();
    }
    unzClose(zip);
    const bool moved = moveStagedInto(staging, _storageDir);
    std::filesystem::remove_all(staging, ignored);
    return moved;
}

std::string AssetsManager::stagingPath() const {
    std::string folder = _storageDir;
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder + kStagingSuffix;
}

void AssetsManager::prependStoragePath() {
    FileUtils* files = FileUtils::getInstance();
    std::vector<std::string> paths = files->getSearchPaths();
    paths.insert(paths.begin(), _storageDir);
    files->setSearchPaths(paths);
}

void AssetsManager::post(int kind, int a, int b) { _pump->postMessage({kind, a, b}); }

void AssetsManager::postError(int code) { post(MSG_ERROR, code); }

void AssetsManager::handleMessage(int kind, int a, int b) {
    UserDefault* defaults = UserDefault::getInstance();
    switch (kind) {
        case MSG_SUCCEEDED:
            finishUpdate();
            break;
        case MSG_DOWNLOADED:
            if (_delegate) _delegate->onDownloadFinished();
            defaults->setStringForKey(kDownloadedVersionKey, _versionText);
            defaults->flush();
            break;
        case MSG_PROGRESS:
            if (_delegate) _delegate->onProgress(a, b);
            break;
        case MSG_ERROR:
            if (!_delegate) break;
            defaults->setStringForKey(kDownloadedVersionKey, "");
            defaults->flush();
            if (a != NO_NEW_VERSION) std::remove(temporaryPackagePath().c_str());
            _delegate->onError(a);
            break;
        default:
            break;
    }
}

void AssetsManager::finishUpdate() {
    UserDefault* defaults = UserDefault::getInstance();
    defaults->setStringForKey(kInstalledVersionKey, _versionText);
    defaults->setStringForKey(kDownloadedVersionKey, "");
    defaults->flush();
    prependStoragePath();
    std::remove(temporaryPackagePath().c_str());
    if (_delegate) _delegate->onSuccess();
}

}  // namespace tessera::extension
