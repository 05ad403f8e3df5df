#pragma once
// The resource update downloader. It fetches the patch server's version file, compares it with the
// installed resource version (user default "current-version-code_1.2.1"), chooses an incremental
// ("<server>_<installed>.zip") or a full ("<server>_0.zip") package, downloads it on a worker
// thread with progress, unpacks it into the storage folder, records the version and puts the
// storage folder first in the file search paths.
//
// Threads: the version check runs on the calling (main) thread and blocks it for the transfer;
// the download and the unpacking run on one worker, which only posts messages. A per-frame pump on
// the main thread hands one message a frame to the delegate, keeping only the newest progress
// report; every delegate call, user-default write and search-path change happens there.
//
// Transfers are HTTPS only, with peer and host verification always on (the trusted roots are the
// setting "net.caFile"), no redirects, an HTTP status outside 2xx counted as a network failure and
// a low-speed limit ("update.lowSpeedLimit" bytes/s for "update.lowSpeedTime" s, 1 and 30 by
// default). The version check, which holds the main thread, reads a version and not a stream: a
// version file longer than kMaxVersionFileBytes, or one that has not arrived within
// "update.checkTimeout" seconds (5 by default) of the connection, is a failed check (NETWORK).
// When the setting "update.packageSha256" lists SHA-256 digests (hex), a package whose
// digest is not among them is refused before anything is unpacked.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "tessera/base/Retained.h"

namespace tessera::extension {

// The downloader's caller. Called on the main thread only.
class AssetsManagerDelegateProtocol {
public:
    // The update ended with an AssetsManager::ErrorCode.
    virtual void onError(int errorCode) = 0;
    // Bytes of the package received so far and its size (0 until known).
    virtual void onProgress(int downloaded, int total) = 0;
    // The package is unpacked and its version recorded.
    virtual void onSuccess() = 0;
    // The package is downloaded; unpacking begins.
    virtual void onDownloadFinished() = 0;

protected:
    ~AssetsManagerDelegateProtocol() = default;
};

class AssetsManager {
public:
    enum ErrorCode {
        // The temporary package (or the storage folder of a full package) cannot be made.
        CREATE_FILE = 0,
        // A transfer failed: no connection, TLS, status, a stall, a version text that is no number.
        NETWORK = 1,
        // The server's version is the installed one.
        NO_NEW_VERSION = 2,
        // The package cannot be verified, opened, read or written out, or holds an unsafe name.
        UNCOMPRESS = 3,
    };

    // The user-default keys and the files in the storage folder.
    static constexpr const char* kInstalledVersionKey = "current-version-code_1.2.1";
    static constexpr const char* kDownloadedVersionKey = "downloaded-version-code";
    static constexpr const char* kTemporaryPackage = "tessera-update-temp-package.zip";
    // Beside the update folder: where a package is unpacked before it is moved in.
    static constexpr const char* kStagingSuffix = ".unpacking";
    // The folder under the writable path that a full package empties.
    static constexpr const char* kStorageFolderName = "tmpdir";
    // The most bytes a version file may hold: a version number and its line end fit many times over.
    static constexpr size_t kMaxVersionFileBytes = 64;

    // `packageBaseUrl` ends with "/"; a "/" is added to a non-empty `storagePath` without one.
    AssetsManager(const char* packageBaseUrl, const char* versionFileUrl, const char* storagePath);
    // Waits for a running worker (its transfer is cut short) before anything goes.
    virtual ~AssetsManager();
    AssetsManager(const AssetsManager&) = delete;
    AssetsManager& operator=(const AssetsManager&) = delete;

    // Fetches the version file and chooses the package; true when one is due. Main thread.
    virtual bool checkUpdate();
    // A whole update: the check, then download and unpacking on the worker. Returns after the
    // check; does nothing while an update runs. Main thread.
    virtual void update();

    void setDelegate(AssetsManagerDelegateProtocol* delegate) { _delegate = delegate; }
    AssetsManagerDelegateProtocol* getDelegate() const { return _delegate; }
    // Seconds; 0 sets no connect time-out.
    void setConnectionTimeout(int seconds) { _connectTimeout = seconds; }
    int getConnectionTimeout() const { return _connectTimeout; }

    const std::string& getStorageDir() const { return _storageDir; }
    // The trimmed text of the last version file.
    const std::string& getVersion() const { return _versionText; }
    // The package URL the last successful check chose.
    const std::string& getChosenPackageUrl() const { return _chosenPackageUrl; }
    bool isBusy() const { return _busy.load(); }
    // Blocks until a running worker has posted its last message and ended (the destructor, and
    // tests that queue a whole run before the first frame).
    void waitForWorker();

    class Helper;

private:
    enum MessageKind { MSG_SUCCEEDED = 0, MSG_DOWNLOADED = 1, MSG_PROGRESS = 2, MSG_ERROR = 3 };
    struct Transfer;

    void downloadAndUnpack();
    bool downloadPackage();
    bool unpackPackage();
    std::string stagingPath() const;
    bool verifyPackage() const;
    void prependStoragePath();
    void postError(int code);
    void post(int kind, int a = 0, int b = 0);
    void finishUpdate();
    void handleMessage(int kind, int a, int b);
    void releaseTransfer();
    std::string temporaryPackagePath() const { return _storageDir + kTemporaryPackage; }

    std::string _storageDir;
    std::string _versionText;
    std::string _chosenPackageUrl;
    std::string _versionUrl;
    std::string _pendingVersion;
    std::string _packageBase;
    std::unique_ptr<Transfer> _transfer;
    Retained<Helper> _pump;
    int _connectTimeout = 0;
    AssetsManagerDelegateProtocol* _delegate = nullptr;
    std::atomic<bool> _busy{false};
    std::atomic<bool> _stopping{false};
    std::thread _worker;
};

// Creates a folder (the last path component only) with mode 0700. True when it was created or
// something already exists there.
bool makeUpdateDirectory(const std::string& path);

}  // namespace tessera::extension
