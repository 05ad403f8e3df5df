// The engine's HTTP client against the loopback HTTP/HTTPS peer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "extensions/network/HttpClient.h"
#include "os/foundation/Settings.h"
#include "tessera/base/Create.h"
#include "tests/extensions/FrameTestSupport.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"
#include "tests/support/fakes/FloodPeer.h"
#include "tests/support/fakes/HttpPeer.h"
#include "tests/support/fakes/TestCertificate.h"
#include "tests/support/fakes/WsPeer.h"

namespace {

using tessera::extension::HttpClient;
using tessera::extension::HttpRequest;
using tessera::extension::HttpResponse;
using extensions_test::frame;
using extensions_test::framesUntil;

// Runs real transfers through the shared HttpClient against loopback peers and checks what the
// callback gets. The fixture's send() hands a request to the client with the Receiver as its
// target, frames are then stepped until the callback fires, and each response is copied into an
// Answer that the assertions can read after the response is gone. Most tests go through fetch(),
// which does one such round trip; tests about ordering or missing targets call the client
// directly. The client is a singleton, so TearDown waits until nothing is pending before it lets
// the Receiver go.
struct Answer {
    std::string tag;
    bool succeeded;
    int code;
    std::string body;
    std::string headers;
    std::string error;
    // The value of g_frame when the callback ran; it means something only in the test that counts
    // frames.
    long frame;
};

// Advanced by hand in the test on consecutive frames. frame() does not touch it, so it is 0 for
// the other answers.
long g_frame = 0;

// An engine object, because a request names its callback as a target object plus a selector. It
// keeps answers in order of arrival.
class Receiver : public tessera::Object {
public:
    void onResponse(HttpClient* client, HttpResponse* response) {
        EXPECT_EQ(client, HttpClient::getInstance());
        // Copied by range and not as C strings, so zero bytes survive: the five bytes of "a\0b\0c"
        // become a string of size 5.
        const std::vector<char>& body = *response->getResponseData();
        const std::vector<char>& headers = *response->getResponseHeader();
        answers.push_back({response->getHttpRequest()->getTag(), response->isSucceed(),
                           response->getResponseCode(), std::string(body.begin(), body.end()),
                           std::string(headers.begin(), headers.end()), response->getErrorBuffer(),
                           g_frame});
    }
    std::vector<Answer> answers;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The director's pool is the frame's pool; frame() empties it.
        tessera::Director::getInstance();
        // The pool owns this reference and the first frame() drops it. The Retained in keep must
        // therefore be set before any frame runs, or later callbacks would reach a destroyed
        // receiver.
        receiver = tessera::newAutoreleased<Receiver>();
        keep = receiver;
    }
    // The order matters. Pending requests still name the receiver as their target, so they are
    // waited for first; only then is the receiver released, and the last frame empties the pool.
    void TearDown() override {
        framesUntil([] { return HttpClient::getInstance()->pendingCount() == 0; });
        os::Settings::instance().unset("net.caFile");
        keep = nullptr;
        frame();
    }

    // Queues a request and returns without running a frame, so several calls can fall into the
    // same frame. The request is autoreleased: the caller has nothing to free.
    void send(HttpRequest::Type type, const std::string& url, const std::string& tag = "",
              const std::string& body = std::string(), std::vector<std::string> headers = {}) {
        HttpRequest* request = tessera::newAutoreleased<HttpRequest>();
        request->setRequestType(type);
        request->setUrl(url);
        request->setTag(tag);
        // Pointer and size, so a body with zero bytes is handed over whole.
        request->setRequestData(body.data(), body.size());
        request->setHeaders(std::move(headers));
        request->setResponseCallback(receiver, httpresponse_selector(Receiver::onResponse));
        HttpClient::getInstance()->send(request);
    }
    // Sends one request and runs frames until it is answered.
    Answer fetch(HttpRequest::Type type, const std::string& url, const std::string& body = std::string(),
                 std::vector<std::string> headers = {}) {
        // Waiting for the count to grow keeps earlier answers in the same test from being taken
        // for this one: with two stored, it waits for the third.
        size_t before = receiver->answers.size();
        send(type, url, "", body, std::move(headers));
        EXPECT_TRUE(framesUntil([&] { return receiver->answers.size() > before; }));
        // After a time-out the empty Answer (code 0, not succeeded) lets the test go on to fail in
        // its expectations; back() on an empty vector would be undefined.
        return receiver->answers.size() > before ? receiver->answers.back() : Answer{};
    }

    // GoogleTest builds a new fixture for each test, so each has its own peer. It is destroyed
    // after TearDown, when no transfer is using it any more.
    vorta::test::HttpPeer peer;
    Receiver* receiver = nullptr;
    tessera::Retained<Receiver> keep;
};

// A 404 is a completed transfer: the code, body and headers are the server's, and only the success
// flag is false. That sets it apart from a failed transfer, which gives -1.
TEST_F(HttpClientTest, Status404KeepsBodyAndHeadersAndLogsNothing) {
    vorta::test::ScopedLogCapture log;
    Answer a = fetch(HttpRequest::Type::GET, peer.base() + "/status/404");
    EXPECT_FALSE(a.succeeded);
    EXPECT_EQ(a.code, 404);
    EXPECT_EQ(a.body, "status 404");
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(a.headers.rfind("HTTP/1.1 404 Not Found\r\n", 0), 0u) << a.headers;
    EXPECT_NE(a.headers.find("X-Peer: yes\r\n"), std::string::npos);
    // The header text includes the blank line that ends the block, hence the two line ends in a
    // row.
    EXPECT_EQ(a.headers.substr(a.headers.size() - 4), "\r\n\r\n");
    EXPECT_EQ(log.text(), "");

    Answer ok = fetch(HttpRequest::Type::GET, peer.base() + "/text");
    EXPECT_TRUE(ok.succeeded);
    EXPECT_EQ(ok.code, 200);
    EXPECT_EQ(ok.body, "hello");
    EXPECT_EQ(ok.error, "");
}

// With no HTTP reply there is no status, so the code is -1 and the error text says why. The second
// request checks that this text belongs to one transfer and does not carry over.
TEST_F(HttpClientTest, RefusedPortGivesMinusOneAndTheNextRequestNoStaleText) {
    int port = vorta::test::closedLoopbackPort();
    Answer refused = fetch(HttpRequest::Type::GET, "http://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_FALSE(refused.succeeded);
    EXPECT_EQ(refused.code, -1);
    EXPECT_NE(refused.error, "");
    // A non-200 answer right after: no message from the failed transfer.
    Answer notFound = fetch(HttpRequest::Type::GET, peer.base() + "/status/500");
    EXPECT_EQ(notFound.code, 500);
    EXPECT_EQ(notFound.error, "");
}

// The worker may finish many transfers at once, but the dispatcher hands out one response per
// frame, in the order of sending.
TEST_F(HttpClientTest, ThreeRequestsInOneFrameAnswerInThreeConsecutiveFramesInOrder) {
    HttpClient* client = HttpClient::getInstance();
    // A new scheduler timer starts counting on its first frame; let that pass first.
    fetch(HttpRequest::Type::GET, peer.base() + "/text");
    // Drops the warm-up answer so that index 0 is "first".
    receiver->answers.clear();
    send(HttpRequest::Type::GET, peer.base() + "/status/200", "first");
    send(HttpRequest::Type::GET, peer.base() + "/status/201", "second");
    send(HttpRequest::Type::GET, peer.base() + "/text", "third");
    // Counted from send() on, before any transfer has finished.
    EXPECT_EQ(client->pendingCount(), 3);
    // Let the worker finish all three before any frame runs.
    ASSERT_TRUE(os::RunLoop::main().runUntil([&] { return client->readyResponseCount() == 3; }, 10));
    // g_frame is set before each frame, so a callback in the first one records 1. The fourth frame
    // leaves room for a surplus callback to show up in the size check.
    for (g_frame = 1; g_frame <= 4; ++g_frame) frame();
    ASSERT_EQ(receiver->answers.size(), 3u);
    const char* tags[] = {"first", "second", "third"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(receiver->answers[i].tag, tags[i]);
        EXPECT_EQ(receiver->answers[i].frame, i + 1);
    }
    EXPECT_EQ(receiver->answers[1].code, 201);
    // Success is narrower than the 2xx range: 201 arrives as an ordinary answer but is not counted
    // as succeeded.
    EXPECT_FALSE(receiver->answers[1].succeeded);
    EXPECT_EQ(client->pendingCount(), 0);
    // Nothing outstanding: the dispatcher sleeps.
    EXPECT_TRUE(tessera::Director::getInstance()->getScheduler()->isTargetPaused(client));
    // The loop leaves 5 behind.
    g_frame = 0;
}

// The header text of a followed redirect holds the blocks of both replies, starting with the 302
// and going on to the 200. DELETE keeps its method at the new address, while a POST gets the 302
// itself as its answer.
TEST_F(HttpClientTest, GetAndDeleteFollowRedirectsPostDoesNot) {
    Answer get = fetch(HttpRequest::Type::GET, peer.base() + "/redirect?to=/text");
    EXPECT_TRUE(get.succeeded);
    EXPECT_EQ(get.body, "hello");
    EXPECT_EQ(get.headers.rfind("HTTP/1.1 302 Found\r\n", 0), 0u);
    EXPECT_NE(get.headers.find("HTTP/1.1 200 OK\r\n"), std::string::npos);

    Answer del = fetch(HttpRequest::Type::DELETE, peer.base() + "/redirect?to=/echo");
    EXPECT_EQ(del.code, 200);
    EXPECT_EQ(nlohmann::json::parse(del.body)["method"], "DELETE");

    Answer post = fetch(HttpRequest::Type::POST, peer.base() + "/redirect?to=/echo", "x=1");
    EXPECT_FALSE(post.succeeded);
    EXPECT_EQ(post.code, 302);
}

TEST_F(HttpClientTest, BodiesArriveExactlyWithTheirHeaderLines) {
    struct Case {
        HttpRequest::Type type;
        // The length 4 is given for "a\0b\0" because a string built from the bare literal would
        // end at the first zero byte. The empty POST checks that a body of no bytes is still
        // announced, with Content-Length 0.
        std::string body;
        const char* method;
    } cases[] = {
        {HttpRequest::Type::POST, std::string(), "POST"},
        {HttpRequest::Type::POST, std::string("a\0b\0", 4), "POST"},
        {HttpRequest::Type::PUT, std::string("put body"), "PUT"},
    };
    for (const Case& c : cases) {
        Answer a = fetch(c.type, peer.base() + "/echo", c.body, {"X-A: 1,2", "X-B: b"});
        // Leaves the test before the parse below, which would throw on a body that is not JSON.
        ASSERT_EQ(a.code, 200) << c.method;
        auto echo = nlohmann::json::parse(a.body);
        EXPECT_EQ(echo["method"], c.method);
        EXPECT_EQ(echo["length"], c.body.size());
        EXPECT_EQ(echo["body"], c.body);
        EXPECT_EQ(echo["headers"]["Content-Length"], std::to_string(c.body.size()));
        // The comma stays inside one value; it does not split the line into two headers.
        EXPECT_EQ(echo["headers"]["X-A"], "1,2");
        EXPECT_EQ(echo["headers"]["X-B"], "b");
    }
    Answer bytes = fetch(HttpRequest::Type::GET, peer.base() + "/bytes");
    EXPECT_EQ(bytes.body, std::string("a\0b\0c", 5));
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreReached) {
    vorta::test::TempDir dir;
    // The file really exists, so the failure below cannot come from a missing path.
    std::string secret = dir.write("secret.txt", "local file");
    Answer direct = fetch(HttpRequest::Type::GET, "file://" + secret);
    EXPECT_FALSE(direct.succeeded);
    EXPECT_EQ(direct.code, -1);
    EXPECT_EQ(direct.body, "");
    Answer redirected = fetch(HttpRequest::Type::GET, peer.base() + "/redirect?to=file://" + secret);
    EXPECT_FALSE(redirected.succeeded);
    // Only the file's text is ruled out here; the body and code of the redirect reply itself are
    // left open.
    EXPECT_EQ(redirected.body.find("local file"), std::string::npos);
}

TEST_F(HttpClientTest, HttpsIsVerifiedAgainstTheConfiguredRoots) {
    vorta::test::TempDir dir;
    auto good = vorta::test::makeTestCertificate(dir.path(), "good", "IP:127.0.0.1");
    auto other = vorta::test::makeTestCertificate(dir.path(), "other", "DNS:other.example");
    vorta::test::HttpPeer goodPeer(good.certFile, good.keyFile);
    vorta::test::HttpPeer otherPeer(other.certFile, other.keyFile);

    // Not trusted yet: the system roots do not know the test certificate.
    Answer untrusted = fetch(HttpRequest::Type::GET, goodPeer.base() + "/text");
    EXPECT_EQ(untrusted.code, -1);
    EXPECT_NE(untrusted.error, "");

    // The test certificate serves as its own root. The change applies to the next transfer, and
    // TearDown removes the setting again.
    os::Settings::instance().set("net.caFile", good.certFile);
    Answer ok = fetch(HttpRequest::Type::GET, goodPeer.base() + "/text");
    EXPECT_TRUE(ok.succeeded) << ok.error;
    EXPECT_EQ(ok.body, "hello");

    // Trusted, but it names another host.
    os::Settings::instance().set("net.caFile", other.certFile);
    Answer wrongName = fetch(HttpRequest::Type::GET, otherPeer.base() + "/text");
    EXPECT_FALSE(wrongName.succeeded);
    EXPECT_EQ(wrongName.code, -1);
    EXPECT_NE(wrongName.error, "");
}

TEST_F(HttpClientTest, UnsetTypeAndMissingTargetAndNullRequest) {
    HttpClient* client = HttpClient::getInstance();
    // A null request is ignored and not counted as pending.
    client->send(nullptr);
    EXPECT_EQ(client->pendingCount(), 0);

    // An unset type is still answered through the callback, with code -1 but no error text, so an
    // empty error alone does not mean success.
    Answer unset = fetch(HttpRequest::Type::UNSET, peer.base() + "/text");
    EXPECT_FALSE(unset.succeeded);
    EXPECT_EQ(unset.code, -1);
    EXPECT_EQ(unset.error, "");
    EXPECT_EQ(unset.body, "");

    // No target: completes, frees the request, calls nobody.
    int served = peer.requestCount();
    HttpRequest* request = tessera::newAutoreleased<HttpRequest>();
    request->setRequestType(HttpRequest::Type::GET);
    request->setUrl(peer.base() + "/text");
    // Keeps the request alive past its release so that its count can be read at the end.
    tessera::Retained<HttpRequest> watch(request);
    client->send(request);
    EXPECT_TRUE(framesUntil([&] { return client->pendingCount() == 0; }));
    // The transfer did take place, although no callback was there to report it.
    EXPECT_EQ(peer.requestCount(), served + 1);
    // The pool's reference went with the frames, so a count of 1 leaves only watch: the client has
    // let go of the request.
    EXPECT_EQ(watch->retainCount(), 1u);
}

TEST_F(HttpClientTest, RepliesPastTheBodyLimitFailAsATimeOutDoesAndAreNeverHeld) {
    // The peer would send up to 1 GiB; the client takes at most 1 MiB of it.
    vorta::test::FloodPeer flood;
    // 1 << 20 is 1048576, the number expected in the log line below.
    constexpr size_t kLimit = 1 << 20;
    vorta::test::ScopedSetting limit("net.maxBodyBytes", kLimit);
    struct Case {
        std::string path;
        const char* logged;
    } cases[] = {
        {"/endless?token=hidden", "the transfer was stopped"},
        {"/chunked?token=hidden", "the transfer was stopped"},
        // Announced, then no body: a client that waited for it would run into its time-out.
        {"/announced/419430400?token=hidden", "refused before its body"},
    };
    for (const Case& c : cases) {
        vorta::test::ScopedLogCapture log;
        vorta::test::ResidentMemory before = vorta::test::residentMemory(true);
        Answer a = fetch(HttpRequest::Type::GET, flood.base() + c.path);
        // The peak is compared with the level before the fetch, since memory taken and given back
        // during the transfer would not show afterwards.
        size_t grown = vorta::test::residentMemory().peak - before.now;
        EXPECT_FALSE(a.succeeded) << c.path;
        EXPECT_EQ(a.code, -1) << c.path;
        // Sizes, not texts: a failure must not print what the peer sent.
        EXPECT_EQ(a.body.size(), 0u) << c.path;
        EXPECT_EQ(a.headers.size(), 0u) << c.path;
        EXPECT_EQ(a.error, "the reply is larger than net.maxBodyBytes") << c.path;
        // 96 MiB leaves ample room for unrelated allocations, yet is far below what buffering the
        // 1 GiB reply would need.
        EXPECT_LT(grown, size_t(96) << 20) << c.path;
        EXPECT_TRUE(log.contains("HttpClient: the reply from 127.0.0.1 is larger than 1048576 bytes")) << log.text();
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
        // The log names the host but neither the path nor the query, which may carry a token.
        EXPECT_FALSE(log.contains("hidden")) << log.text();
        EXPECT_FALSE(log.contains("/endless")) << log.text();
    }
    // Far less than the peer would have sent was ever read.
    EXPECT_LT(flood.bytesSent(), size_t(64) << 20);

    // A reply of exactly the limit is taken; one byte more is not.
    vorta::test::ScopedSetting five("net.maxBodyBytes", 5);
    EXPECT_EQ(fetch(HttpRequest::Type::GET, peer.base() + "/bytes").body, std::string("a\0b\0c", 5));
    vorta::test::ScopedSetting four("net.maxBodyBytes", 4);
    Answer over = fetch(HttpRequest::Type::GET, peer.base() + "/bytes");
    EXPECT_EQ(over.code, -1);
    EXPECT_EQ(over.body.size(), 0u);
}

TEST_F(HttpClientTest, HeaderLinesThatWouldWriteLinesOfTheirOwnAreNeverSent) {
    struct Case {
        // A std::string, so that a line can contain a zero byte. That case gives its length: 6
        // bytes of "X-A: v", the zero byte and 13 bytes of "X-Injected: 1" make 20.
        std::string line;
        const char* logged;
    } cases[] = {
        {"X-N\r\nX-From-Name: 2", "a header name is not a token"},
        {"X-A: v\r\nX-Injected: 1", "the value of its header X-A cannot stand in a header line"},
        {"X-A: v\nX-Injected: 1", "the value of its header X-A"},
        {std::string("X-A: v\0X-Injected: 1", 20), "the value of its header X-A"},
        {"X-A: \x7f", "the value of its header X-A"},
        {"Bad Name: v", "a header name is not a token"},
        {"no colon at all", "a header name is not a token"},
    };
    int served = peer.requestCount();
    for (const Case& c : cases) {
        // A new capture for each case, so that one case's message cannot satisfy the next.
        vorta::test::ScopedLogCapture log;
        // The good line comes first to show that one bad line refuses the whole request and is not
        // merely left out.
        Answer a = fetch(HttpRequest::Type::GET, peer.base() + "/echo?key=hidden", "", {"X-Good: 1", c.line});
        EXPECT_FALSE(a.succeeded) << c.line;
        EXPECT_EQ(a.code, -1) << c.line;
        EXPECT_EQ(a.error, "a request header is not a valid header line") << c.line;
        EXPECT_TRUE(log.contains("HttpClient: a request to 127.0.0.1 was refused: ")) << log.text();
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
        // The refusal may name the header, as in X-A, but must not repeat the query or the text
        // after the line break.
        EXPECT_FALSE(log.contains("hidden") || log.contains("Injected") || log.contains("From-Name")) << log.text();
    }
    // None of them reached the server.
    EXPECT_EQ(peer.requestCount(), served);
    // A name with nothing after its colon does not make the request fail, but the header is
    // missing from the echo, which is compared as a whole.
    Answer ok = fetch(HttpRequest::Type::GET, peer.base() + "/echo", "", {"X-Good: 1", "X-Empty:"});
    EXPECT_EQ(nlohmann::json::parse(ok.body)["headers"], (nlohmann::json{{"X-Good", "1"}}));
}

}  // namespace
