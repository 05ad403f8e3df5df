/*
 * Exposes a native socket to scripts: the constructor checks its arguments, builds the script
 * object, pairs it with a new socket and delegate, and then starts the connection. Script methods
 * find the socket again through the proxy pair, while events travel the other way, from the
 * delegate's dispatch into handler properties on the object. Delivering the close removes the pair
 * and frees both socket and delegate, so no native pointer may be used after it. Delegates still
 * listed in the shared live set when the VM is torn down are detached, which frees them without
 * running script.
 */
#include "scripting/javascript/bindings/jsb_websocket.h"

#include <js/ArrayBuffer.h>
#include <js/CallAndConstruct.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>
#include <js/experimental/TypedData.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "extensions/network/WebSocket.h"
#include "scripting/javascript/bindings/ScriptCallGuard.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/js_manual_conversions.h"
#include "scripting/javascript/bindings/js_proxy.h"
#include "scripting/javascript/bindings/jsb_native.h"
#include "scripting/javascript/bindings/jsb_precondition.h"
#include "scripting/javascript/bindings/jsb_string_checks.h"

using tessera::extension::WebSocket;

namespace {

// There is no finalizer among these hooks, so collecting the script object frees nothing native;
// onClose or detach does that.
const JSClassOps kClassOps = {};
const JSClass kWebSocketClass = {"WebSocket", JSCLASS_HAS_RESERVED_SLOTS(2), &kClassOps,
                                 nullptr,     nullptr,                       nullptr};

constexpr const char* kWrongCount = "wrong number of arguments: %d, was expecting %d";
constexpr const char* kUnsupported = "data type to be sent is unsupported.";

class JSB_WebSocketDelegate;
// Every socket made for scripts whose close has not been delivered yet.
std::set<JSB_WebSocketDelegate*> s_live;

// Turns a socket's events into calls of onopen, onmessage, onclose and onerror on its script
// object; owns itself and its socket from the constructor until the close has been delivered.
class JSB_WebSocketDelegate : public WebSocket::Delegate {
public:
    // Joining the set here and leaving it in the destructor lets detach find out whether onClose
    // has already deleted the delegate.
    explicit JSB_WebSocketDelegate(WebSocket* socket) : _socket(socket) { s_live.insert(this); }
    ~JSB_WebSocketDelegate() override { s_live.erase(this); }

    void onOpen(WebSocket* socket) override { dispatch(socket, "onopen", "open", nullptr); }

    void onMessage(WebSocket* socket, const WebSocket::Data& data) override {
        dispatch(socket, "onmessage", "message", &data);
    }

    // The error code is not passed on: the script's handler gets an event that carries only its
    // type.
    void onError(WebSocket* socket, WebSocket::ErrorCode) override {
        dispatch(socket, "onerror", "error", nullptr);
    }

    // The order matters: dispatch finds the script object through the proxy, so the pair must
    // still exist while the handler runs. Only then are the pair, the socket and finally the
    // delegate removed, and no member may be read after the last step.
    void onClose(WebSocket* socket) override {
        dispatch(socket, "onclose", "close", nullptr);
        js_remove_proxies_of_native(socket);
        delete socket;
        delete this;
    }

    // The VM is going: no script is told, and the socket closes without one.
    void detach() {
        // Set before closing, so that an onClose raised inside close() skips the script but still
        // frees everything.
        _detached = true;
        // Kept in a local because close() may delete this delegate, after which the member can no
        // longer be read.
        WebSocket* socket = _socket;
        socket->close();  // delivers onClose for a socket still open, which frees both
        // The set lives outside the delegate, so this lookup reads no member of an object that may
        // be gone. If the delegate is still listed, close() delivered no event and the freeing is
        // done here instead.
        if (s_live.count(this) != 0) {
            js_remove_proxies_of_native(socket);
            delete socket;
            delete this;
        }
    }

private:
    // Builds a plain event object with `type` and, for messages, `data`, then looks the handler up
    // by name. The lookup happens afresh for each event, so a script may assign or replace a
    // handler at any time. A step that fails ends the delivery, and the socket is told nothing.
    void dispatch(WebSocket* socket, const char* function, const char* type,
                  const WebSocket::Data* data) {
        if (_detached) return;
        js_proxy* proxy = js_proxy_for_native(socket);
        JSContext* cx = ScriptingCore::getInstance()->getContext();
        if (proxy == nullptr || cx == nullptr) return;
        // Rooted before the allocations below, since each of them may start a collection that
        // moves or frees unrooted objects.
        JS::RootedObject self(cx, proxy->script_object);
        ScriptCallGuard guard(cx, self);
        JS::RootedObject event(cx, JS_NewPlainObject(cx));
        if (!event) return;
        JS::RootedValue value(cx, c_string_to_jsval(cx, type));
        if (!JS_SetProperty(cx, event, "type", value)) return;
        if (data != nullptr) {
            if (data->isBinary) {
                JS::RootedObject buffer(cx, JS::NewArrayBuffer(cx, data->len));
                if (!buffer) return;
                {
                    // The data pointer is valid only while no collection can run. The inner block
                    // ends that ban before the property calls below, which may allocate.
                    bool shared = false;
                    JS::AutoCheckCannotGC nogc;
                    std::memcpy(JS::GetArrayBufferData(buffer, &shared, nogc), data->bytes, data->len);
                }
                value.setObject(*buffer);
            } else {
                value = c_string_to_jsval(cx, data->bytes);
            }
            if (!JS_SetProperty(cx, event, "data", value)) return;
        }
        // Called by name on the script object, when it has such a property.
        JS::RootedValue callback(cx);
        // An object without the handler yields undefined here, and the event is dropped quietly.
        if (!JS_GetProperty(cx, self, function, &callback) || callback.isUndefined()) return;
        JS::RootedValueArray<1> argv(cx);
        argv[0].setObject(*event);
        JS::RootedValue result(cx);
        // The handler runs with the socket's script object as `this`, and its return value is not
        // used.
        JS::Call(cx, self, callback, argv, &result);
    }

    // Owned although it is a raw pointer: onClose and detach delete it explicitly, the destructor
    // does not.
    WebSocket* _socket;
    bool _detached = false;
};

// A script can call a method on any receiver, so `this` may even be a primitive, which gives null.
// Each caller tests the result before using it.
WebSocket* socketOf(JSContext*, const JS::CallArgs& args) {
    if (!args.thisv().isObject()) return nullptr;
    return js_proxy_native_as<WebSocket>(js_proxy_for_jsobject(&args.thisv().toObject()));
}

// Strings go out as text, array buffers and their views as binary. Anything else, such as a number
// or a plain object, is refused rather than converted.
bool js_tessera_extension_WebSocket_send(JSContext* cx, const JS::CallArgs& args) {
    WebSocket* socket = socketOf(cx, args);
    JSB_PRECONDITION2(socket, cx, false, "Invalid Native Object");
    args.rval().setUndefined();
    // Both reports are raised as catchable script errors, without the failure log line.
    if (args.length() != 1) {
        JS_ReportErrorUTF8(cx, kWrongCount, static_cast<int>(args.length()), 0);
        return false;
    }
    JS::HandleValue data = args[0];
    if (data.isString()) {
        std::string text;
        if (!jsval_to_std_string(cx, data, &text)) return false;
        socket->send(text);
        return true;
    }
    if (data.isObject()) {
        JS::RootedObject object(cx, &data.toObject());
        // The bytes are copied because the engine's pointer may not outlive the no-collection
        // scope, while the send happens after that scope has ended.
        std::vector<unsigned char> bytes;
        bool known = false;
        if (JS::IsArrayBufferObject(object)) {
            known = true;
            bool shared = false;
            JS::AutoCheckCannotGC nogc;
            const uint8_t* begin = JS::GetArrayBufferData(object, &shared, nogc);
            bytes.assign(begin, begin + JS::GetArrayBufferByteLength(object));
        } else if (JS_IsArrayBufferViewObject(object)) {
            known = true;
            bool shared = false;
            JS::AutoCheckCannotGC nogc;
            // For a view, only the viewed range is sent: a Uint8Array of 4 bytes at offset 8 of a
            // 64-byte buffer sends those 4 bytes.
            const auto* begin = static_cast<const uint8_t*>(JS_GetArrayBufferViewData(object, &shared, nogc));
            bytes.assign(begin, begin + JS_GetArrayBufferViewByteLength(object));
        }
        // An empty buffer or view does not pass this test and ends in the unsupported-type error
        // below, whereas an empty string has already been sent as text.
        if (known && !bytes.empty()) {
            socket->send(bytes.data(), static_cast<unsigned int>(bytes.size()));
            return true;
        }
    }
    JS_ReportErrorUTF8(cx, "%s", kUnsupported);
    return false;
}

bool js_tessera_extension_WebSocket_close(JSContext* cx, const JS::CallArgs& args) {
    WebSocket* socket = socketOf(cx, args);
    JSB_PRECONDITION2(socket, cx, false, "Invalid Native Object");
    if (args.length() != 0) {
        JS_ReportErrorUTF8(cx, kWrongCount, static_cast<int>(args.length()), 0);
        return false;
    }
    args.rval().setUndefined();
    socket->close();  // onclose runs in here; the socket is gone afterwards
    return true;
}

// The number comes from the same enum as the constants on the constructor, so a script can compare
// it with WebSocket.OPEN.
bool js_tessera_extension_WebSocket_get_readyState(JSContext* cx, const JS::CallArgs& args) {
    WebSocket* socket = socketOf(cx, args);
    JSB_PRECONDITION2(socket, cx, false, "Invalid Native Object");
    args.rval().setInt32(static_cast<int>(socket->getReadyState()));
    return true;
}

// All argument checks come before the first native allocation, so their early returns have nothing
// to free.
bool js_tessera_extension_WebSocket_constructor(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() != 1 && args.length() != 2) {
        JS_ReportErrorUTF8(cx, kWrongCount, static_cast<int>(args.length()), 0);
        return false;
    }
    std::string url;
    bool ok = jsval_to_std_string(cx, args[0], &url);
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    // A zero character would cut the texts short before the check below sees them.
    bool cut = jsb_string_holds_nul(cx, args[0]);

    std::vector<std::string> protocols;
    // A second argument that is neither a string nor an object, such as undefined, null or a
    // number, is ignored and leaves the list empty.
    if (args.length() == 2) {
        JS::HandleValue list = args[1];
        if (list.isString()) {
            std::string one;
            ok = jsval_to_std_string(cx, list, &one);
            JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
            cut = cut || jsb_string_holds_nul(cx, list);
            // A single string is treated like an array with one element.
            protocols.push_back(one);
        } else if (list.isObject()) {
            JS::RootedObject array(cx, &list.toObject());
            bool isArray = false;
            ok = JS::IsArrayObject(cx, array, &isArray);
            JSB_PRECONDITION2(ok && isArray, cx, false, "Object must be an array");
            uint32_t length = 0;
            ok = JS::GetArrayLength(cx, array, &length);
            JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
            JS::RootedValue element(cx);
            // One element that cannot be read or converted refuses the whole call; otherwise the
            // names keep their array order.
            for (uint32_t i = 0; i < length; ++i) {
                std::string name;
                ok = jsb::detail::array_element(cx, array, i, &element) &&
                     jsval_to_std_string(cx, element, &name);
                JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
                cut = cut || jsb_string_holds_nul(cx, element);
                protocols.push_back(name);
            }
        }
    }

    // Nothing of the address or the protocols may write a handshake line of its own.
    std::string refused = cut ? "the URL or a protocol holds a zero character" : WebSocket::refusal(url, &protocols);
    // An empty text means the address was accepted, so the prefix is added only to a real reason.
    if (!refused.empty()) refused = "Invalid WebSocket address: " + refused;
    JSB_PRECONDITION2(refused.empty(), cx, false, refused.c_str());

    JS::RootedObject object(cx, JS_NewObjectForConstructor(cx, &kWebSocketClass, args));
    if (!object) return false;
    auto* socket = new WebSocket();
    auto* delegate = new JSB_WebSocketDelegate(socket);
    constexpr unsigned kConstant = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;
    JS::RootedValue protocol(cx, c_string_to_jsval(cx, ""));
    // Both properties are fixed at construction: scripts can neither reassign nor delete them. On
    // failure the socket and delegate are not yet paired or started, so they are deleted by hand,
    // and the delegate's destructor also takes it off the live set.
    if (!JS_DefineProperty(cx, object, "URL", args[0], kConstant) ||
        !JS_DefineProperty(cx, object, "protocol", protocol, kConstant)) {
        delete socket;
        delete delegate;
        return false;
    }
    // The pair roots the script object until the close has been delivered.
    js_new_proxy_pair(socket, object);
    // Starting comes after pairing because dispatch drops any event whose socket has no proxy.
    socket->init(*delegate, url, protocols.empty() ? nullptr : &protocols);
    args.rval().setObject(*object);
    return true;
}

// Members are enumerable and cannot be deleted. As the read-only flag is absent, the two functions
// can still be overwritten.
constexpr unsigned kMember = JSPROP_ENUMERATE | JSPROP_PERMANENT;

const JSPropertySpec kProperties[] = {
    JS_PSG("readyState", jsb::native<js_tessera_extension_WebSocket_get_readyState>, kMember), JS_PS_END};

const JSFunctionSpec kFunctions[] = {
    JS_FN("send", jsb::native<js_tessera_extension_WebSocket_send>, 1, kMember),
    JS_FN("close", jsb::native<js_tessera_extension_WebSocket_close>, 0, kMember), JS_FS_END};

}  // namespace

// Creates the class first, since the constants need its constructor, and arranges the teardown
// last. Any failing step returns at once and skips the rest.
void register_jsb_websocket(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject prototype(cx, JS_InitClass(cx, global, nullptr, &kWebSocketClass,
                                                jsb::native<js_tessera_extension_WebSocket_constructor>, 0,
                                                kProperties, kFunctions, nullptr, nullptr));
    if (!prototype) return;
    JS::RootedObject constructor(cx, JS_GetConstructor(cx, prototype));
    if (!constructor) return;
    constexpr unsigned kConstant = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;
    const struct {
        const char* name;
        WebSocket::State state;
    } constants[] = {{"CONNECTING", WebSocket::State::CONNECTING},
                     {"OPEN", WebSocket::State::OPEN},
                     {"CLOSING", WebSocket::State::CLOSING},
                     {"CLOSED", WebSocket::State::CLOSED}};
    // The constants sit on the constructor alone, so instances do not inherit them.
    for (const auto& c : constants) {
        if (!JS_DefineProperty(cx, constructor, c.name, static_cast<int32_t>(c.state), kConstant)) return;
    }
    JS::RootedValue value(cx, JS::ObjectValue(*constructor));
    // JS_InitClass has already put the constructor on the global; defining it again makes that
    // property enumerable and read-only.
    if (!JS_DefineProperty(cx, global, "WebSocket", value, JSPROP_ENUMERATE | JSPROP_READONLY)) return;
    // A restart closes every socket of the old VM without calling into it.
    ScriptingCore::getInstance()->addTeardownListener([] {
        // Works on a copy because each detach erases its delegate from s_live, which would
        // invalidate an iterator over the set itself.
        std::vector<JSB_WebSocketDelegate*> live(s_live.begin(), s_live.end());
        for (JSB_WebSocketDelegate* delegate : live) delegate->detach();
    }).keep();
}
