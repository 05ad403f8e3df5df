#include "extensions/network/HttpClient.h"

#include <curl/curl.h>

#include <cstring>
#include <limits>
#include <string>
#include <thread>

#include "extensions/network/TlsSettings.h"
#include "os/foundation/Log.h"
#include "os/foundation/Settings.h"
#include "os/net/CookieJar.h"
#include "os/net/Request.h"
#include "tessera/base/Create.h"
#include "tessera/director/Director.h"
#include "tessera/scheduler/Scheduler.h"

namespace tessera::extension {

namespace {

HttpClient* s_instance = nullptr;

// Scripts hand their URLs to this client: nothing but the web may be reached, redirects included.
constexpr const char* kWebProtocols = "http,https";

// Where a transfer's body or header bytes go, and how many it may take there.
struct BoundedSink {
    std::vector<char>* bytes = nullptr;
    size_t limit = 0;
    bool overflowed = false;
};

// Appends what libcurl hands over; bytes past the sink's limit end the transfer instead (a short
// count makes libcurl stop), so no server can make the client hold more than the limit.
size_t appendBounded(char* data, size_t size, size_t count, void* userdata) {
    auto* sink = static_cast<BoundedSink*>(userdata);
    size_t bytes = size * count;
    if (bytes > sink->limit - sink->bytes->size()) {
        sink->overflowed = true;
        return 0;
    }
    sink->bytes->insert(sink->bytes->end(), data, data + bytes);
    return bytes;
}

// A request header line as the data model has it: a token, a colon, then a value that cannot end
// the line or start another.
bool isHeaderLine(const std::string& line) {
    size_t colon = line.find(':');
    return colon != std::string::npos && os::net::isToken(std::string_view(line).substr(0, colon)) &&
           os::net::isHeaderValueSafe(std::string_view(line).substr(colon + 1));
}

// The host of a URL for the log (never its path or query).
std::string hostForLog(const char* url) {
    os::net::UrlParts parts;
    return url && os::net::parseUrl(url, parts) ? parts.host : "an unnamed host";
}

// One libcurl easy handle and its header list, freed together.
class CURLRaii {
public:
    CURLRaii() : _curl(curl_easy_init()) {}
    ~CURLRaii() {
        if (_curl) curl_easy_cleanup(_curl);
        if (_headers) curl_slist_free_all(_headers);
    }
    CURLRaii(const CURLRaii&) = delete;
    CURLRaii& operator=(const CURLRaii&) = delete;

    template <typename T>
    bool setOption(CURLoption option, T value) {
        return curl_easy_setopt(_curl, option, value) == CURLE_OK;
    }

    // The options every transfer shares. The error buffer is cleared first, so a failure never
    // reports an earlier request's message. A reply announced larger than the limit is refused
    // before its body; one that grows past it ends in the writers.
    bool init(const HttpClient& client, HttpRequest* request, char* errorBuffer, BoundedSink* body,
              BoundedSink* headers, const std::string& caFile) {
        if (!_curl) return false;
        errorBuffer[0] = '\0';
        if (!setOption(CURLOPT_ERRORBUFFER, errorBuffer)) return false;
        if (!setOption(CURLOPT_TIMEOUT, static_cast<long>(client.getTimeoutForRead()))) return false;
        if (!setOption(CURLOPT_CONNECTTIMEOUT, static_cast<long>(client.getTimeoutForConnect())))
            return false;
        // Verification is always on; only the trusted roots are a setting.
        setOption(CURLOPT_SSL_VERIFYPEER, 1L);
        setOption(CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.empty() && !setOption(CURLOPT_CAINFO, caFile.c_str())) return false;
        setOption(CURLOPT_NOSIGNAL, 1L);
        if (!setOption(CURLOPT_PROTOCOLS_STR, kWebProtocols)) return false;
        if (!setOption(CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols)) return false;
        if (!request->getHeaders().empty()) {
            for (const std::string& line : request->getHeaders()) {
                curl_slist* list = curl_slist_append(_headers, line.c_str());
                if (!list) return false;
                _headers = list;
            }
            if (!setOption(CURLOPT_HTTPHEADER, _headers)) return false;
        }
        return setOption(CURLOPT_URL, request->getUrl().c_str()) &&
               setOption(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(body->limit)) &&
               setOption(CURLOPT_WRITEFUNCTION, appendBounded) && setOption(CURLOPT_WRITEDATA, body) &&
               setOption(CURLOPT_HEADERFUNCTION, appendBounded) && setOption(CURLOPT_HEADERDATA, headers);
    }

    // Runs the transfer; true exactly when it worked and the status is 200.
    bool perform(int* responseCode) {
        _result = curl_easy_perform(_curl);
        if (_result != CURLE_OK) return false;
        long code = 0;
        if (curl_easy_getinfo(_curl, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK) return false;
        *responseCode = static_cast<int>(code);
        return code == 200;
    }

    // Whether the transfer failed for announcing a reply larger than the limit.
    bool announcedTooLarge() const { return _result == CURLE_FILESIZE_EXCEEDED; }
    // The address the last reply came from (after followed redirects).
    const char* effectiveUrl() const {
        char* url = nullptr;
        return curl_easy_getinfo(_curl, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK ? url : nullptr;
    }

private:
    CURL* _curl;
    curl_slist* _headers = nullptr;
    CURLcode _result = CURLE_OK;
};

bool configure(CURLRaii& curl, HttpRequest* request) {
    const std::vector<char>& body = request->getRequestData();
    bool configured = false;
    switch (request->getRequestType()) {
        case HttpRequest::Type::GET:
            configured = curl.setOption(CURLOPT_FOLLOWLOCATION, 1L);
            break;
        case HttpRequest::Type::POST:
            configured = curl.setOption(CURLOPT_POST, 1L) &&
                         curl.setOption(CURLOPT_POSTFIELDS, body.data()) &&
                         curl.setOption(CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
            break;
        case HttpRequest::Type::PUT:
            configured = curl.setOption(CURLOPT_CUSTOMREQUEST, "PUT") &&
                         curl.setOption(CURLOPT_POSTFIELDS, body.data()) &&
                         curl.setOption(CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
            break;
        case HttpRequest::Type::DELETE:
            configured = curl.setOption(CURLOPT_CUSTOMREQUEST, "DELETE") &&
                         curl.setOption(CURLOPT_FOLLOWLOCATION, 1L);
            break;
        case HttpRequest::Type::UNSET:
            return false;
    }
    return configured;
}

// Runs one request into its response; true when it succeeded (status 200). A failure leaves the
// response's code at -1 unless a status came, and its error text says why.
bool transfer(const HttpClient& client, HttpResponse* response, int* code, const std::string& caFile,
              size_t limit) {
    HttpRequest* request = response->getHttpRequest();
    char errorBuffer[CURL_ERROR_SIZE];
    errorBuffer[0] = '\0';
    // A header line that would end early or start another line is never written, whoever asks.
    for (const std::string& line : request->getHeaders()) {
        if (isHeaderLine(line)) continue;
        std::string name = line.substr(0, line.find(':'));
        if (os::net::isToken(name)) {
            os::log("HttpClient: a request to %s was refused: the value of its header %s cannot stand in a header line",
                    hostForLog(request->getUrl().c_str()).c_str(), name.c_str());
        } else {
            os::log("HttpClient: a request to %s was refused: a header name is not a token",
                    hostForLog(request->getUrl().c_str()).c_str());
        }
        response->setErrorBuffer("a request header is not a valid header line");
        return false;
    }
    BoundedSink body{response->getResponseData(), limit};
    // libcurl itself bounds the header lines.
    BoundedSink headers{response->getResponseHeader(), std::numeric_limits<size_t>::max()};
    CURLRaii curl;
    bool succeeded = curl.init(client, request, errorBuffer, &body, &headers, caFile) && configure(curl, request) &&
                     curl.perform(code);
    if (succeeded) return true;
    if (body.overflowed || curl.announcedTooLarge()) {
        // Nothing of a reply that was too large is handed on, and it fails as a time-out does.
        std::vector<char>().swap(*response->getResponseData());
        std::vector<char>().swap(*response->getResponseHeader());
        *code = -1;
        std::string host = hostForLog(curl.effectiveUrl());
        os::log("HttpClient: the reply from %s is larger than %zu bytes (net.maxBodyBytes): %s", host.c_str(), limit,
                curl.announcedTooLarge() ? "refused before its body" : "the transfer was stopped");
        response->setErrorBuffer("the reply is larger than net.maxBodyBytes");
        return false;
    }
    response->setErrorBuffer(errorBuffer);
    return false;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (s_instance == nullptr) {
        s_instance = new HttpClient();
    }
    return s_instance;
}

HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    ensureScheduled();
}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(_requestMutex);
        _quit = true;
    }
    _wake.notify_all();
    if (_scheduler) {
        _scheduler->unscheduleCallbackForTarget(
            schedule_selector(HttpClient::dispatchResponseCallbacks), this);
    }
    if (s_instance == this) s_instance = nullptr;
}

void HttpClient::ensureScheduled() {
    tessera::Scheduler* scheduler = tessera::Director::getInstance()->getScheduler();
    if (scheduler == _scheduler.get()) return;
    _scheduler = scheduler;
    scheduler->scheduleCallbackForTarget(schedule_selector(HttpClient::dispatchResponseCallbacks),
                                         this, 0, false);
    scheduler->pauseTarget(this);
}

void HttpClient::startWorkerIfNeeded() {
    if (_workerStarted) return;
    _workerStarted = true;
    _quit = false;
    std::thread([this] { networkThread(); }).detach();
}

void HttpClient::send(HttpRequest* request) {
    startWorkerIfNeeded();
    if (request == nullptr) return;
    ensureScheduled();
    ++_pendingCount;
    // The response holds the request from here on; the worker only fills in its data.
    tessera::Retained<HttpResponse> response(tessera::newAutoreleased<HttpResponse>(request));
    {
        std::lock_guard<std::mutex> lock(_requestMutex);
        _requests.push_back(std::move(response));
    }
    _scheduler->resumeTarget(this);
    _wake.notify_one();
}

size_t HttpClient::readyResponseCount() {
    std::lock_guard<std::mutex> lock(_responseMutex);
    return _responses.size();
}

void HttpClient::networkThread() {
    for (;;) {
        tessera::Retained<HttpResponse> response;
        {
            std::unique_lock<std::mutex> lock(_requestMutex);
            _wake.wait(lock, [this] { return _quit || !_requests.empty(); });
            if (_quit) return;  // what is still queued is the main thread's to drop
            response = std::move(_requests.front());
            _requests.pop_front();
        }
        std::string caFile = os::Settings::instance().getString(kCaFileSetting);
        // A request of its own names no limit: this is the setting's (or its default).
        size_t limit = os::net::maxBodyBytesOf(os::net::Request());
        int code = -1;
        bool succeeded = transfer(*this, response, &code, caFile, limit);
        response->setResponseCode(code);
        response->setSucceed(succeeded);
        std::lock_guard<std::mutex> lock(_responseMutex);
        _responses.push_back(std::move(response));
    }
}

void HttpClient::dispatchResponseCallbacks(float) {
    tessera::Retained<HttpResponse> response;
    {
        std::lock_guard<std::mutex> lock(_responseMutex);
        if (!_responses.empty()) {
            response = std::move(_responses.front());
            _responses.pop_front();
        }
    }
    if (response) {
        --_pendingCount;
        HttpRequest* request = response->getHttpRequest();
        tessera::Object* target = request ? request->getTarget() : nullptr;
        SEL_HttpResponse selector = request ? request->getSelector() : nullptr;
        if (target && selector) {
            (target->*selector)(this, response);
        }
    }
    if (_pendingCount == 0 && _scheduler) {
        _scheduler->pauseTarget(this);
    }
}

}  // namespace tessera::extension
