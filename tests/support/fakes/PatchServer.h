#pragma once
// The patch server as a loopback fake: an in-process HTTPS server (cpp-httplib with OpenSSL) on
// 127.0.0.1 that serves "VERSION" and zip packages under /srvn/pesko/v1.2.1/, with switches for
// the ways a real one fails. Packages are built at test time with buildZip.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace vorta::test {

class PatchServer {
public:
    // How a file's body is sent.
    enum class Body {
        Whole,         // in one piece
        Chunks,        // with its length, in 1 KiB writes (libcurl reports progress many times)
        Stall,         // the headers with the length, then nothing until the server stops
        CloseMidBody,  // the headers with the length, half the bytes, then the connection closes
        Trickle,       // the headers with the length, then one byte a second
    };

    // Serves with the given PEM certificate and key, on `port` (0: a free one).
    PatchServer(const std::string& certFile, const std::string& keyFile, int port = 0);
    ~PatchServer();
    PatchServer(const PatchServer&) = delete;
    PatchServer& operator=(const PatchServer&) = delete;

    static constexpr const char* kPath = "/srvn/pesko/v1.2.1/";

    int port() const { return _port; }
    // "https://127.0.0.1:<port>": the patch-server address the client is configured with.
    std::string address() const;
    std::string packageBase() const { return address() + kPath; }
    std::string versionUrl() const { return packageBase() + "VERSION"; }

    // The body of VERSION (exactly these bytes).
    void setVersion(std::string text);
    // A file under the path ("5_0.zip"); absent files answer 404.
    void setFile(const std::string& name, std::string bytes);
    // Answers the file with this status (its body "status <n>"); 0 serves it again.
    void setStatus(const std::string& name, int status);
    void setBody(const std::string& name, Body body);
    // While a file is held, its requests wait before anything is answered; releasing lets them on.
    void hold(const std::string& name, bool held);
    // File names requested so far, in order.
    std::vector<std::string> requests() const;
    void clearRequests();

private:
    struct File {
        std::string bytes;
        int status = 0;
        Body body = Body::Whole;
        bool held = false;
    };
    void start(int port);

    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    bool _stopping = false;
    std::map<std::string, File> _files;
    std::vector<std::string> _requests;
};

// A zip archive in memory, entries stored deflated in the given order; a name ending in "/" is a
// folder entry. Names are written exactly as given ("../x" and "/abs" included).
std::string buildZip(const std::vector<std::pair<std::string, std::string>>& entries);

// A port on 127.0.0.1 where nothing listens.
int closedPort();

}  // namespace vorta::test
