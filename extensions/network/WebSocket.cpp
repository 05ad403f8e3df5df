#include "extensions/network/WebSocket.h"

#include <libwebsockets.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "extensions/network/TlsSettings.h"
#include "extensions/network/WsThreadHelper.h"
#include "os/foundation/Settings.h"
#include "tessera/base/Create.h"

namespace tessera::extension {

namespace {

// Seconds a connection may take to connect and finish its handshake.
constexpr const char* kHandshakeTimeoutSetting = "websocket.handshakeTimeout";
constexpr long long kDefaultHandshakeTimeout = 20;

int socketCallback(lws* wsi, lws_callback_reasons reason, void*, void* in, size_t length) {
    lws_context* context = wsi ? lws_get_context(wsi) : nullptr;
    auto* socket = context ? static_cast<WebSocket*>(lws_context_user(context)) : nullptr;
    if (socket != nullptr) socket->onSocketCallback(wsi, reason, in, length);
    return 0;
}

// The library logs hosts and handshakes: nothing of a connection goes to the log.
void silenceLibrary() {
    static bool done = [] {
        lws_set_log_level(0, nullptr);
        return true;
    }();
    (void)done;
}

}  // namespace

WebSocket::WebSocket() = default;

WebSocket::~WebSocket() {
    close();
    if (_helper) {
        _helper->stopDelivery();
        _helper->waitForWorker();
    }
}

WebSocket::Address WebSocket::parseUrl(const std::string& url) {
    Address address;
    std::string rest = url;
    if (rest.rfind("ws://", 0) == 0) {
        rest = rest.substr(5);
    } else if (rest.rfind("wss://", 0) == 0) {
        rest = rest.substr(6);
        address.secure = true;
    }
    // The port comes from the authority alone: a colon in the path is no port.
    size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    // Built in a string of its own and moved in: joining or assigning a literal into the member
    // makes GCC 12's optimiser warn of an overlapping copy that cannot happen (-Wrestrict).
    std::string path(1, '/');
    if (slash != std::string::npos) path.append(rest, slash + 1);
    address.path = std::move(path);
    size_t colon = authority.find(':');
    if (colon != std::string::npos) {
        address.port = std::atoi(authority.c_str() + colon + 1);
        address.host = authority.substr(0, colon);
    } else {
        address.port = address.secure ? 443 : 80;
        address.host = authority;
    }
    return address;
}

bool WebSocket::init(Delegate& delegate, const std::string& url,
                     const std::vector<std::string>* protocols) {
    silenceLibrary();
    Address address = parseUrl(url);
    _host = address.host;
    _port = address.port;
    _path = address.path;
    _secure = address.secure;
    if (protocols != nullptr && !protocols->empty()) {
        _protocolNames = *protocols;
    } else {
        _protocolNames = {"default-protocol"};
    }
    _protocols.clear();
    for (const std::string& name : _protocolNames) {
        lws_protocols record{};
        record.name = name.c_str();
        record.callback = socketCallback;
        _protocols.push_back(record);
    }
    _protocols.push_back(lws_protocols{});
    _delegate = &delegate;
    _helper = tessera::newAutoreleased<WsThreadHelper>();
    _helper->startWorker(this);
    return true;
}

void WebSocket::wakeWorker() {
    std::lock_guard<std::mutex> lock(_contextMutex);
    if (_context != nullptr) lws_cancel_service(_context);
}

void WebSocket::send(const std::string& text) {
    if (getReadyState() != State::OPEN) return;
    auto message = std::make_unique<WsMessage>();
    message->kind = WsMessage::SEND_TEXT;
    message->bytes.assign(text.begin(), text.end());
    message->bytes.push_back('\0');
    message->length = text.size();
    _helper->postToWorker(std::move(message));
    wakeWorker();
}

void WebSocket::send(const unsigned char* bytes, unsigned int length) {
    if (getReadyState() != State::OPEN) return;
    auto message = std::make_unique<WsMessage>();
    message->kind = WsMessage::SEND_BINARY;
    message->bytes.assign(bytes, bytes + length);
    message->length = length;
    message->isBinary = true;
    _helper->postToWorker(std::move(message));
    wakeWorker();
}

void WebSocket::close() {
    if (!_helper) return;
    _helper->stopDelivery();
    State state = getReadyState();
    if (state == State::CLOSING || state == State::CLOSED) return;
    _readyState = State::CLOSED;
    wakeWorker();
    _helper->waitForWorker();
    // Last: the delegate may destroy this socket.
    _delegate->onClose(this);
}

void WebSocket::onSubThreadStarted() {
    lws_context_creation_info info{};
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = _protocols.data();
    info.gid = -1;
    info.uid = -1;
    info.user = this;
    long long timeout = os::Settings::instance().getInt(kHandshakeTimeoutSetting,
                                                        kDefaultHandshakeTimeout);
    info.timeout_secs = static_cast<unsigned int>(timeout > 0 ? timeout : kDefaultHandshakeTimeout);
    info.connect_timeout_secs = info.timeout_secs;
    std::string caFile = os::Settings::instance().getString(kCaFileSetting);
    if (_secure) {
        info.options |= LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
        if (!caFile.empty()) info.client_ssl_ca_filepath = caFile.c_str();
    }
    {
        std::lock_guard<std::mutex> lock(_contextMutex);
        if (getReadyState() == State::CLOSED) return;  // closed before the worker began
        _context = lws_create_context(&info);
    }
    if (_context == nullptr) {
        _readyState = State::CLOSING;
        queueToMain(WsMessage::ERROR);
        return;
    }
    std::string joined;
    for (const std::string& name : _protocolNames) {
        if (!joined.empty()) joined += ", ";
        joined += name;
    }
    lws_client_connect_info connect{};
    connect.context = _context;
    connect.address = _host.c_str();
    connect.port = _port;
    connect.ssl_connection = _secure ? LCCSCF_USE_SSL : 0;
    connect.path = _path.c_str();
    connect.host = _host.c_str();
    connect.origin = _host.c_str();
    connect.protocol = joined.c_str();
    connect.ietf_version_or_minus_one = -1;
    _wsi = lws_client_connect_via_info(&connect);
    if (_wsi == nullptr && !_errorQueued) {
        _readyState = State::CLOSING;
        queueToMain(WsMessage::ERROR);
    }
}

bool WebSocket::onSubThreadLoop() {
    State state = getReadyState();
    if (state == State::CLOSING || state == State::CLOSED || _context == nullptr || _wsi == nullptr ||
        _helper->quitRequested()) {
        return true;
    }
    // Blocks until the connection has something to do or the main thread wakes it.
    lws_service(_context, 0);
    return false;
}

void WebSocket::onSubThreadEnded() {
    {
        std::lock_guard<std::mutex> lock(_contextMutex);
        if (_context != nullptr) {
            lws_context_destroy(_context);
            _context = nullptr;
            _wsi = nullptr;
        }
    }
    if (getReadyState() == State::CLOSED && !_closeQueued && !_opened && !_errorQueued) {
        return;  // closed by close() before anything happened: close() reports it
    }
    // A connection that never opened reports its failure; every socket ends with one close.
    if (!_opened && !_errorQueued) queueToMain(WsMessage::ERROR);
    if (!_closeQueued) queueToMain(WsMessage::CLOSE);
}

void WebSocket::queueToMain(int kind) {
    if (kind == WsMessage::ERROR) {
        if (_errorQueued) return;
        _errorQueued = true;
    } else if (kind == WsMessage::CLOSE) {
        if (_closeQueued) return;
        _closeQueued = true;
    }
    auto message = std::make_unique<WsMessage>();
    message->kind = kind;
    _helper->postToMainThread(std::move(message));
}

// A callback that ends the connection makes the current service pass return at once: a
// connection ended from a timer would otherwise leave the worker waiting for the next event.
void WebSocket::endServicePass(lws* wsi) {
    if (wsi != nullptr) lws_cancel_service(lws_get_context(wsi));
}

int WebSocket::onSocketCallback(lws* wsi, int reason, void* in, size_t length) {
    switch (reason) {
        case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
            if (getReadyState() != State::CLOSED) _readyState = State::CLOSING;
            if (!_opened) queueToMain(WsMessage::ERROR);
            endServicePass(wsi);
            break;
        case LWS_CALLBACK_CLIENT_ESTABLISHED:
            _wsi = wsi;
            _opened = true;
            if (getReadyState() == State::CONNECTING) _readyState = State::OPEN;
            queueToMain(WsMessage::OPEN);
            lws_callback_on_writable(wsi);
            break;
        case LWS_CALLBACK_CLOSED:
        case LWS_CALLBACK_CLIENT_CLOSED:
            _helper->requestQuit();
            if (getReadyState() != State::CLOSED) {
                _readyState = State::CLOSED;
                queueToMain(WsMessage::CLOSE);
            }
            endServicePass(wsi);
            break;
        case LWS_CALLBACK_CLIENT_RECEIVE: {
            if (!_incomingStarted) {
                _incomingStarted = true;
                _incomingBinary = lws_frame_is_binary(wsi) != 0;
                _incoming.clear();
            }
            if (in != nullptr && length > 0) {
                const char* bytes = static_cast<const char*>(in);
                _incoming.insert(_incoming.end(), bytes, bytes + length);
            }
            // libwebsockets hands a long message over in pieces: deliver it whole.
            if (!lws_is_final_fragment(wsi) || lws_remaining_packet_payload(wsi) != 0) break;
            _incomingStarted = false;
            if (_incoming.empty()) break;
            auto message = std::make_unique<WsMessage>();
            message->kind = WsMessage::MESSAGE;
            message->length = _incoming.size();
            message->isBinary = _incomingBinary;
            message->bytes = std::move(_incoming);
            if (!message->isBinary) message->bytes.push_back('\0');
            _incoming.clear();
            _helper->postToMainThread(std::move(message));
            break;
        }
        case LWS_CALLBACK_CLIENT_WRITEABLE: {
            // One message per writeable callback; the next one asks for another.
            std::unique_ptr<WsMessage> message = _helper->takeForWorker();
            if (message && (message->kind == WsMessage::SEND_TEXT ||
                            message->kind == WsMessage::SEND_BINARY)) {
                std::vector<unsigned char> buffer(LWS_PRE + message->length);
                std::memcpy(buffer.data() + LWS_PRE, message->bytes.data(), message->length);
                lws_write(wsi, buffer.data() + LWS_PRE, message->length,
                          message->kind == WsMessage::SEND_TEXT ? LWS_WRITE_TEXT : LWS_WRITE_BINARY);
            }
            if (_helper->hasWorkForWorker()) lws_callback_on_writable(wsi);
            break;
        }
        case LWS_CALLBACK_WSI_DESTROY:
            // The connection is gone, whatever libwebsockets reported before.
            if (wsi == _wsi) {
                _wsi = nullptr;
                _helper->requestQuit();
                if (getReadyState() != State::CLOSED) {
                    if (!_opened) queueToMain(WsMessage::ERROR);
                    _readyState = State::CLOSED;
                    queueToMain(WsMessage::CLOSE);
                }
                endServicePass(wsi);
            }
            break;
        case LWS_CALLBACK_EVENT_WAIT_CANCELLED:
            // The main thread queued something (or is closing: the loop sees the state).
            if (_opened && _wsi != nullptr && getReadyState() == State::OPEN &&
                _helper->hasWorkForWorker()) {
                lws_callback_on_writable(_wsi);
            }
            break;
        default:
            break;
    }
    return 0;
}

void WebSocket::onUIThreadReceiveMessage(WsMessage* message) {
    switch (message->kind) {
        case WsMessage::OPEN:
            _delegate->onOpen(this);
            break;
        case WsMessage::MESSAGE: {
            Data data;
            data.bytes = message->bytes.data();
            data.len = message->length;
            data.isBinary = message->isBinary;
            _delegate->onMessage(this, data);
            break;
        }
        case WsMessage::ERROR:
            _delegate->onError(this, ErrorCode::CONNECTION_FAILURE);
            break;
        case WsMessage::CLOSE:
            _delegate->onClose(this);  // may destroy this socket
            break;
        default:
            break;
    }
}

}  // namespace tessera::extension
