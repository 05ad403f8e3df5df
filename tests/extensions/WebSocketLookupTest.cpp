// A WebSocket closed while its worker still resolves the host: close() returns at once, the
// worker ends by itself later, and a process that exits meanwhile does not wait for the lookup.
//
// The name lookup is made slow by this executable's own getaddrinfo, which libwebsockets (and
// every other library of the process) calls instead of the C library's: the reserved name
// "slow.lookup.test" waits until the test releases it (at most a minute) and then resolves as
// 127.0.0.1; every other name goes straight to the C library.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "extensions/network/WebSocket.h"
#include "tests/extensions/FrameTestSupport.h"
#include "tests/support/fakes/WsPeer.h"

namespace {

constexpr const char* kSlowHost = "slow.lookup.test";

// Never destroyed: a lookup may still wait while the process exits.
struct SlowLookups {
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    bool released = false;
};

SlowLookups& slowLookups() {
    static auto* lookups = new SlowLookups();
    return *lookups;
}

bool waitForSlowLookups(int count) {
    SlowLookups& s = slowLookups();
    std::unique_lock<std::mutex> lock(s.mutex);
    return s.changed.wait_for(lock, std::chrono::seconds(10), [&] { return s.started >= count; });
}

void releaseSlowLookups() {
    SlowLookups& s = slowLookups();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.released = true;
    s.changed.notify_all();
}

class LookupRecorder : public tessera::extension::WebSocket::Delegate {
public:
    void onOpen(tessera::extension::WebSocket*) override { events.push_back("open"); }
    void onMessage(tessera::extension::WebSocket*, const tessera::extension::WebSocket::Data&) override {
        events.push_back("message");
    }
    void onClose(tessera::extension::WebSocket*) override { events.push_back("close"); }
    void onError(tessera::extension::WebSocket*, tessera::extension::WebSocket::ErrorCode) override {
        events.push_back("error");
    }
    std::vector<std::string> events;
};

// A socket to the slow name, once its worker is inside the lookup: closed, timed and destroyed.
double closeDuringTheLookup(int lookupsBefore) {
    LookupRecorder recorder;
    auto socket = std::make_unique<tessera::extension::WebSocket>();
    std::string url = "ws://" + std::string(kSlowHost) + ":" + std::to_string(vorta::test::closedLoopbackPort()) + "/";
    EXPECT_TRUE(socket->init(recorder, url));
    EXPECT_TRUE(waitForSlowLookups(lookupsBefore + 1));
    auto begin = std::chrono::steady_clock::now();
    socket->close();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_EQ(recorder.events, std::vector<std::string>{"close"});
    EXPECT_EQ(socket->getReadyState(), tessera::extension::WebSocket::State::CLOSED);
    socket.reset();
    return seconds;
}

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** result) {
    using Lookup = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static const auto next = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
    if (node != nullptr && std::strcmp(node, kSlowHost) == 0) {
        SlowLookups& s = slowLookups();
        std::unique_lock<std::mutex> lock(s.mutex);
        ++s.started;
        s.changed.notify_all();
        s.changed.wait_for(lock, std::chrono::minutes(1), [&] { return s.released; });
        node = "127.0.0.1";
    }
    return next(node, service, hints, result);
}

TEST(WebSocketSlowLookup, CloseReturnsAtOnceAndTheWorkerEndsByItselfLater) {
    tessera::Director::getInstance();
    int workers = tessera::extension::WebSocket::liveWorkers();
    double seconds = closeDuringTheLookup(0);
    // The lookup would have taken a minute; close() did not wait for it.
    EXPECT_LT(seconds, 0.5);
    EXPECT_EQ(tessera::extension::WebSocket::liveWorkers(), workers + 1);
    // The lookup ends; the worker connects nowhere, ends and has touched nothing of the socket.
    releaseSlowLookups();
    EXPECT_TRUE(extensions_test::framesUntil(
        [&] { return tessera::extension::WebSocket::liveWorkers() == workers; }));
}

TEST(WebSocketSlowLookup, AnExitLeavesAWorkerStillResolving) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto begin = std::chrono::steady_clock::now();
    EXPECT_EXIT(
        {
            tessera::Director::getInstance();
            if (closeDuringTheLookup(slowLookups().started) >= 0.5) std::_Exit(3);
            // Through the exit handlers: the workers get a bounded wait there, not the lookup's minute.
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), 30);
}
