#pragma once
// A WebSocket client connection over libwebsockets. Each socket has one worker thread that owns a
// libwebsockets client context, connects and services it; events (open, message, error, close)
// reach the delegate on the main thread, one per frame. Main-thread calls (send, close) wake the
// worker at once, and close() never waits for it: the worker keeps what it shares with the socket
// (WsConnection) and ends by itself.
//
// A message larger than the setting "net.maxMessageBytes" (default 4 MiB), or one that would make
// the messages waiting for delivery more than four times that, ends the connection as a failed
// one: the peer is told 1009 ("message too big"), the delegate gets onError, then onClose.
#include <memory>
#include <string>
#include <vector>

#include "tessera/base/Retained.h"

namespace tessera::extension {

class WsConnection;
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
    // Closes (no second onClose after one was delivered); never waits for the worker.
    virtual ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Parses the URL, builds the protocol list ("default-protocol" when the list is absent or
    // empty) and starts the worker. False, with nothing started, when the URL or a protocol could
    // write a handshake line of its own (see refusal); otherwise true, and a connection that fails
    // reaches the delegate as onError then onClose.
    bool init(Delegate& delegate, const std::string& url,
              const std::vector<std::string>* protocols = nullptr);

    // Queued only while OPEN; dropped silently otherwise.
    void send(const std::string& text);
    void send(const unsigned char* bytes, unsigned int length);

    // Stops the delivery of queued events; unless onClose was delivered already, marks the socket
    // CLOSED, tells the worker to end (without waiting for it) and calls onClose before returning.
    void close();

    State getReadyState() const;

    // The parts of a "ws://" or "wss://" URL: the port from the authority alone (80 for ws and
    // 443 for wss by default), the path "/" and what follows the first "/".
    struct Address {
        std::string host;
        int port = 80;
        std::string path = "/";
        bool secure = false;
    };
    static Address parseUrl(const std::string& url);
    // Why a URL and its protocols cannot make a handshake, or "" when they can: a space or a
    // control character in the host, path or query, or a protocol name that is not a token.
    static std::string refusal(const std::string& url, const std::vector<std::string>* protocols);

    const std::string& getHost() const { return _address.host; }
    int getPort() const { return _address.port; }
    const std::string& getPath() const { return _address.path; }
    bool isSecure() const { return _address.secure; }

    // Main thread: one message from the worker.
    virtual void onUIThreadReceiveMessage(WsMessage* message);

    // Workers of sockets (closed or not) that have not ended yet (tests and diagnostics).
    static int liveWorkers();

private:
    void deliverClose();

    Address _address;
    std::shared_ptr<WsConnection> _connection;
    tessera::Retained<WsThreadHelper> _helper;
    Delegate* _delegate = nullptr;
    bool _closeDelivered = false;
};

}  // namespace tessera::extension
