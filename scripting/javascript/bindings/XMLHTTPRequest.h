#pragma once
// The script class XMLHttpRequest: a reduced XMLHttpRequest over the engine's HTTP client. Each
// script object owns one MinXmlHttpRequest (released from the script object's finalizer, so a
// request a script keeps stays readable); while a request is in flight the pair is in the proxy
// tables, which keeps the script object (and its onreadystatechange) alive until the answer.
#include <jsapi.h>

#include <map>
#include <string>
#include <vector>

#include "extensions/network/HttpRequest.h"
#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"

namespace tessera::extension {
class HttpClient;
class HttpResponse;
}  // namespace tessera::extension

class MinXmlHttpRequest : public tessera::Object {
public:
    enum class ResponseType { STRING = 0, ARRAY_BUFFER = 1, JSON = 4 };

    MinXmlHttpRequest();

    // The response handler the HTTP client calls on the main thread.
    void handleRequestResponse(tessera::extension::HttpClient* client,
                               tessera::extension::HttpResponse* response);

    // The script natives reach the state through these.
    std::string url;
    std::string method;
    std::vector<char> body;
    int readyState = 0;
    int status = 0;
    std::string statusText;
    ResponseType responseType = ResponseType::STRING;
    bool isAsync = true;
    bool withCredentials = true;
    std::map<std::string, std::string> responseHeaders;
    std::map<std::string, std::string> requestHeaders;
    tessera::Retained<tessera::extension::HttpRequest> request;

private:
    void parseHeaderLine(const std::string& line);
};

// Defines the class on the global object.
void register_jsb_XMLHttpRequest(JSContext* cx, JS::HandleObject global);
