#pragma once
// A WebSocket client connection over libwebsockets. Each socket has one worker thread that owns a
// libwebsockets client context, connects and services it; events (open, message, error, close)
// reach the delegate on the main thread, one per frame. Main-thread calls (send, close) wake the
// worker at once.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "tessera/base/Retained.h"

struct lws;
struct lws_context;
struct lws_protocols;

namespace tessera::extension {

class WsThreadHelper;
struct WsMessage;

class WebSocket {
public:
    enum class State { CONNECTING = 0, OPEN = 1, CLOSING = 2, CLOSED = 3 };
    enum class ErrorCode { CONNECTION_FAILURE = 1 };

    // One received message: a text carries one NUL after its `len` bytes, a binary exactly `len`.
    struct Data {
        const char* bytes = nullptr;
        size_t len = 0;
        bool isBinary = false;
    };

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void onOpen(WebSocket* socket) = 0;
        virtual void onMessage(WebSocket* socket, const Data& data) = 0;
        // The delegate may destroy the socket in here.
        virtual void onClose(WebSocket* socket) = 0;
        virtual void onError(WebSocket* socket, ErrorCode error) = 0;
    };

    WebSocket();
    // Closes (no second onClose after one was delivered) and waits for the worker.
    virtual ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Parses the URL, builds the protocol table ("default-protocol" when the list is absent or
    // empty) and starts the worker. Always true: a connection that fails reaches the delegate as
    // onError then onClose.
    bool init(Delegate& delegate, const std::string& url,
              const std::vector<std::string>* protocols = nullptr);

    // Queued only while OPEN; dropped silently otherwise.
    void send(const std::string& text);
    void send(const unsigned char* bytes, unsigned int length);

    // Stops the delivery of queued events; for a socket not yet closing or closed, marks it
    // CLOSED, waits for the worker (it wakes at once) and calls onClose before returning.
    void close();

    State getReadyState() const { return _readyState.load(); }

    // The parts of a "ws://" or "wss://" URL: the port from the authority alone (80 for ws and
    // 443 for wss by default), the path "/" and what follows the first "/".
    struct Address {
        std::string host;
        int port = 80;
        std::string path = "/";
        bool secure = false;
    };
    static Address parseUrl(const std::string& url);

    const std::string& getHost() const { return _host; }
    int getPort() const { return _port; }
    const std::string& getPath() const { return _path; }
    bool isSecure() const { return _secure; }

    // Worker thread.
    virtual void onSubThreadStarted();
    // One service pass; true when the worker should end.
    virtual bool onSubThreadLoop();
    virtual void onSubThreadEnded();
    // Main thread: one message from the worker.
    virtual void onUIThreadReceiveMessage(WsMessage* message);

    // libwebsockets' protocol callback, on the worker.
    int onSocketCallback(lws* wsi, int reason, void* in, size_t length);

private:
    void queueToMain(int kind);
    void wakeWorker();
    void endServicePass(lws* wsi);

    std::atomic<State> _readyState{State::CONNECTING};
    std::string _host;
    int _port = 80;
    std::string _path = "/";
    bool _secure = false;
    tessera::Retained<WsThreadHelper> _helper;
    lws* _wsi = nullptr;
    lws_context* _context = nullptr;
    // Guards _context between the worker (creates, destroys) and the main thread (wakes it).
    std::mutex _contextMutex;
    Delegate* _delegate = nullptr;
    std::vector<std::string> _protocolNames;
    std::vector<lws_protocols> _protocols;

    // Worker-thread state.
    bool _opened = false;
    bool _errorQueued = false;
    bool _closeQueued = false;
    std::vector<char> _incoming;
    bool _incomingBinary = false;
    bool _incomingStarted = false;
};

}  // namespace tessera::extension
