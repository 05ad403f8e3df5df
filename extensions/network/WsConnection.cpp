#include "extensions/network/WsConnection.h"

#include <libwebsockets.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace tessera::extension {

namespace {

int wsConnectionCallback(lws* wsi, lws_callback_reasons reason, void*, void* in, size_t length) {
    lws_context* context = wsi ? lws_get_context(wsi) : nullptr;
    auto* connection = context ? static_cast<WsConnection*>(lws_context_user(context)) : nullptr;
    return connection != nullptr ? connection->onSocketCallback(wsi, reason, in, length) : 0;
}

// The workers still running. Never destroyed: a worker may end while the process exits.
struct WsWorkerCount {
    std::mutex mutex;
    std::condition_variable ended;
    int live = 0;
};

WsWorkerCount& wsWorkerCount() {
    static auto* count = new WsWorkerCount();
    return *count;
}

// At exit: a worker of a closed socket may still be in a name lookup; it gets a second to end.
constexpr std::chrono::seconds kExitWait{1};

void waitForWsWorkersAtExit() {
    WsWorkerCount& count = wsWorkerCount();
    std::unique_lock<std::mutex> lock(count.mutex);
    count.ended.wait_for(lock, kExitWait, [&] { return count.live == 0; });
}

// Seconds a refused connection may take to send its close.
constexpr int kRefusedCloseSeconds = 5;

// A callback that ends the connection makes the current service pass return at once: a
// connection ended from a timer would otherwise leave the worker waiting for the next event.
void endServicePass(lws* wsi) {
    if (wsi != nullptr) lws_cancel_service(lws_get_context(wsi));
}

}  // namespace

WsConnection::WsConnection(Options options) : _options(std::move(options)) {
    for (const std::string& name : _options.protocols) {
        lws_protocols record{};
        record.name = name.c_str();
        record.callback = wsConnectionCallback;
        _protocols.push_back(record);
    }
    _protocols.push_back(lws_protocols{});
}

WsConnection::~WsConnection() = default;

void WsConnection::start(const std::shared_ptr<WsConnection>& connection) {
    static const bool registered = [] {
        std::atexit(waitForWsWorkersAtExit);
        return true;
    }();
    (void)registered;
    WsWorkerCount& count = wsWorkerCount();
    {
        std::lock_guard<std::mutex> lock(count.mutex);
        ++count.live;
    }
    std::thread([held = connection]() mutable {
        held->run();
        held.reset();  // last: the state goes before the worker says it ended
        WsWorkerCount& count = wsWorkerCount();
        std::lock_guard<std::mutex> lock(count.mutex);
        --count.live;
        count.ended.notify_all();
    }).detach();
}

int WsConnection::liveWorkers() {
    WsWorkerCount& count = wsWorkerCount();
    std::lock_guard<std::mutex> lock(count.mutex);
    return count.live;
}

void WsConnection::abandon() {
    _abandoned = true;
    _state = State::CLOSED;
    wake();
}

void WsConnection::wake() {
    std::lock_guard<std::mutex> lock(_contextMutex);
    if (_context != nullptr) lws_cancel_service(_context);
}

void WsConnection::postToWorker(std::unique_ptr<WsMessage> message) {
    {
        std::lock_guard<std::mutex> lock(_workerMutex);
        _workerQueue.push_back(std::move(message));
    }
    wake();
}

std::unique_ptr<WsMessage> WsConnection::takeForMain() {
    std::lock_guard<std::mutex> lock(_uiMutex);
    if (_uiQueue.empty()) return nullptr;
    std::unique_ptr<WsMessage> message = std::move(_uiQueue.front());
    _uiQueue.pop_front();
    _uiQueuedBytes -= message->bytes.size() + kMessageCost;
    return message;
}

std::unique_ptr<WsMessage> WsConnection::takeForWorker() {
    std::lock_guard<std::mutex> lock(_workerMutex);
    if (_workerQueue.empty()) return nullptr;
    std::unique_ptr<WsMessage> message = std::move(_workerQueue.front());
    _workerQueue.pop_front();
    return message;
}

bool WsConnection::hasWorkForWorker() {
    std::lock_guard<std::mutex> lock(_workerMutex);
    return !_workerQueue.empty();
}

void WsConnection::moveTo(State to) {
    State current = _state.load();
    while (current != State::CLOSED && !_state.compare_exchange_weak(current, to)) {
    }
}

void WsConnection::run() {
    connect();
    while (!_quit && !serviceOnce()) {
    }
    finish();
}

void WsConnection::connect() {
    lws_context_creation_info info{};
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = _protocols.data();
    info.gid = -1;
    info.uid = -1;
    info.user = this;
    info.timeout_secs = _options.handshakeTimeout;
    info.connect_timeout_secs = _options.handshakeTimeout;
    if (_options.address.secure) {
        info.options |= LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
        if (!_options.caFile.empty()) info.client_ssl_ca_filepath = _options.caFile.c_str();
    }
    {
        std::lock_guard<std::mutex> lock(_contextMutex);
        if (state() == State::CLOSED) return;  // closed before the worker began
        _context = lws_create_context(&info);
    }
    if (_context == nullptr) {
        moveTo(State::CLOSING);
        queueToMain(WsMessage::ERROR);
        return;
    }
    std::string joined;
    for (const std::string& name : _options.protocols) {
        if (!joined.empty()) joined += ", ";
        joined += name;
    }
    const WebSocket::Address& address = _options.address;
    lws_client_connect_info connect{};
    connect.context = _context;
    connect.address = address.host.c_str();
    connect.port = address.port;
    connect.ssl_connection = address.secure ? LCCSCF_USE_SSL : 0;
    connect.path = address.path.c_str();
    connect.host = address.host.c_str();
    connect.origin = address.host.c_str();
    connect.protocol = joined.c_str();
    connect.ietf_version_or_minus_one = -1;
    // Resolves the host on this thread: the owner may close meanwhile, which it does at once.
    _wsi = lws_client_connect_via_info(&connect);
    if (_wsi == nullptr && !_errorQueued) {
        moveTo(State::CLOSING);
        queueToMain(WsMessage::ERROR);
    }
}

bool WsConnection::serviceOnce() {
    State current = state();
    if (_context == nullptr || _wsi == nullptr || current == State::CLOSED) return true;
    // A refused message closes through libwebsockets (the close frame goes out first); any other
    // closing connection ends here.
    if (current == State::CLOSING && !_failing) return true;
    // Blocks until the connection has something to do or the main thread wakes it.
    lws_service(_context, 0);
    return false;
}

void WsConnection::finish() {
    {
        std::lock_guard<std::mutex> lock(_contextMutex);
        if (_context != nullptr) {
            lws_context_destroy(_context);
            _context = nullptr;
            _wsi = nullptr;
        }
    }
    // A connection that never opened reports its failure; every connection ends with one close.
    if (!_opened) queueToMain(WsMessage::ERROR);
    queueToMain(WsMessage::CLOSE);
}

void WsConnection::queueToMain(int kind, const char* reason) {
    if (_abandoned) return;  // the owner closed: nobody reads the queue again
    if (kind == WsMessage::ERROR) {
        if (_errorQueued) return;
        _errorQueued = true;
    } else if (kind == WsMessage::CLOSE) {
        if (_closeQueued) return;
        _closeQueued = true;
    }
    auto message = std::make_unique<WsMessage>();
    message->kind = kind;
    if (reason != nullptr) message->bytes.assign(reason, reason + std::strlen(reason) + 1);
    std::lock_guard<std::mutex> lock(_uiMutex);
    _uiQueuedBytes += message->bytes.size() + kMessageCost;
    _uiQueue.push_back(std::move(message));
}

// Ends the connection as a failed one: the peer is told 1009 ("message too big"), the owner gets
// an error and then the close. Nothing more is read; the close goes out from the next writeable
// callback (libwebsockets 4.1 frees a buffer twice when a receive callback asks for the close).
int WsConnection::refuseMessage(lws* wsi, const char* why) {
    _failing = true;
    std::vector<char>().swap(_incoming);
    _incomingStarted = false;
    moveTo(State::CLOSING);
    queueToMain(WsMessage::ERROR, why);
    lws_rx_flow_control(wsi, 0);
    lws_callback_on_writable(wsi);
    // A peer that takes nothing more is dropped after a while: the close arrives either way.
    lws_set_timeout(wsi, PENDING_TIMEOUT_CLOSE_SEND, kRefusedCloseSeconds);
    return 0;
}

int WsConnection::receive(lws* wsi, const char* bytes, size_t length) {
    if (_failing) return 0;  // what still arrives after the refusal is dropped
    if (!_incomingStarted) {
        _incomingStarted = true;
        _incomingBinary = lws_frame_is_binary(wsi) != 0;
        _incoming.clear();
    }
    // The frame's own length tells early when a message cannot fit.
    size_t limit = _options.maxMessageBytes;
    size_t remaining = lws_remaining_packet_payload(wsi);
    if (_incoming.size() > limit || length > limit - _incoming.size() ||
        remaining > limit - _incoming.size() - length) {
        return refuseMessage(wsi, "a message is larger than net.maxMessageBytes");
    }
    if (bytes != nullptr && length > 0) _incoming.insert(_incoming.end(), bytes, bytes + length);
    // libwebsockets hands a long message over in pieces: deliver it whole.
    if (!lws_is_final_fragment(wsi) || remaining != 0) return 0;
    _incomingStarted = false;
    if (_incoming.empty()) return 0;
    auto message = std::make_unique<WsMessage>();
    message->kind = WsMessage::MESSAGE;
    message->length = _incoming.size();
    message->isBinary = _incomingBinary;
    message->bytes = std::move(_incoming);
    _incoming = std::vector<char>();
    if (!message->isBinary) message->bytes.push_back('\0');
    if (_abandoned) return 0;
    {
        std::lock_guard<std::mutex> lock(_uiMutex);
        size_t cost = message->bytes.size() + kMessageCost;
        if (cost <= _options.maxQueuedBytes && _uiQueuedBytes <= _options.maxQueuedBytes - cost) {
            _uiQueuedBytes += cost;
            _uiQueue.push_back(std::move(message));
            return 0;
        }
    }
    return refuseMessage(wsi, "the messages waiting for delivery are more than four times net.maxMessageBytes");
}

int WsConnection::onSocketCallback(lws* wsi, int reason, void* in, size_t length) {
    switch (reason) {
        case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
            moveTo(State::CLOSING);
            if (!_opened) queueToMain(WsMessage::ERROR);
            endServicePass(wsi);
            break;
        case LWS_CALLBACK_CLIENT_ESTABLISHED: {
            _wsi = wsi;
            _opened = true;
            State expected = State::CONNECTING;
            _state.compare_exchange_strong(expected, State::OPEN);
            queueToMain(WsMessage::OPEN);
            lws_callback_on_writable(wsi);
            break;
        }
        case LWS_CALLBACK_CLOSED:
        case LWS_CALLBACK_CLIENT_CLOSED:
            _quit = true;
            if (state() != State::CLOSED) {
                _state = State::CLOSED;
                queueToMain(WsMessage::CLOSE);
            }
            endServicePass(wsi);
            break;
        case LWS_CALLBACK_CLIENT_RECEIVE:
            return receive(wsi, static_cast<const char*>(in), length);
        case LWS_CALLBACK_CLIENT_WRITEABLE: {
            if (_failing) {
                static const char kReason[] = "message too big";
                lws_close_reason(wsi, LWS_CLOSE_STATUS_MESSAGE_TOO_LARGE,
                                 reinterpret_cast<unsigned char*>(const_cast<char*>(kReason)), sizeof kReason - 1);
                return -1;  // libwebsockets sends the close with the reason above, then closes
            }
            // One message per writeable callback; the next one asks for another.
            std::unique_ptr<WsMessage> message = takeForWorker();
            if (message && (message->kind == WsMessage::SEND_TEXT || message->kind == WsMessage::SEND_BINARY)) {
                std::vector<unsigned char> buffer(LWS_PRE + message->length);
                std::memcpy(buffer.data() + LWS_PRE, message->bytes.data(), message->length);
                lws_write(wsi, buffer.data() + LWS_PRE, message->length,
                          message->kind == WsMessage::SEND_TEXT ? LWS_WRITE_TEXT : LWS_WRITE_BINARY);
            }
            if (hasWorkForWorker()) lws_callback_on_writable(wsi);
            break;
        }
        case LWS_CALLBACK_WSI_DESTROY:
            // The connection is gone, whatever libwebsockets reported before.
            if (wsi == _wsi) {
                _wsi = nullptr;
                _quit = true;
                if (state() != State::CLOSED) {
                    if (!_opened) queueToMain(WsMessage::ERROR);
                    _state = State::CLOSED;
                    queueToMain(WsMessage::CLOSE);
                }
                endServicePass(wsi);
            }
            break;
        case LWS_CALLBACK_EVENT_WAIT_CANCELLED:
            // The main thread queued something (or is closing: the loop sees the state).
            if (_opened && _wsi != nullptr && state() == State::OPEN && hasWorkForWorker()) {
                lws_callback_on_writable(_wsi);
            }
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace tessera::extension
