#include "extensions/network/HttpClient.h"

#include <curl/curl.h>

#include <cstring>
#include <string>
#include <thread>

#include "extensions/network/TlsSettings.h"
#include "os/foundation/Settings.h"
#include "tessera/base/Create.h"
#include "tessera/director/Director.h"
#include "tessera/scheduler/Scheduler.h"

namespace tessera::extension {

namespace {

HttpClient* s_instance = nullptr;

// Scripts hand their URLs to this client: nothing but the web may be reached, redirects included.
constexpr const char* kWebProtocols = "http,https";

// Appends what libcurl hands over and takes all of it.
size_t appendBytes(char* data, size_t size, size_t count, void* userdata) {
    auto* out = static_cast<std::vector<char>*>(userdata);
    size_t bytes = size * count;
    out->insert(out->end(), data, data + bytes);
    return bytes;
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
    // reports an earlier request's message.
    bool init(const HttpClient& client, HttpRequest* request, char* errorBuffer, HttpResponse* response,
              const std::string& caFile) {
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
               setOption(CURLOPT_WRITEFUNCTION, appendBytes) &&
               setOption(CURLOPT_WRITEDATA, response->getResponseData()) &&
               setOption(CURLOPT_HEADERFUNCTION, appendBytes) &&
               setOption(CURLOPT_HEADERDATA, response->getResponseHeader());
    }

    // Runs the transfer; true exactly when it worked and the status is 200.
    bool perform(int* responseCode) {
        if (curl_easy_perform(_curl) != CURLE_OK) return false;
        long code = 0;
        if (curl_easy_getinfo(_curl, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK) return false;
        *responseCode = static_cast<int>(code);
        return code == 200;
    }

private:
    CURL* _curl;
    curl_slist* _headers = nullptr;
};

bool transfer(const HttpClient& client, HttpResponse* response, char* errorBuffer, int* code,
              const std::string& caFile) {
    HttpRequest* request = response->getHttpRequest();
    CURLRaii curl;
    if (!curl.init(client, request, errorBuffer, response, caFile)) return false;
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
    return configured && curl.perform(code);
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
    char errorBuffer[CURL_ERROR_SIZE];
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
        int code = -1;
        errorBuffer[0] = '\0';
        bool succeeded = transfer(*this, response, errorBuffer, &code, caFile);
        response->setResponseCode(code);
        response->setSucceed(succeeded);
        if (!succeeded) response->setErrorBuffer(errorBuffer);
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
