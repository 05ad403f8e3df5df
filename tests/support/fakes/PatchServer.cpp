/*
 * Serves named files over TLS from memory, with a status, a way of sending the body and a hold
 * that tests can set per file. The setters change a file's entry under the mutex; the request
 * handler records the name, waits while the file is held, copies the entry and answers from that
 * copy. One condition variable wakes both held requests and stalled bodies. Two helpers at the end
 * build zip bytes and find a port with no listener.
 */
#include "tests/support/fakes/PatchServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <minizip/zip.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vorta::test {

PatchServer::PatchServer(const std::string& certFile, const std::string& keyFile, int port)
    : _server(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())) {
    start(port);
}

PatchServer::~PatchServer() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Ends held, stalled and trickling replies; the join below would otherwise wait for a held
        // or stalled handler.
        _stopping = true;
    }
    _changed.notify_all();
    _server->stop();
    if (_thread.joinable()) _thread.join();
}

std::string PatchServer::address() const { return "https://127.0.0.1:" + std::to_string(_port); }

void PatchServer::setVersion(std::string text) { setFile("VERSION", std::move(text)); }

void PatchServer::setFile(const std::string& name, std::string bytes) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Creates the entry when the name is new, and otherwise keeps its status, body mode and hold.
    _files[name].bytes = std::move(bytes);
}

void PatchServer::setStatus(const std::string& name, int status) {
    std::lock_guard<std::mutex> lock(_mutex);
    _files[name].status = status;
}

void PatchServer::setBody(const std::string& name, Body body) {
    std::lock_guard<std::mutex> lock(_mutex);
    _files[name].body = body;
}

void PatchServer::hold(const std::string& name, bool held) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _files[name].held = held;
    }
    _changed.notify_all();
}

std::vector<std::string> PatchServer::requests() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
}

void PatchServer::clearRequests() {
    std::lock_guard<std::mutex> lock(_mutex);
    _requests.clear();
}

void PatchServer::start(int port) {
    httplib::Server& s = *_server;
    if (!s.is_valid()) throw std::runtime_error("patch server: the server cannot be made");
    s.Get(std::string(kPath) + "(.+)", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        File file;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            // Recorded before the wait, so a test can see that a held request has arrived.
            _requests.push_back(name);
            // The entry is looked up anew on each wake-up, because setters may change the table
            // during the wait. A name with no entry does not wait.
            _changed.wait(lock, [&] {
                auto held = _files.find(name);
                return _stopping || held == _files.end() || !held->second.held;
            });
            auto it = _files.find(name);
            if (it == _files.end()) {
                res.status = 404;
                res.set_content("not found", "text/plain");
                return;
            }
            // A copy, so that the body is sent without the mutex and later setter calls do not
            // affect this reply.
            file = it->second;
        }
        if (file.status != 0) {
            res.status = file.status;
            res.set_content("status " + std::to_string(file.status), "text/plain");
            return;
        }
        // Shared ownership, as the content providers run after this handler has returned.
        auto bytes = std::make_shared<std::string>(std::move(file.bytes));
        switch (file.body) {
            case Body::Whole:
                res.set_content(*bytes, "application/octet-stream");
                break;
            case Body::Chunks:
                res.set_content_provider(bytes->size(), "application/octet-stream",
                                         [bytes](size_t offset, size_t length, httplib::DataSink& sink) {
                                             // At most 1024 bytes a call: 2500 bytes go out as
                                             // 1024, 1024 and 452.
                                             return sink.write(bytes->data() + offset, std::min<size_t>(length, 1024));
                                         });
                break;
            case Body::Stall:
                // Announces one byte more than the file has and sends none, so even an empty file
                // leaves the client waiting until the server stops.
                res.set_content_provider(
                    bytes->size() + 1, "application/octet-stream",
                    [this](size_t, size_t, httplib::DataSink&) {
                        std::unique_lock<std::mutex> lock(_mutex);
                        _changed.wait(lock, [this] { return _stopping; });
                        return false;
                    });
                break;
            case Body::Trickle:
                res.set_content_provider(
                    bytes->size(), "application/octet-stream",
                    [this, bytes](size_t offset, size_t, httplib::DataSink& sink) {
                        std::unique_lock<std::mutex> lock(_mutex);
                        // Sends one byte a second; a stop during the pause ends the reply at once.
                        // The mutex is released before the write so that a slow client does not
                        // block other requests.
                        if (_changed.wait_for(lock, std::chrono::seconds(1), [this] { return _stopping; })) return false;
                        lock.unlock();
                        return sink.write(bytes->data() + offset, 1);
                    });
                break;
            case Body::CloseMidBody:
                res.set_content_provider(bytes->size(), "application/octet-stream",
                                         [bytes](size_t offset, size_t, httplib::DataSink& sink) {
                                             // With 10 bytes announced, the first call writes 5
                                             // and the call at offset 5 returns false, which ends
                                             // the reply short of the announced length.
                                             size_t half = bytes->size() / 2;
                                             if (offset >= half) return false;
                                             return sink.write(bytes->data() + offset, half - offset);
                                         });
                break;
        }
    });
    // Port 0 asks for any free port; a given port that cannot be bound becomes -1 and fails the
    // check below.
    _port = port == 0 ? s.bind_to_any_port("127.0.0.1") : (s.bind_to_port("127.0.0.1", port) ? port : -1);
    if (_port <= 0) throw std::runtime_error("patch server: no port");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string buildZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    char path[] = "/tmp/vorta-zip-XXXXXX";
    int fd = ::mkstemp(path);
    if (fd < 0) throw std::runtime_error("buildZip: no temporary file");
    ::close(fd);
    zipFile zip = zipOpen64(path, APPEND_STATUS_CREATE);
    if (!zip) throw std::runtime_error("buildZip: zipOpen");
    for (const auto& [name, content] : entries) {
        zip_fileinfo info{};
        if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, 0) != ZIP_OK ||
            (!content.empty() &&
             zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) != ZIP_OK) ||
            zipCloseFileInZip(zip) != ZIP_OK) {
            zipClose(zip, nullptr);
            throw std::runtime_error("buildZip: entry " + name);
        }
    }
    // Closing writes the archive's central directory, so the file is read back only afterwards.
    if (zipClose(zip, nullptr) != ZIP_OK) throw std::runtime_error("buildZip: zipClose");
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    std::remove(path);
    return out.str();
}

int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("closedPort: socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    // The socket is bound but never listens, and the number is read before it is closed;
    // connections to it are refused until something else listens there.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), size) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
        ::close(fd);
        throw std::runtime_error("closedPort: bind");
    }
    ::close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace vorta::test
