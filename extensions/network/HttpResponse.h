#pragma once
// The answer to one HttpRequest: whether it succeeded (a transfer that worked with status 200),
// the body and header bytes as received, the status code (-1 when none came) and libcurl's error
// text of a failed transfer.
#include <string>
#include <vector>

#include "extensions/network/HttpRequest.h"
#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"

namespace tessera::extension {

class HttpResponse : public tessera::Object {
public:
    // Retains the request (may be null).
    explicit HttpResponse(HttpRequest* request) : _request(request) {}

    HttpRequest* getHttpRequest() const { return _request; }
    bool isSucceed() const { return _succeeded; }
    std::vector<char>* getResponseData() { return &_body; }
    std::vector<char>* getResponseHeader() { return &_headerData; }
    int getResponseCode() const { return _responseCode; }
    const std::string& getErrorBuffer() const { return _errorText; }

    void setSucceed(bool succeeded) { _succeeded = succeeded; }
    void setResponseCode(int code) { _responseCode = code; }
    void setErrorBuffer(const std::string& text) { _errorText = text; }

private:
    tessera::Retained<HttpRequest> _request;
    bool _succeeded = false;
    std::vector<char> _body;
    std::vector<char> _headerData;
    int _responseCode = -1;
    std::string _errorText;
};

}  // namespace tessera::extension
