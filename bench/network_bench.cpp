// The engine's network clients against the libraries they are built on, on loopback peers:
//   HTTP: 1,000 sequential GETs through HttpClient (one response per frame, frames run back to
//         back) against the same GETs with a libcurl easy handle each;
//   WebSocket: echo round trips per second through the engine's WebSocket (events one per frame)
//         against a libwebsockets client serviced directly.
// Each line prints both rates and their ratio (engine / library).
#include <curl/curl.h>
#include <libwebsockets.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "extensions/network/HttpClient.h"
#include "extensions/network/WebSocket.h"
#include "os/foundation/RunLoop.h"
#include "tessera/base/Create.h"
#include "tessera/base/PoolManager.h"
#include "tessera/director/Director.h"
#include "tessera/scheduler/Scheduler.h"
#include "tests/support/fakes/HttpPeer.h"
#include "tests/support/fakes/WsPeer.h"

namespace {

using Clock = std::chrono::steady_clock;
using tessera::extension::HttpClient;
using tessera::extension::HttpRequest;
using tessera::extension::HttpResponse;
using tessera::extension::WebSocket;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Hands the scheduler a fixed 1/60 s step without sleeping, so frames run back to back and frame
// pacing does not cap the measured rates. Popping the pool ends each frame's autoreleased objects.
void frame() {
    tessera::Director::getInstance()->getScheduler()->update(1.0f / 60);
    tessera::PoolManager::sharedPoolManager()->pop();
}

class Counter : public tessera::Object {
public:
    void onResponse(HttpClient*, HttpResponse* response) {
        // A failed response still counts as done, so the waiting loop in engineHttp ends either
        // way; ok only feeds the failure report.
        ok += response->isSucceed() ? 1 : 0;
        ++done;
    }
    int done = 0;
    int ok = 0;
};

// Sends the next request only after the previous response was counted: for i = 0 it runs frames
// until done reaches 1, for i = 1 until 2. Send, wait and callback are thus all inside the timed
// span.
double engineHttp(const std::string& url, int count) {
    // Held here because the frames run below pop the autorelease pool while responses still have
    // to reach the counter.
    tessera::Retained<Counter> counter(tessera::newAutoreleased<Counter>());
    auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        HttpRequest* request = tessera::newAutoreleased<HttpRequest>();
        request->setRequestType(HttpRequest::Type::GET);
        request->setUrl(url);
        request->setResponseCallback(counter, httpresponse_selector(Counter::onResponse));
        HttpClient::getInstance()->send(request);
        while (counter->done <= i) frame();
    }
    double rate = count / secondsSince(start);
    if (counter->ok != count) std::printf("engine http: %d of %d failed\n", count - counter->ok, count);
    return rate;
}

// Returning the full byte count tells libcurl the data was consumed; any smaller number would
// abort the transfer with a write error. It serves both body and headers.
size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

double curlHttp(const std::string& url, int count) {
    auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        // A fresh handle per request also means a fresh connection, since an easy handle's
        // connection cache goes away with its cleanup.
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, discard);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_perform(curl);
        curl_easy_cleanup(curl);
    }
    return count / secondsSince(start);
}

// Keeps one ping in flight: onOpen sends the first and each reply sends the next until target is
// reached. With a target of 3, pings leave on open and after trips 1 and 2.
class Echo : public WebSocket::Delegate {
public:
    void onOpen(WebSocket* socket) override {
        open = true;
        socket->send("ping");
    }
    void onMessage(WebSocket* socket, const WebSocket::Data&) override {
        if (++trips < target) socket->send("ping");
    }
    void onClose(WebSocket*) override { closed = true; }
    // An error ends the wait just as a close does, so the frame loops in engineWs cannot spin on a
    // connection that failed.
    void onError(WebSocket*, WebSocket::ErrorCode) override { closed = true; }
    bool open = false;
    bool closed = false;
    int trips = 0;
    int target = 0;
};

double engineWs(const std::string& url, int trips) {
    // Declared before the socket, so it is destroyed after the socket that reports to it.
    Echo echo;
    echo.target = trips;
    WebSocket socket;
    socket.init(echo, url);
    while (!echo.open && !echo.closed) frame();
    // Started once the connection is open, which keeps the handshake out of the rate.
    auto start = Clock::now();
    while (echo.trips < trips && !echo.closed) frame();
    // Divides the trips actually made, so an early close gives the rate of the completed ones.
    double rate = echo.trips / secondsSince(start);
    socket.close();
    return rate;
}

struct DirectState {
    int trips = 0;
    int target = 0;
    bool open = false;
    bool done = false;
    Clock::time_point start;
};

int directCallback(lws* wsi, lws_callback_reasons reason, void*, void*, size_t) {
    // The state arrives through the context's user pointer, set as info.user in directWs.
    auto* state = static_cast<DirectState*>(lws_context_user(lws_get_context(wsi)));
    switch (reason) {
        case LWS_CALLBACK_CLIENT_ESTABLISHED:
            state->open = true;
            state->start = Clock::now();
            // libwebsockets expects writes from the writeable callback, so a ping is requested
            // here and sent there.
            lws_callback_on_writable(wsi);
            break;
        case LWS_CALLBACK_CLIENT_RECEIVE:
            // A message can arrive in several receive callbacks; only the one completing it counts
            // as a trip.
            if (lws_is_final_fragment(wsi) && lws_remaining_packet_payload(wsi) == 0) {
                if (++state->trips >= state->target) {
                    state->done = true;
                } else {
                    lws_callback_on_writable(wsi);
                }
            }
            break;
        case LWS_CALLBACK_CLIENT_WRITEABLE: {
            // lws_write puts the frame header in the LWS_PRE bytes before the payload, so that
            // room must belong to the buffer.
            unsigned char buffer[LWS_PRE + 4];
            std::memcpy(buffer + LWS_PRE, "ping", 4);
            lws_write(wsi, buffer + LWS_PRE, 4, LWS_WRITE_TEXT);
            break;
        }
        case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
        case LWS_CALLBACK_CLIENT_CLOSED:
            state->done = true;
            break;
        default:
            break;
    }
    return 0;
}

double directWs(int port, int trips) {
    DirectState state;
    state.target = trips;
    lws_protocols protocols[] = {{"default-protocol", directCallback, 0, 0, 0, nullptr, 0},
                                 {nullptr, nullptr, 0, 0, 0, nullptr, 0}};
    lws_context_creation_info info{};
    // Client only: the context opens no listening port.
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = protocols;
    info.gid = -1;
    info.uid = -1;
    info.user = &state;
    lws_context* context = lws_create_context(&info);
    lws_client_connect_info connect{};
    connect.context = context;
    connect.address = "127.0.0.1";
    connect.port = port;
    connect.path = "/";
    connect.host = "127.0.0.1";
    connect.origin = "127.0.0.1";
    connect.protocol = "default-protocol";
    connect.ietf_version_or_minus_one = -1;
    lws_client_connect_via_info(&connect);
    while (!state.done) lws_service(context, 0);
    // Taken before the context is destroyed, so teardown is not timed. The state and the protocol
    // table are locals that must outlive the context, whose destruction can still call back.
    double rate = state.trips / secondsSince(state.start);
    lws_context_destroy(context);
    return rate;
}

// A ratio below 1 means the engine is slower: 900 against 1000 prints 0.900.
void print(const char* what, const char* unit, double engine, double library) {
    std::printf("%-10s engine %9.1f %s, library %9.1f %s, ratio engine/library %.3f\n", what, engine, unit,
                library, unit, engine / library);
}

}  // namespace

int main() {
    os::RunLoop::main().bindToCurrentThread();
    lws_set_log_level(0, nullptr);
    tessera::Director::getInstance();
    constexpr int kRequests = 1000;
    constexpr int kTrips = 2000;
    {
        vorta::test::HttpPeer peer;
        std::string url = peer.base() + "/text";
        engineHttp(url, 20);  // warm both paths
        curlHttp(url, 20);
        double library = curlHttp(url, kRequests);
        double engine = engineHttp(url, kRequests);
        print("http", "req/s", engine, library);
    }
    {
        vorta::test::WsPeer peer;
        double library = directWs(peer.echoPort(), kTrips);
        double engine = engineWs(peer.url("/"), kTrips);
        print("websocket", "trips/s", engine, library);
    }
    return 0;
}
