#pragma once
// One HTTP request for the engine's HTTP client: method, URL, body, header lines, a tag, and the
// object and member function that receive the response on the main thread.
#include <string>
#include <vector>

#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"

namespace tessera::extension {

class HttpClient;
class HttpResponse;

// A response callback: a member function of the target taking the client and the response.
using SEL_HttpResponse = void (tessera::Object::*)(HttpClient*, HttpResponse*);
#define httpresponse_selector(_SELECTOR) static_cast<tessera::extension::SEL_HttpResponse>(&_SELECTOR)

class HttpRequest : public tessera::Object {
public:
    enum class Type { GET = 0, POST = 1, PUT = 2, DELETE = 3, UNSET = 4 };

    HttpRequest() = default;

    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }

    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }

    // Copies exactly `length` bytes (NUL bytes included).
    void setRequestData(const char* data, size_t length) { _data.assign(data, data + length); }
    const std::vector<char>& getRequestData() const { return _data; }

    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }

    // The target is retained while the request holds it.
    void setResponseCallback(tessera::Object* target, SEL_HttpResponse selector) {
        _target = target;
        _selector = selector;
    }
    tessera::Object* getTarget() const { return _target; }
    SEL_HttpResponse getSelector() const { return _selector; }

    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

    // Each entry is one complete header line ("Name: value").
    void setHeaders(std::vector<std::string> headers) { _headers = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return _headers; }

private:
    Type _type = Type::UNSET;
    std::string _url;
    std::vector<char> _data;
    std::string _tag;
    tessera::Retained<tessera::Object> _target;
    SEL_HttpResponse _selector = nullptr;
    void* _userData = nullptr;
    std::vector<std::string> _headers;
};

}  // namespace tessera::extension
