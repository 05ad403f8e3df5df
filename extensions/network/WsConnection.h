#pragma once
// What a WebSocket and its worker thread share: the connection's address and limits, its ready
// state, the two message queues and the libwebsockets context the worker runs. The worker holds
// it until it ends, so a socket closed (and destroyed) while its worker still resolves a name or
// connects frees nothing the worker uses: close() never waits for the worker. The worker is
// detached; at exit the process waits up to one second for the workers still ending, then leaves
// them.
#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "extensions/network/WebSocket.h"

struct lws;
struct lws_context;
struct lws_protocols;

namespace tessera::extension {

// One message between the threads; the send and message kinds carry bytes, an error may carry
// the reason the main thread logs.
struct WsMessage {
    enum Kind { SEND_TEXT = 0, SEND_BINARY = 1, OPEN = 2, MESSAGE = 3, ERROR = 4, CLOSE = 5 };
    int kind = OPEN;
    // The bytes; a received or queued text carries one NUL after its `length` bytes.
    std::vector<char> bytes;
    size_t length = 0;
    bool isBinary = false;
};

class WsConnection {
public:
    using State = WebSocket::State;

    struct Options {
        WebSocket::Address address;
        std::vector<std::string> protocols;  // never empty
        unsigned handshakeTimeout = 20;      // seconds to connect and finish the handshake
        std::string caFile;
        size_t maxMessageBytes = 0;  // the largest message taken
        size_t maxQueuedBytes = 0;   // what may wait for the main thread, messages counted with
                                     // kMessageCost bytes of bookkeeping each
    };
    static constexpr size_t kMessageCost = 128;

    explicit WsConnection(Options options);
    ~WsConnection();
    WsConnection(const WsConnection&) = delete;
    WsConnection& operator=(const WsConnection&) = delete;

    // Starts the worker, which keeps the connection until it ends.
    static void start(const std::shared_ptr<WsConnection>& connection);
    // Workers that have not ended yet (tests and diagnostics).
    static int liveWorkers();

    State state() const { return _state.load(); }

    // Main thread. The owner is done with the connection: the state becomes CLOSED, the worker
    // wakes, ends at its next pass and queues nothing more.
    void abandon();
    // The owner delivered the close: the state reads CLOSED from now on.
    void markClosed() { _state = State::CLOSED; }
    void postToWorker(std::unique_ptr<WsMessage> message);
    // The next message for the main thread, or null.
    std::unique_ptr<WsMessage> takeForMain();

    // libwebsockets' protocol callback, on the worker.
    int onSocketCallback(lws* wsi, int reason, void* in, size_t length);

private:
    void run();
    void connect();
    bool serviceOnce();  // true when the worker should end
    void finish();
    void wake();

    // Moves to `to` unless the connection is already CLOSED (the owner's close wins).
    void moveTo(State to);
    void queueToMain(int kind, const char* reason = nullptr);
    int refuseMessage(lws* wsi, const char* why);
    int receive(lws* wsi, const char* bytes, size_t length);
    std::unique_ptr<WsMessage> takeForWorker();
    bool hasWorkForWorker();

    const Options _options;
    std::vector<lws_protocols> _protocols;
    std::atomic<State> _state{State::CONNECTING};
    std::atomic<bool> _abandoned{false};

    std::mutex _uiMutex;
    std::deque<std::unique_ptr<WsMessage>> _uiQueue;
    size_t _uiQueuedBytes = 0;
    std::mutex _workerMutex;
    std::deque<std::unique_ptr<WsMessage>> _workerQueue;

    // Guards _context between the worker (creates, destroys) and the main thread (wakes it).
    std::mutex _contextMutex;
    lws_context* _context = nullptr;

    // Worker-thread state.
    lws* _wsi = nullptr;
    bool _quit = false;
    bool _opened = false;
    bool _failing = false;  // a message was refused: the close (1009) is under way
    bool _errorQueued = false;
    bool _closeQueued = false;
    std::vector<char> _incoming;
    bool _incomingBinary = false;
    bool _incomingStarted = false;
};

}  // namespace tessera::extension
