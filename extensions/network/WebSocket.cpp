#include "extensions/network/WebSocket.h"

#include <libwebsockets.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

#include "extensions/network/TlsSettings.h"
#include "extensions/network/WsConnection.h"
#include "extensions/network/WsThreadHelper.h"
#include "os/foundation/Log.h"
#include "os/foundation/Settings.h"
#include "os/net/Request.h"
#include "tessera/base/Create.h"

namespace tessera::extension {

namespace {

// Seconds a connection may take to connect and finish its handshake.
constexpr const char* kHandshakeTimeoutSetting = "websocket.handshakeTimeout";
constexpr long long kDefaultHandshakeTimeout = 20;
// The largest message a socket takes; four times as much may wait for delivery.
constexpr const char* kMaxMessageSetting = "net.maxMessageBytes";
constexpr long long kDefaultMaxMessageBytes = 4ll << 20;
constexpr size_t kQueuedMessagesFactor = 4;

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

WebSocket::~WebSocket() { close(); }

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

std::string WebSocket::refusal(const std::string& url, const std::vector<std::string>* protocols) {
    // The host, the path and the query go into the handshake's request and Host lines as they are.
    if (!os::net::isHeaderSafe(url) || url.find(' ') != std::string::npos)
        return "the URL holds a space or a control character";
    if (protocols != nullptr) {
        for (const std::string& name : *protocols) {
            if (!os::net::isToken(name)) return "a protocol name is not a token";
        }
    }
    return std::string();
}

bool WebSocket::init(Delegate& delegate, const std::string& url,
                     const std::vector<std::string>* protocols) {
    silenceLibrary();
    if (!refusal(url, protocols).empty()) return false;
    WsConnection::Options options;
    options.address = parseUrl(url);
    _address = options.address;
    if (protocols != nullptr && !protocols->empty()) {
        options.protocols = *protocols;
    } else {
        options.protocols = {"default-protocol"};
    }
    os::Settings& settings = os::Settings::instance();
    long long timeout = settings.getInt(kHandshakeTimeoutSetting, kDefaultHandshakeTimeout);
    options.handshakeTimeout = static_cast<unsigned>(timeout > 0 ? timeout : kDefaultHandshakeTimeout);
    options.caFile = settings.getString(kCaFileSetting);
    long long maxMessage = settings.getInt(kMaxMessageSetting, kDefaultMaxMessageBytes);
    options.maxMessageBytes = static_cast<size_t>(maxMessage > 0 ? maxMessage : kDefaultMaxMessageBytes);
    options.maxMessageBytes = std::min(options.maxMessageBytes,
                                       std::numeric_limits<size_t>::max() / (2 * kQueuedMessagesFactor));
    options.maxQueuedBytes = kQueuedMessagesFactor * options.maxMessageBytes;
    _delegate = &delegate;
    _connection = std::make_shared<WsConnection>(std::move(options));
    _helper = tessera::newAutoreleased<WsThreadHelper>();
    _helper->startDelivery(this, _connection);
    WsConnection::start(_connection);
    return true;
}

WebSocket::State WebSocket::getReadyState() const {
    return _connection ? _connection->state() : State::CONNECTING;
}

int WebSocket::liveWorkers() { return WsConnection::liveWorkers(); }

void WebSocket::send(const std::string& text) {
    if (getReadyState() != State::OPEN) return;
    auto message = std::make_unique<WsMessage>();
    message->kind = WsMessage::SEND_TEXT;
    message->bytes.assign(text.begin(), text.end());
    message->bytes.push_back('\0');
    message->length = text.size();
    _connection->postToWorker(std::move(message));
}

void WebSocket::send(const unsigned char* bytes, unsigned int length) {
    if (getReadyState() != State::OPEN) return;
    auto message = std::make_unique<WsMessage>();
    message->kind = WsMessage::SEND_BINARY;
    message->bytes.assign(bytes, bytes + length);
    message->length = length;
    message->isBinary = true;
    _connection->postToWorker(std::move(message));
}

void WebSocket::close() {
    if (!_helper) return;
    _helper->stopDelivery();
    if (_closeDelivered) return;
    // The worker may be resolving the host: it ends by itself, with nothing of this socket.
    _connection->abandon();
    deliverClose();
}

// Last in every path: the delegate may destroy this socket.
void WebSocket::deliverClose() {
    _closeDelivered = true;
    _connection->markClosed();
    _delegate->onClose(this);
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
            if (!message->bytes.empty()) {
                os::log("WebSocket: the connection to %s was closed (1009): %s", _address.host.c_str(),
                        message->bytes.data());
            }
            _delegate->onError(this, ErrorCode::CONNECTION_FAILURE);
            break;
        case WsMessage::CLOSE:
            _helper->stopDelivery();
            deliverClose();  // may destroy this socket
            break;
        default:
            break;
    }
}

}  // namespace tessera::extension
