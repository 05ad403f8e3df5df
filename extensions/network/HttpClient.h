#pragma once
// The engine's HTTP client: requests run one after another on one worker thread over libcurl;
// each response comes back on the main thread, one per frame, to the request's target. A
// process-wide singleton that lives until the process ends.
//
// A reply takes at most "net.maxBodyBytes" body bytes: one announced larger is refused before its
// body, one growing past it ends the transfer, and both fail as a time-out does (code -1). A
// request holding a header line whose name is not a token, or whose value could end the line, is
// never sent and fails alike.
//
// Only the main thread touches reference counts: send() makes the response (which holds the
// request) and the worker only fills in its data before handing it back.
#include <condition_variable>
#include <deque>
#include <mutex>

#include "extensions/network/HttpRequest.h"
#include "extensions/network/HttpResponse.h"
#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"

namespace tessera {
class Scheduler;
}

namespace tessera::extension {

class HttpClient : public tessera::Object {
public:
    static HttpClient* getInstance();

    // Main thread. Queues the request (the caller may release its own reference right after) and
    // wakes the worker; a null request does nothing.
    void send(HttpRequest* request);

    int getTimeoutForConnect() const { return _timeoutForConnect; }
    int getTimeoutForRead() const { return _timeoutForRead; }

    // Requests sent whose response has not been delivered yet.
    int pendingCount() const { return _pendingCount; }
    // Responses finished by the worker and waiting for a frame (tests and diagnostics).
    size_t readyResponseCount();

    // Scheduled every frame while requests are outstanding: delivers at most one response.
    void dispatchResponseCallbacks(float delta);

private:
    HttpClient();
    ~HttpClient() override;

    void ensureScheduled();
    void startWorkerIfNeeded();
    void networkThread();

    int _timeoutForConnect = 30;
    int _timeoutForRead = 30;
    int _pendingCount = 0;
    // The scheduler the dispatcher is on (the director's; a new director gets it again).
    tessera::Retained<tessera::Scheduler> _scheduler;

    std::mutex _requestMutex;
    std::condition_variable _wake;
    std::deque<tessera::Retained<HttpResponse>> _requests;
    bool _quit = false;
    bool _workerStarted = false;

    std::mutex _responseMutex;
    std::deque<tessera::Retained<HttpResponse>> _responses;
};

}  // namespace tessera::extension
