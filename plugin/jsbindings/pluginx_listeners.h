#pragma once
// The listeners that turn plugin results into calls of named functions of a script object
// ("onActionResult", "onPayResult", ...). A listener keeps its script object rooted while it is
// installed; the extras own the listeners (one per protocol object), delete a replaced one, drop
// a protocol's listener when the protocol goes and release them all when the VM is torn down.
#include <jsapi.h>

#include <functional>

#include "plugin/protocols/ProtocolAds.h"
#include "plugin/protocols/ProtocolIAP.h"
#include "plugin/protocols/ProtocolShare.h"
#include "plugin/protocols/ProtocolSocial.h"
#include "plugin/protocols/ProtocolUser.h"

namespace pluginx {

class ScriptListener {
public:
    ScriptListener(JSContext* cx, JSObject* object) : object_(cx, object) {}
    virtual ~ScriptListener() = default;
    JSObject* object() const { return object_; }

protected:
    // Calls the function `name` of the listener object with the arguments, when it has one.
    void call(const char* name, const JS::HandleValueArray& args);

private:
    JS::PersistentRooted<JSObject*> object_;
};

class Pluginx_PurchaseResult final : public tessera::plugin::PayResultListener, public ScriptListener {
public:
    using ScriptListener::ScriptListener;
    void onPayResult(int32_t ret, const char* msg, tessera::plugin::StringMap info) override;
};

class Pluginx_AdsListener final : public tessera::plugin::AdsListener, public ScriptListener {
public:
    using ScriptListener::ScriptListener;
    void onAdsResult(int32_t code, const char* msg) override;
    void onPlayerGetPoints(tessera::plugin::ProtocolAds* plugin, int32_t points) override;
};

class Pluginx_ShareResult final : public tessera::plugin::ShareResultListener, public ScriptListener {
public:
    using ScriptListener::ScriptListener;
    void onShareResult(int32_t ret, const char* msg) override;
};

class Pluginx_SocialResult final : public tessera::plugin::SocialListener, public ScriptListener {
public:
    using ScriptListener::ScriptListener;
    void onSocialResult(int32_t code, const char* msg) override;
};

class Pluginx_UserActionListener final : public tessera::plugin::UserActionListener, public ScriptListener {
public:
    using ScriptListener::ScriptListener;
    void onActionResult(tessera::plugin::ProtocolUser* plugin, int32_t code, const char* msg) override;
};

// The script object of an ads listener installed by a script; null for none or a native one.
JSObject* listener_object(tessera::plugin::AdsListener* listener);

}  // namespace pluginx
