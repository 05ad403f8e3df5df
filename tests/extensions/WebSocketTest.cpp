// The WebSocket client against the loopback WebSocket peer.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "extensions/network/WebSocket.h"
#include "os/foundation/Settings.h"
#include "tests/extensions/FrameTestSupport.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"
#include "tests/support/fakes/FloodPeer.h"
#include "tests/support/fakes/TestCertificate.h"
#include "tests/support/fakes/WsPeer.h"

namespace {

using tessera::extension::WebSocket;
using extensions_test::frame;
using extensions_test::framesUntil;

// Records every event as text: "open", "text:<data>", "binary:<length>", "error", "close".
class Recorder : public WebSocket::Delegate {
public:
    void onOpen(WebSocket*) override { events.push_back("open"); }
    void onMessage(WebSocket*, const WebSocket::Data& data) override {
        // Binary data is logged by length only; the bytes go to lastBinary, which each new binary
        // message overwrites, so it holds the latest one alone.
        if (data.isBinary) {
            events.push_back("binary:" + std::to_string(data.len));
            lastBinary.assign(data.bytes, data.bytes + data.len);
        } else {
            // Reads the byte just past the message: text must be zero-terminated even though len
            // does not count that byte.
            EXPECT_EQ(data.bytes[data.len], '\0');
            events.push_back("text:" + std::string(data.bytes, data.len));
        }
    }
    // The order matters: the state is read before the reset, because owned may hold the very
    // socket that is making this call. After the reset the socket argument dangles and must not be
    // touched.
    void onClose(WebSocket* socket) override {
        events.push_back("close");
        stateInClose = socket->getReadyState();
        if (deleteOnClose) owned.reset();
    }
    void onError(WebSocket* socket, WebSocket::ErrorCode code) override {
        EXPECT_EQ(code, WebSocket::ErrorCode::CONNECTION_FAILURE);
        events.push_back("error");
        // Calls close() from inside the socket's own callback, which makes onClose run while
        // onError is still on the stack if close() delivers at once.
        if (closeOnError) socket->close();
    }

    // Matches a whole entry, not a prefix: "text:" alone does not find "text:hello".
    bool has(const std::string& event) const {
        for (const auto& e : events) {
            if (e == event) return true;
        }
        return false;
    }

    // Events stay in arrival order. Tests that open several sockets clear the list between rounds,
    // since the waits depend on its size.
    std::vector<std::string> events;
    std::vector<char> lastBinary;
    // Starts as CONNECTING so that a later check for CLOSED can pass only if onClose has run.
    WebSocket::State stateInClose = WebSocket::State::CONNECTING;
    bool deleteOnClose = false;
    bool closeOnError = false;
    // Empty until a test moves its socket in; until then the reset in onClose destroys nothing.
    std::unique_ptr<WebSocket> owned;
};

class WebSocketTest : public ::testing::Test {
protected:
    void SetUp() override { tessera::Director::getInstance(); }
    // The socket goes first, while the recorder it reports to still exists. The frame comes last,
    // so work still pending for the main loop can run here and not in the next test.
    void TearDown() override {
        socket.reset();
        os::Settings::instance().unset("websocket.handshakeTimeout");
        frame();
    }

    // Starts a new socket and waits for its first event, which may be "error" as well as "open",
    // so callers check which one came. The event list must be empty beforehand: with an old entry
    // in it the wait would end at once. A socket left from an earlier call is destroyed by the
    // assignment.
    WebSocket* open(const std::string& url, const std::vector<std::string>* protocols = nullptr) {
        socket = std::make_unique<WebSocket>();
        EXPECT_TRUE(socket->init(recorder, url, protocols));
        EXPECT_TRUE(framesUntil([&] { return !recorder.events.empty(); }));
        return socket.get();
    }
    // Sends and runs frames until the next event arrives; returns it.
    std::string roundTrip(const std::string& text) {
        // The count before sending is also the index of the first new event. With only "open"
        // recorded it is 1, so events[1] is returned even if more events arrive in the same frame.
        // A wait that runs out fails the expectation and gives an empty string.
        size_t before = recorder.events.size();
        socket->send(text);
        EXPECT_TRUE(framesUntil([&] { return recorder.events.size() > before; }));
        return recorder.events.size() > before ? recorder.events[before] : "";
    }

    // Python starts slowly on a busy machine: one peer serves the whole suite.
    static void SetUpTestSuite() { s_peer = new vorta::test::WsPeer(); }
    static void TearDownTestSuite() {
        delete s_peer;
        s_peer = nullptr;
    }
    static vorta::test::WsPeer* s_peer;

    // Bound anew for each test object. GoogleTest creates those after SetUpTestSuite has run, so
    // the pointer is set by then.
    vorta::test::WsPeer& peer = *s_peer;
    Recorder recorder;
    // Declared after the recorder and so destroyed before it: the delegate outlives the socket.
    std::unique_ptr<WebSocket> socket;
};

vorta::test::WsPeer* WebSocketTest::s_peer = nullptr;

TEST(WebSocketUrl, HostPortAndPathComeFromTheUrl) {
    struct Case {
        const char* url;
        const char* host;
        int port;
        const char* path;
        bool secure;
    } cases[] = {
        {"ws://example:9000/chat/room", "example", 9000, "/chat/room", false},
        {"ws://example", "example", 80, "/", false},
        {"ws://example:8080", "example", 8080, "/", false},
        {"wss://example/x", "example", 443, "/x", true},
        {"wss://example:8443/x", "example", 8443, "/x", true},
        {"ws://h/a:b", "h", 80, "/a:b", false},
    };
    for (const Case& c : cases) {
        WebSocket::Address a = WebSocket::parseUrl(c.url);
        EXPECT_EQ(a.host, c.host) << c.url;
        EXPECT_EQ(a.port, c.port) << c.url;
        EXPECT_EQ(a.path, c.path) << c.url;
        EXPECT_EQ(a.secure, c.secure) << c.url;
    }
}

TEST_F(WebSocketTest, TextAndBinaryEchoAndTheHandshakeOffersDefaultProtocol) {
    open(peer.url("/chat/room"));
    ASSERT_EQ(recorder.events, std::vector<std::string>{"open"});
    EXPECT_EQ(socket->getReadyState(), WebSocket::State::OPEN);

    std::string reply = roundTrip("handshake?");
    // The peer answers with JSON about the handshake it received; substr(5) cuts off the
    // recorder's "text:" prefix.
    auto info = nlohmann::json::parse(reply.substr(5));
    EXPECT_EQ(info["path"], "/chat/room");
    EXPECT_EQ(info["protocols"], "default-protocol");
    EXPECT_EQ(info["origin"], "http://127.0.0.1");

    EXPECT_EQ(roundTrip("hello"), "text:hello");
    // The zeros at the start and in the middle would cut the message short if its length were
    // taken from a terminator and not from the count.
    const unsigned char bytes[] = {0, 1, 2, 0, 255};
    size_t before = recorder.events.size();
    socket->send(bytes, sizeof bytes);
    ASSERT_TRUE(framesUntil([&] { return recorder.events.size() > before; }));
    EXPECT_EQ(recorder.events.back(), "binary:5");
    // Both sides are converted to char, so 255 compares equal whether char is signed or not.
    EXPECT_EQ(recorder.lastBinary, std::vector<char>(bytes, bytes + 5));
}

TEST_F(WebSocketTest, ProtocolListsAreOfferedJoined) {
    std::vector<std::string> two = {"chat", "superchat"};
    open(peer.url(), &two);
    ASSERT_EQ(recorder.events[0], "open");
    auto info = nlohmann::json::parse(roundTrip("handshake?").substr(5));
    EXPECT_EQ(info["protocols"], "chat, superchat");
}

TEST_F(WebSocketTest, LongMessagesArriveWhole) {
    open(peer.url());
    // The peer sends 20,000 bytes in one frame; libwebsockets hands them over in pieces.
    EXPECT_EQ(roundTrip("big:20000"), "text:" + std::string(20000, 'x'));
    std::vector<unsigned char> big(20000);
    // Neighbouring bytes differ and the pattern repeats only after 256 of them (i = 37 gives 259,
    // stored as 3), so pieces joined in the wrong order are likely to show.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<unsigned char>(i * 7);
    size_t before = recorder.events.size();
    socket->send(big.data(), static_cast<unsigned int>(big.size()));
    ASSERT_TRUE(framesUntil([&] { return recorder.events.size() > before; }));
    // Exactly one new event: the pieces must be joined before the delegate hears of them.
    EXPECT_EQ(recorder.events.size(), before + 1);
    EXPECT_EQ(recorder.events.back(), "binary:20000");
    EXPECT_EQ(recorder.lastBinary, std::vector<char>(big.begin(), big.end()));
}

TEST_F(WebSocketTest, ServerCloseAndDroppedConnectionGiveOneClose) {
    for (const char* how : {"bye", "drop"}) {
        recorder.events.clear();
        open(peer.url());
        // The delegate destroys the socket inside onClose, as the script class does.
        recorder.owned = std::move(socket);
        // Set only now that the recorder owns the socket; from here on the test may not use it
        // once the close has arrived.
        recorder.deleteOnClose = true;
        recorder.owned->send(how);
        ASSERT_TRUE(framesUntil([&] { return recorder.has("close"); })) << how;
        // The extra frames give a second close, or an event for the destroyed socket, time to
        // appear.
        for (int i = 0; i < 5; ++i) frame();
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"open", "close"})) << how;
        EXPECT_EQ(recorder.stateInClose, WebSocket::State::CLOSED);
        EXPECT_EQ(recorder.owned, nullptr);
    }
}

TEST_F(WebSocketTest, FailedConnectionsGiveOneErrorThenOneClose) {
    // The silent peer accepts no handshake, so only this timeout ends that attempt; TearDown
    // removes the setting.
    os::Settings::instance().set("websocket.handshakeTimeout", 1);
    std::string refused = "ws://127.0.0.1:" + std::to_string(vorta::test::closedLoopbackPort()) + "/";
    std::string silent = "ws://127.0.0.1:" + std::to_string(peer.silentPort()) + "/";
    for (const std::string& url : {refused, silent}) {
        recorder.events.clear();
        socket = std::make_unique<WebSocket>();
        socket->init(recorder, url);
        // Waits for "close" and not for the first event, because the error comes before it and
        // could arrive in an earlier frame.
        ASSERT_TRUE(framesUntil([&] { return recorder.has("close"); })) << url;
        for (int i = 0; i < 5; ++i) frame();
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"error", "close"})) << url;
        socket.reset();
    }
}

TEST_F(WebSocketTest, CloseDeliversOneCloseAtOnceAndDropsEverythingAfter) {
    open(peer.url());
    socket->send("queued before close");
    socket->close();
    // Delivered inside close(), before it returned.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"open", "close"}));
    EXPECT_EQ(socket->getReadyState(), WebSocket::State::CLOSED);
    // A second close and a send on a closed socket must both do nothing; the frames below would
    // bring out a late echo or a repeated close.
    socket->close();
    socket->send("after close");
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"open", "close"}));
}

TEST_F(WebSocketTest, SendBeforeOpenIsDroppedAndCloseWhileConnecting) {
    socket = std::make_unique<WebSocket>();
    socket->init(recorder, peer.url());
    socket->send("too early");
    ASSERT_TRUE(framesUntil([&] { return !recorder.events.empty(); }));
    // Had "too early" been queued, its echo would come back first and roundTrip would return that
    // instead.
    EXPECT_EQ(roundTrip("first"), "text:first");

    // A peer that never answers keeps the socket connecting until it is closed.
    Recorder other;
    WebSocket connecting;
    connecting.init(other, "ws://127.0.0.1:" + std::to_string(peer.silentPort()) + "/");
    EXPECT_EQ(connecting.getReadyState(), WebSocket::State::CONNECTING);
    connecting.close();
    // Closing during the handshake is the owner's choice and no failure: one close, with neither
    // an open nor an error before it.
    EXPECT_EQ(other.events, std::vector<std::string>{"close"});
}

TEST_F(WebSocketTest, FiftyOpenCloseCycles) {
    for (int i = 0; i < 50; ++i) {
        recorder.events.clear();
        open(peer.url());
        ASSERT_EQ(recorder.events, std::vector<std::string>{"open"}) << i;
        socket->close();
        socket.reset();
    }
}

TEST(SecureWebSocket, WssIsVerifiedAgainstTheConfiguredRoots) {
    tessera::Director::getInstance();
    // Declared before the peers, so the directory with their certificate files is removed only
    // after they are gone.
    vorta::test::TempDir dir;
    auto good = vorta::test::makeTestCertificate(dir.path(), "good", "DNS:localhost,IP:127.0.0.1");
    auto other = vorta::test::makeTestCertificate(dir.path(), "other", "DNS:other.example");
    vorta::test::WsPeer goodPeer(good.certFile, good.keyFile);
    vorta::test::WsPeer otherPeer(other.certFile, other.keyFile);
    struct Case {
        int port;
        std::string caFile;
        const char* first;
    } cases[] = {
        {goodPeer.tlsPort(), good.certFile, "open"},
        {goodPeer.tlsPort(), "", "error"},                 // not among the system's roots
        {otherPeer.tlsPort(), other.certFile, "error"},    // trusted, but for another name
    };
    // Every case dials localhost. The last one trusts the peer's certificate, but that names only
    // other.example, so trust without a matching name still ends in an error.
    for (const Case& c : cases) {
        os::Settings::instance().set("net.caFile", c.caFile);
        Recorder recorder;
        auto socket = std::make_unique<WebSocket>();
        socket->init(recorder, "wss://localhost:" + std::to_string(c.port) + "/secure");
        ASSERT_TRUE(framesUntil([&] { return !recorder.events.empty(); }));
        EXPECT_EQ(recorder.events[0], c.first) << c.port << " " << c.caFile;
        if (recorder.events[0] == "open") {
            socket->send("secret");
            ASSERT_TRUE(framesUntil([&] { return recorder.events.size() > 1; }));
            EXPECT_EQ(recorder.events[1], "text:secret");
            socket->close();
        } else {
            ASSERT_TRUE(framesUntil([&] { return recorder.has("close"); }));
            EXPECT_EQ(recorder.events, (std::vector<std::string>{"error", "close"}));
        }
    }
    os::Settings::instance().unset("net.caFile");
}

TEST(WebSocketAddress, NothingOfTheUrlOrTheProtocolsWritesAHandshakeLine) {
    tessera::Director::getInstance();
    std::vector<std::string> none;
    struct Case {
        // The address with a zero byte gets an explicit length of 20: 17 characters up to the
        // slash, then a, the zero and b. Built from the literal alone it would stop at the zero
        // and be an ordinary address.
        std::string url;
        std::vector<std::string> protocols;
    } cases[] = {
        {"ws://127.0.0.1:9/p HTTP/1.1\r\nX-Injected-Path: 1\r\nX: x", none},
        {"ws://127.0.0.1:9/p?q=a\nb", none},
        {"ws://127.0.0.1:9/p?q=a b", none},
        {"ws://127.0.0.1\r\nX-Injected-Host: 1:9/", none},
        {"ws://127.0.0.1:9/\x7f", none},
        {std::string("ws://127.0.0.1:9/a\0b", 20), none},
        {"ws://127.0.0.1:9/", {"chat\r\nX-Injected-Proto: 2"}},
        {"ws://127.0.0.1:9/", {"chat", "two words"}},
        {"ws://127.0.0.1:9/", {"chat", "a,b"}},
        {"ws://127.0.0.1:9/", {""}},
    };
    // Counted before any attempt: a refused init must fail before it starts a worker, so the
    // number may not change.
    int workers = WebSocket::liveWorkers();
    for (const Case& c : cases) {
        EXPECT_NE(WebSocket::refusal(c.url, &c.protocols), "") << c.url;
        Recorder recorder;
        WebSocket socket;
        EXPECT_FALSE(socket.init(recorder, c.url, &c.protocols)) << c.url;
        EXPECT_EQ(WebSocket::liveWorkers(), workers) << c.url;
        // Closing a socket whose init was refused reports nothing, unlike closing one that is
        // still connecting.
        socket.close();
        EXPECT_EQ(recorder.events, std::vector<std::string>{}) << c.url;
    }
    // Together these names use every punctuation mark that an HTTP token allows. Commas and spaces
    // stay refused because the offered names are joined with ", ", where "a,b" would read as two.
    std::vector<std::string> fine = {"chat", "v1.chat+json", "x-Y_z~!#$%&'*^`|"};
    EXPECT_EQ(WebSocket::refusal("wss://example.com:8443/a/b?c=d&e=%20#f", &fine), "");
}

// A peer's one endless message and its flood of messages each end the socket as a failed one,
// with the peer told 1009, and the client never holds much of either.
TEST_F(WebSocketTest, AnEndlessMessageOrAFloodEndsTheSocketAsAFailedOne) {
    struct Case {
        const char* command;
        bool closeOnError;
    } cases[] = {{"endless", false}, {"flood", false}, {"endless", true}};
    for (const Case& c : cases) {
        recorder.events.clear();
        // With this set, the owner closes the socket from within onError; the events must still be
        // one error and one close.
        recorder.closeOnError = c.closeOnError;
        open(peer.url());
        ASSERT_EQ(recorder.events, std::vector<std::string>{"open"});
        vorta::test::ScopedLogCapture log;
        vorta::test::ResidentMemory before = vorta::test::residentMemory(true);
        socket->send(c.command);
        ASSERT_TRUE(framesUntil([&] { return recorder.has("close"); }, 60)) << c.command;
        // Compares the peak, not the final size, with the level before the command, so memory that
        // was held briefly and then freed counts too.
        size_t grown = vorta::test::residentMemory().peak - before.now;
        for (int i = 0; i < 5; ++i) frame();
        // Whole messages that arrived before the refusal are delivered; then the failure.
        size_t n = recorder.events.size();
        // The least is open, error and close. Anything between the first and the last two is a
        // delivered message: with n = 5 the loop below checks entries 1 and 2, with n = 3 none.
        ASSERT_GE(n, 3u);
        EXPECT_EQ(recorder.events[n - 2], "error") << c.command;
        EXPECT_EQ(recorder.events[n - 1], "close") << c.command;
        for (size_t i = 1; i + 2 < n; ++i) EXPECT_EQ(recorder.events[i], "binary:65536") << c.command;
        // The flood overran what may wait (16 MiB by default) while frames delivered one a frame.
        EXPECT_EQ(n > 3, std::string(c.command) == "flood") << n;
        EXPECT_EQ(recorder.stateInClose, WebSocket::State::CLOSED);
        EXPECT_EQ(socket->getReadyState(), WebSocket::State::CLOSED);
        EXPECT_LT(grown, size_t(96) << 20) << c.command;
        EXPECT_TRUE(log.contains("WebSocket: the connection to 127.0.0.1 was closed (1009)")) << log.text();
        socket.reset();
    }
    // The peer was told why (when the owner's close in onerror came first, perhaps not).
    recorder.events.clear();
    recorder.closeOnError = false;
    open(peer.url());
    auto closes = nlohmann::json::parse(roundTrip("closes?").substr(5));
    // The two rounds without closeOnError must each have told the peer 1009; the third may add
    // another, hence at least 2.
    EXPECT_GE(std::count(closes.begin(), closes.end(), 1009), 2) << closes.dump();
}

TEST_F(WebSocketTest, TheMessageLimitIsASetting) {
    // The limit is inclusive: a message of exactly 20000 bytes is delivered, and one byte more
    // ends the socket with an error and a close.
    vorta::test::ScopedSetting limit("net.maxMessageBytes", 20000);
    open(peer.url());
    EXPECT_EQ(roundTrip("big:20000"), "text:" + std::string(20000, 'x'));
    socket->send("big:20001");
    ASSERT_TRUE(framesUntil([&] { return recorder.has("close"); }));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"open", "text:" + std::string(20000, 'x'), "error", "close"}));
}

}  // namespace

