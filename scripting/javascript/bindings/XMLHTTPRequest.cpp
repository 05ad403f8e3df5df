/*
 * Gives scripts an XMLHttpRequest object backed by a native MinXmlHttpRequest and the frame's
 * HttpClient. A script object keeps its native and its handler in reserved slots, and property
 * reads and method calls reach the native through the entry templates. open fills in a request,
 * send hands it to the client and pairs native and script object, and handleRequestResponse later
 * stores the answer, undoes the pair and calls the handler. A request is used up by send, so open
 * must come before each further one. Text, JSON and buffers are produced from the stored body when
 * the script reads them.
 */
#include "scripting/javascript/bindings/XMLHTTPRequest.h"

#include <js/ArrayBuffer.h>
#include <js/CallAndConstruct.h>
#include <js/Conversions.h>
#include <js/JSON.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>
#include <js/String.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "extensions/network/HttpClient.h"
#include "extensions/network/HttpResponse.h"
#include "os/net/Request.h"
#include "scripting/javascript/bindings/ScriptCallGuard.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/js_manual_conversions.h"
#include "scripting/javascript/bindings/js_proxy.h"
#include "scripting/javascript/bindings/jsb_native.h"
#include "scripting/javascript/bindings/jsb_string_checks.h"
#include "tessera/base/Create.h"

using tessera::extension::HttpClient;
using tessera::extension::HttpRequest;
using tessera::extension::HttpResponse;

namespace {

// Both slots start as undefined, which is how the code recognises an object without a native or a
// handler. The collector traces reserved slots, so a stored handler lives as long as its request
// object.
enum Slot { kNativeSlot = 0, kCallbackSlot = 1, kSlotCount = 2 };

void finalizeRequest(JS::GCContext*, JSObject* object);

const JSClassOps kClassOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              finalizeRequest, nullptr, nullptr, nullptr};

// Foreground finalization keeps finalizeRequest, and with it the use of the autorelease pool, off
// the collector's helper threads.
const JSClass kXMLHttpRequestClass = {"XMLHttpRequest",
                                      JSCLASS_HAS_RESERVED_SLOTS(kSlotCount) | JSCLASS_FOREGROUND_FINALIZE,
                                      &kClassOps, nullptr, nullptr, nullptr};

constexpr const char* kStringError = "Error trying to create JSString from data";

// The script object owns one reference to its native. Finalizers must not run engine code that
// may reach the script engine, so the reference goes to the frame's autorelease pool.
void finalizeRequest(JS::GCContext*, JSObject* object) {
    JS::Value slot = JS::GetReservedSlot(object, kNativeSlot);
    if (slot.isUndefined()) return;
    auto* native = static_cast<MinXmlHttpRequest*>(slot.toPrivate());
    if (native != nullptr) native->autorelease();
}

MinXmlHttpRequest* nativeOf(JSContext* cx, JS::HandleObject object) {
    // The class test comes before the slot is read, because on an object of another class slot 0
    // could hold something else or not exist. The null arguments pointer keeps JS_InstanceOf from
    // reporting an error, which leaves the wording to refuse.
    if (!object || !JS_InstanceOf(cx, object, &kXMLHttpRequestClass, nullptr)) return nullptr;
    JS::Value slot = JS::GetReservedSlot(object, kNativeSlot);
    return slot.isUndefined() ? nullptr : static_cast<MinXmlHttpRequest*>(slot.toPrivate());
}

// The natives of `this`, and the failure in the words of the kind of call.
template <jsb::Name Format>
struct This {
    static MinXmlHttpRequest* find(JSContext* cx, JS::HandleObject self) { return nativeOf(cx, self); }
    static void refuse(JSContext* cx, const char* name) { JS_ReportErrorUTF8(cx, Format.text, name); }
};
using Function = This<"Invalid object call for function %s">;
using Getter = This<"Invalid getter call for property %s">;
using Setter = This<"Invalid setter call for property %s">;

// A native whose body is F(cx, args, native, self).
template <class Kind, jsb::Name N, auto F>
constexpr JSNative entry = jsb::native<jsb::method<Kind, N, F>>;

// The stored bytes up to the first NUL as a script string.
bool bytesToString(JSContext* cx, const char* bytes, size_t length, JS::MutableHandleValue out) {
    // An empty body's storage may be null, which strnlen must not be given even for no bytes.
    size_t text = length == 0 ? 0 : strnlen(bytes, length);
    // For the five bytes a, b, NUL, c, d, text is 2 and the script gets "ab". When the conversion
    // fails, for instance on malformed UTF-8, the engine's own exception is cleared first so that
    // kStringError is the one the script sees.
    JSString* string = JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(bytes, text));
    if (string == nullptr) {
        JS_ClearPendingException(cx);
        JS_ReportErrorUTF8(cx, "%s", kStringError);
        return false;
    }
    out.setString(string);
    return true;
}

bool bodyToString(JSContext* cx, MinXmlHttpRequest* native, JS::MutableHandleValue out) {
    return bytesToString(cx, native->body.data(), native->body.size(), out);
}

// Only these two spellings count. js_open sends any other method as GET, and js_send attaches no
// data to it.
bool isPost(const std::string& method) {
    return method == "post" || method == "POST";
}

// Only the web: a downloaded script must not read local files through a request.
bool isWebUrl(const std::string& url) {
    auto startsWith = [&](const char* scheme) {
        size_t n = std::strlen(scheme);
        if (url.size() < n) return false;
        for (size_t i = 0; i < n; ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// ---- properties

bool get_onreadystatechange(JSContext* cx, const JS::CallArgs& args, MinXmlHttpRequest*, JS::HandleObject self) {
    JS::RootedValue callback(cx, JS::GetReservedSlot(self, kCallbackSlot));
    if (!callback.isObject()) {
        args.rval().setNull();
        return true;
    }
    JS::RootedObject function(cx, &callback.toObject());
    // Reading the handler also writes the text "1" as a readyState property on the function
    // itself; native->readyState has no part in it. If that write fails, the read fails too.
    JS::RootedValue one(cx);
    JSString* text = JS_NewStringCopyZ(cx, "1");
    if (text == nullptr) return false;
    one.setString(text);
    if (!JS_SetProperty(cx, function, "readyState", one)) return false;
    args.rval().set(callback);
    return true;
}

// A callable value is stored and null leaves the present handler alone; undefined, a number or a
// plain object clears it.
bool set_onreadystatechange(JSContext*, const JS::CallArgs& args, MinXmlHttpRequest*, JS::HandleObject self) {
    JS::HandleValue value = args.get(0);
    if (value.isObject() && JS::IsCallable(&value.toObject())) {
        JS::SetReservedSlot(self, kCallbackSlot, value);
    } else if (!value.isNull()) {
        JS::SetReservedSlot(self, kCallbackSlot, JS::UndefinedValue());
    }
    args.rval().setUndefined();
    return true;
}

bool get_responseType(JSContext* cx, const JS::CallArgs& args, MinXmlHttpRequest*, JS::HandleObject) {
    args.rval().setString(JS_GetEmptyString(cx));
    return true;
}

// Decides how get_response shapes the body, so it takes effect whether it is set before or after
// the answer arrives. A string outside the three known ones keeps the earlier choice without an
// error; a value that is no string throws.
bool set_responseType(JSContext* cx, const JS::CallArgs& args, MinXmlHttpRequest* native, JS::HandleObject) {
    JS::HandleValue value = args.get(0);
    if (!value.isString()) {
        JS_ReportErrorUTF8(cx, "%s", "Invalid response type");
        return false;
    }
    std::string type;
    if (!jsval_to_std_string(cx, value, &type)) return false;
    if (type == "text") {
        native->responseType = MinXmlHttpRequest::ResponseType::STRING;
    } else if (type == "arraybuffer") {
        native->responseType = MinXmlHttpRequest::ResponseType::ARRAY_BUFFER;
    } else if (type == "json") {
        native->responseType = MinXmlHttpRequest::ResponseType::JSON;
    }
    args.rval().setUndefined();
    return true;
}

bool get_withCredentials(JSContext*, const JS::CallArgs& args, MinXmlHttpRequest* native, JS::HandleObject) {
    args.rval().setBoolean(native->withCredentials);
    return true;
}

bool set_withCredentials(JSContext*, const JS::CallArgs& args, MinXmlHttpRequest* native, JS::HandleObject) {
    JS::HandleValue value = args.get(0);
    if (!value.isNull()) native->withCredentials = JS::ToBoolean(value);
    args.rval().setUndefined();
    return true;
}

bool get_readyState(JSContext*, const JS::CallArgs& args, MinXmlHttpRequest* native, JS::HandleObject) {
    args.rval().setInt32(native->readyState);
    return true;
}

bool get_status(JSContext*, const JS::CallArgs& args, MinXmlHttpRequest* native, JS::HandleObject) {
    args.rval().setInt32(native->status);
    return true;
}

bool get_statusText(JSContext* cx, const JS::CallArgs& args, MinXmlHttpRequest* native, JS::HandleObject) {
    return bytesToString(cx, native->statusText.data(), native->statusText.size(), args.rval());
}

bool get_responseText(JSContext* cx, const JS::CallArgs& args, MinXmlHttpRequest* native, JS::HandleObject) {
    return bodyToString(cx, native, args.rval());
}

bool get_responseXML(JSContext*, const JS::CallArgs& args, MinXmlHttpRequest*, JS::HandleObject) {
    args.rval().setNull();
    return true;
}

// Works from the stored body anew at each read, so two reads give two separate buffers. The buffer
// holds all the bytes, NULs included, whereas text and JSON go through bytesToString and end at
// the first NUL.
bool get_response(JSContext* cx, const JS::CallArgs& args, MinXmlHttpRequest* native, JS::HandleObject) {
    if (native->responseType == MinXmlHttpRequest::ResponseType::ARRAY_BUFFER) {
        JS::RootedObject buffer(cx, JS::NewArrayBuffer(cx, native->body.size()));
        if (!buffer) return false;
        {
            bool shared = false;
            // The data pointer is good only while no collection can move the buffer, hence the
            // narrow block. An empty body may have null storage, which memcpy must not be given
            // even for 0 bytes.
            JS::AutoCheckCannotGC nogc;
            uint8_t* data = JS::GetArrayBufferData(buffer, &shared, nogc);
            if (!native->body.empty()) std::memcpy(data, native->body.data(), native->body.size());
        }
        args.rval().setObject(*buffer);
        return true;
    }
    JS::RootedValue text(cx);
    if (!bodyToString(cx, native, &text)) return false;
    if (native->responseType == MinXmlHttpRequest::ResponseType::JSON) {
        JS::RootedString string(cx, text.toString());
        JS::RootedValue parsed(cx);
        if (JS_ParseJSON(cx, string, &parsed)) {
            args.rval().set(parsed);
            return true;
        }
        // Not JSON after all: the text itself, and the parse error stays with us.
        JS_ClearPendingException(cx);
    }
    args.rval().set(text);
    return true;
}

// ---- methods

bool js_open(JSContext* cx, const JS::CallArgs& args, MinXmlHttpRequest* native, JS::HandleObject) {
    if (args.length() < 2) {
        JS_ReportErrorUTF8(cx, "invalid call: %s", "open");
        return false;
    }
    std::string method, url;
    if (!jsval_to_std_string(cx, args[0], &method) || !jsval_to_std_string(cx, args[1], &url)) {
        return false;
    }
    if (!isWebUrl(url)) {
        JS_ReportErrorUTF8(cx, "%s", "XMLHttpRequest: only http and https URLs can be opened");
        return false;
    }
    native->url = url;
    native->method = method;
    native->isAsync = args.length() > 2 ? JS::ToBoolean(args[2]) : true;
    native->readyState = 1;
    // A URL ending in "a.json" selects JSON, one ending in "a.json?v=1" does not. As this happens
    // in open, it overrides a responseType set earlier and yields to one set later.
    if (url.size() > 5 && url.compare(url.size() - 5, 5, ".json") == 0) {
        native->responseType = MinXmlHttpRequest::ResponseType::JSON;
    }
    // A second request from the same object starts afresh.
    if (!native->request) {
        // The member is null only after a send, as the constructor makes the first request.
        // Opening twice without a send keeps the same request and just overwrites its type and
        // URL.
        native->request = tessera::newAutoreleased<HttpRequest>();
        native->body.clear();
        native->responseHeaders.clear();
    }
    native->request->setRequestType(isPost(method) ? HttpRequest::Type::POST : HttpRequest::Type::GET);
    native->request->setUrl(url);
    args.rval().setUndefined();
    return true;
}

bool js_send(JSContext* cx, const JS::CallArgs& args, MinXmlHttpRequest* native, JS::HandleObject self) {
    std::string data;
    if (args.length() == 1) {
        // ToString can run the script's own toString, which may call open or send on this same
        // object. That is why native->request is read only afterwards.
        JS::RootedString string(cx, JS::ToString(cx, args[0]));
        if (!string) return false;
        JS::UniqueChars utf8 = JS_EncodeStringToUTF8(cx, string);
        if (!utf8) return false;
        data = utf8.get();
    }
    if (!native->request) {
        JS_ReportErrorUTF8(cx, "invalid call: %s", "send");
        return false;
    }
    native->responseHeaders.clear();
    HttpRequest* request = native->request;
    if (!data.empty() && isPost(native->method)) request->setRequestData(data.data(), data.size());
    if (!native->requestHeaders.empty()) {
        std::vector<std::string> lines;
        for (const auto& [field, value] : native->requestHeaders) lines.push_back(field + ": " + value);
        request->setHeaders(std::move(lines));
    }
    request->setResponseCallback(native, httpresponse_selector(MinXmlHttpRequest::handleRequestResponse));
    // In flight: the pair keeps the script object and its callback alive until the answer.
    js_new_proxy_pair(native, self);
    // The pair must exist before the send, because handleRequestResponse finds the script object
    // through it and returns without calling the handler when there is none.
    HttpClient::getInstance()->send(request);
    // With the member cleared, a second send fails until open supplies a new request, and that
    // open cannot alter the one already in flight.
    native->request = nullptr;
    args.rval().setUndefined();
    return true;
}

// A header name for an error message: what cannot be shown as it is, escaped.
std::string printableName(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        // A newline shows as \x0A and a quote as \x22. The backslash is escaped as well, so an
        // escape cannot be confused with the same characters typed in the name.
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}

bool js_setRequestHeader(JSContext* cx, const JS::CallArgs& args, MinXmlHttpRequest* native, JS::HandleObject) {
    if (args.length() < 2) return false;
    std::string field, value;
    if (!jsval_to_std_string(cx, args[0], &field) || !jsval_to_std_string(cx, args[1], &value)) {
        return false;
    }
    // Neither may write a header line of its own (the value is never shown: it may be a secret).
    if (jsb_string_holds_nul(cx, args[0]) || !os::net::isToken(field)) {
        JS_ReportErrorUTF8(cx, "XMLHttpRequest.setRequestHeader: \"%s\" is not a valid header name",
                           printableName(field).c_str());
        return false;
    }
    if (jsb_string_holds_nul(cx, args[1]) || !os::net::isHeaderValueSafe(value)) {
        JS_ReportErrorUTF8(cx, "XMLHttpRequest.setRequestHeader: the value of the header \"%s\" holds a character a header cannot carry",
                           field.c_str());
        return false;
    }
    // Setting a header again joins the values: "a" and then "b" goes out as "a,b" on one line.
    // Each part has passed the checks above before it is joined.
    auto it = native->requestHeaders.find(field);
    if (it != native->requestHeaders.end()) {
        it->second += "," + value;
    } else {
        native->requestHeaders[field] = value;
    }
    args.rval().setUndefined();
    return true;
}

bool js_getAllResponseHeaders(JSContext* cx, const JS::CallArgs& args, MinXmlHttpRequest* native, JS::HandleObject) {
    std::string all;
    for (const auto& [field, value] : native->responseHeaders) all += field + ": " + value + "\n";
    if (all.empty()) {
        args.rval().setString(JS_GetEmptyString(cx));
        return true;
    }
    return bytesToString(cx, all.data(), all.size(), args.rval());
}

bool js_getResponseHeader(JSContext* cx, const JS::CallArgs& args, MinXmlHttpRequest* native, JS::HandleObject) {
    std::string name;
    // args.get(0) yields undefined when the call has no argument, where args[0] would read past
    // the end.
    if (!jsval_to_std_string(cx, args.get(0), &name)) return false;
    auto it = native->responseHeaders.find(name);
    if (it == native->responseHeaders.end()) {
        args.rval().setNull();
        return true;
    }
    return bytesToString(cx, it->second.data(), it->second.size(), args.rval());
}

// abort and overrideMimeType: accepted, nothing to do.
bool js_nothing(JSContext*, const JS::CallArgs& args, MinXmlHttpRequest*, JS::HandleObject) {
    args.rval().setUndefined();
    return true;
}

bool js_constructor(JSContext* cx, const JS::CallArgs& args) {
    JS::RootedObject object(cx, JS_NewObjectForConstructor(cx, &kXMLHttpRequestClass, args));
    if (!object) return false;
    // The script object holds the native's one reference.
    auto* native = new MinXmlHttpRequest();
    // From here on finalizeRequest is what gives up the reference. The script object is made
    // first, so a failure there leaves no native behind.
    JS::SetReservedSlot(object, kNativeSlot, JS::PrivateValue(native));
    args.rval().setObject(*object);
    return true;
}

constexpr unsigned kShared = JSPROP_ENUMERATE | JSPROP_PERMANENT;

// The parentheses round each entry are needed: the commas between its template arguments would
// otherwise split the macro's arguments.
const JSPropertySpec kProperties[] = {
    JS_PSGS("onreadystatechange", (entry<Getter, "onreadystatechange", get_onreadystatechange>),
            (entry<Setter, "onreadystatechange", set_onreadystatechange>), kShared),
    JS_PSGS("responseType", (entry<Getter, "responseType", get_responseType>),
            (entry<Setter, "responseType", set_responseType>), kShared),
    JS_PSGS("withCredentials", (entry<Getter, "withCredentials", get_withCredentials>),
            (entry<Setter, "withCredentials", set_withCredentials>), kShared),
    JS_PSG("readyState", (entry<Getter, "readyState", get_readyState>), kShared),
    JS_PSG("status", (entry<Getter, "status", get_status>), kShared),
    JS_PSG("statusText", (entry<Getter, "statusText", get_statusText>), kShared),
    JS_PSG("responseText", (entry<Getter, "responseText", get_responseText>), kShared),
    JS_PSG("responseXML", (entry<Getter, "responseXML", get_responseXML>), kShared),
    JS_PSG("response", (entry<Getter, "response", get_response>), kShared),
    JS_PS_END};

const JSFunctionSpec kFunctions[] = {
    JS_FN("open", (entry<Function, "open", js_open>), 0, kShared),
    JS_FN("abort", (entry<Function, "abort", js_nothing>), 0, kShared),
    JS_FN("send", (entry<Function, "send", js_send>), 0, kShared),
    JS_FN("setRequestHeader", (entry<Function, "setRequestHeader", js_setRequestHeader>), 0, kShared),
    JS_FN("getAllResponseHeaders", (entry<Function, "getAllResponseHeaders", js_getAllResponseHeaders>), 0,
          kShared),
    JS_FN("getResponseHeader", (entry<Function, "getResponseHeader", js_getResponseHeader>), 0, kShared),
    JS_FN("overrideMimeType", (entry<Function, "overrideMimeType", js_nothing>), 0, kShared),
    JS_FS_END};

}  // namespace

MinXmlHttpRequest::MinXmlHttpRequest() {
    request = tessera::newAutoreleased<HttpRequest>();
}

// Sorts a line by its first colon: with one it is a header, without one it is tried as a status
// line. "Length:  12 " stores "12" under "Length", as blanks and tabs are trimmed at both ends of
// the value, and "X:" stores an empty value. The field name is kept as it came, and a repeated
// field replaces the earlier value.
void MinXmlHttpRequest::parseHeaderLine(const std::string& line) {
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
        std::string field = line.substr(0, colon);
        size_t begin = line.find_first_not_of(" \t", colon + 1);
        size_t end = line.find_last_not_of(" \t");
        responseHeaders[field] =
            begin == std::string::npos || end < begin ? std::string() : line.substr(begin, end - begin + 1);
        return;
    }
    // A status line: the two words after the one holding "HTTP" (so "404 Not" of "404 Not Found").
    std::vector<std::string> words;
    size_t start = 0;
    for (;;) {
        size_t space = line.find(' ', start);
        // At the last word space is npos, and substr cuts the oversized count to the end of the
        // line. Two spaces in a row yield an empty word.
        words.push_back(line.substr(start, space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i].find("HTTP") != std::string::npos) {
            std::string code = i + 1 < words.size() ? words[i + 1] : std::string();
            std::string reason = i + 2 < words.size() ? words[i + 2] : std::string();
            statusText = code + " " + reason;
            i += 2;
        }
    }
}

// Runs as the client's callback for a request that js_send prepared. A failed request changes just
// the status and leaves readyState and body as they were; the handler is called all the same, so a
// script has to look at these values to tell the cases apart.
void MinXmlHttpRequest::handleRequestResponse(tessera::extension::HttpClient*,
                                              tessera::extension::HttpResponse* response) {
    if (!response->isSucceed()) {
        status = response->getResponseCode();
    } else {
        const std::vector<char>& headers = *response->getResponseHeader();
        size_t start = 0;
        while (start < headers.size()) {
            // For "A: 1\r\nB: 2" the first pass ends with end 5 and stop 4, which gives "A: 1",
            // and start moves to 6. The last line needs no newline, and the empty line that closes
            // the headers is skipped because stop equals start.
            size_t end = start;
            while (end < headers.size() && headers[end] != '\n') ++end;
            size_t stop = end > start && headers[end - 1] == '\r' ? end - 1 : end;
            if (stop > start) parseHeaderLine(std::string(headers.data() + start, stop - start));
            start = end + 1;
        }
        // Taken over, not copied: the response goes right after this call.
        body.swap(*response->getResponseData());
        readyState = 4;
        status = 200;
    }

    js_proxy* proxy = js_proxy_for_native(this);
    JSContext* cx = ScriptingCore::getInstance()->getContext();
    if (proxy == nullptr || cx == nullptr) return;
    // Rooted before the pair is removed, since the pair may be all that keeps the script object
    // alive. That object owns this native, so the root keeps both through the rest of the call.
    // proxy must not be used after the removal.
    JS::RootedObject self(cx, proxy->script_object);
    // The answer is in: the script object lives on only as long as the script keeps it.
    js_remove_proxies_of_native(this);
    // The pair is gone before the handler runs, so a handler that opens and sends again makes a
    // new pair that nothing here takes away.
    ScriptCallGuard guard(cx, self);
    JS::RootedValue callback(cx, JS::GetReservedSlot(self, kCallbackSlot));
    if (!callback.isObject()) return;
    JS::RootedValue result(cx);
    JS::Call(cx, JS::UndefinedHandleValue, callback, JS::HandleValueArray::empty(), &result);
}

void register_jsb_XMLHttpRequest(JSContext* cx, JS::HandleObject global) {
    // The properties and functions go on the prototype, shared by all request objects; the two
    // nulls at the end mean that the constructor has no static ones.
    JS_InitClass(cx, global, nullptr, &kXMLHttpRequestClass, jsb::native<js_constructor>, 0, kProperties, kFunctions,
                 nullptr, nullptr);
}
