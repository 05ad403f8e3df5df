// cc.PhysicsSprite and cc.PhysicsDebugNode: engine classes paired with their script objects like
// every bound class, under cc.Sprite and cc.DrawNode; bodies and spaces travel as cp handles.
#include "extensions/physics_nodes/PhysicsDebugNode.h"
#include "extensions/physics_nodes/PhysicsSprite.h"
#include "scripting/javascript/bindings/chipmunk/js_bindings_chipmunk_core.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/draw/DrawNode.h"
#include "tessera/sprites/SpriteFrame.h"

namespace {

using tessera::extension::PhysicsDebugNode;
using tessera::extension::PhysicsSprite;

// The native of `this`, or the script error "Invalid Native Object" (raised, not logged).
template <class T>
T* nativeOfThis(JSContext* cx, const JS::CallArgs& args) {
    T* native = args.thisv().isObject() ? js_proxy_native_as<T>(js_proxy_for_jsobject(&args.thisv().toObject()))
                                        : nullptr;
    if (native == nullptr) JS_ReportErrorUTF8(cx, "%s", jsb::kInvalidNative);
    return native;
}

template <class T>
bool objectResult(JSContext* cx, T* native, JS::MutableHandleValue out) {
    if (native == nullptr) {
        out.setNull();
        return true;
    }
    js_proxy* proxy = js_get_or_create_proxy(cx, native);
    if (proxy == nullptr) return false;
    out.setObject(*proxy->script_object);
    return true;
}

const char* const kNodesFile = "scripting/javascript/bindings/chipmunk/js_bindings_chipmunk_manual";

// ---- cc.PhysicsSprite --------------------------------------------------------------------------

bool spriteCreate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSPROXY_CCPhysicsSprite_spriteWithFile_rect__static";
    if (argc != 1 && argc != 2) return false;  // no message, as it always was
    std::string file;
    tessera::Rect rect;
    const bool okFile = jsval_to_std_string(cx, args[0], &file);
    const bool okRect = argc == 1 || jsval_to_ccrect(cx, args[1], &rect);
    if (!okFile || !okRect) return cpjs::fail(cx, kNodesFile, name, jsb::kErrorProcessing);
    PhysicsSprite* sprite = argc == 1 ? PhysicsSprite::create(file.c_str()) : PhysicsSprite::create(file.c_str(), rect);
    return objectResult(cx, sprite, args.rval());
}

bool spriteCreateWithSpriteFrame(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    tessera::SpriteFrame* frame = nullptr;
    if (argc >= 1 && args[0].isObject()) {
        frame = js_proxy_native_as<tessera::SpriteFrame>(js_proxy_for_jsobject(&args[0].toObject()));
    }
    if (frame == nullptr) {
        JS_ReportErrorUTF8(cx, "%s", jsb::kInvalidNative);
        return false;
    }
    return objectResult(cx, PhysicsSprite::createWithSpriteFrame(frame), args.rval());
}

bool spriteCreateWithSpriteFrameName(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string name;
    if (argc >= 1) {
        JS::RootedString text(cx, JS::ToString(cx, args[0]));
        JSStringWrapper utf8(text, cx);
        if (utf8.get() != nullptr) name = utf8.get();
        JS_ClearPendingException(cx);  // a name that does not convert stays empty
    }
    return objectResult(cx, PhysicsSprite::createWithSpriteFrameName(name.c_str()), args.rval());
}

bool spriteGetCPBody(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PhysicsSprite* sprite = nativeOfThis<PhysicsSprite>(cx, args);
    if (sprite == nullptr) return false;
    return cpjs::wrapperFor(cx, cpjs::idOf(sprite->getCPBody(), cpjs::Kind::Body), cpjs::Class::Body, args.rval());
}

bool spriteGetIgnoreBodyRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PhysicsSprite* sprite = nativeOfThis<PhysicsSprite>(cx, args);
    if (sprite == nullptr) return false;
    args.rval().setBoolean(sprite->isIgnoreBodyRotation());
    return true;
}

bool spriteSetCPBody(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PhysicsSprite* sprite = nativeOfThis<PhysicsSprite>(cx, args);
    if (sprite == nullptr) return false;
    uint32_t id = 0;
    if (!cpjs::jsval_to_handle(cx, args.get(0), cpjs::Kind::Body, cpjs::Sub::Any, false, &id)) return false;
    // The table tells the sprite when the body goes, so it never draws a freed body.
    cpjs::removeUser(sprite->getCPBody(), sprite);
    sprite->setCPBody(static_cast<cpBody*>(cpjs::record(id)->ptr));
    cpjs::addUser(id, sprite);
    args.rval().setUndefined();
    return true;
}

bool spriteSetIgnoreBodyRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PhysicsSprite* sprite = nativeOfThis<PhysicsSprite>(cx, args);
    if (sprite == nullptr) return false;
    sprite->setIgnoreBodyRotation(JS::ToBoolean(args.get(0)));
    args.rval().setUndefined();
    return true;
}

#define ATTRS (JSPROP_ENUMERATE | JSPROP_PERMANENT)
const JSFunctionSpec kSpriteMethods[] = {
    JS_FN("getCPBody", spriteGetCPBody, 0, ATTRS),
    JS_FN("getIgnoreBodyRotation", spriteGetIgnoreBodyRotation, 0, ATTRS),
    JS_FN("_setCPBody", spriteSetCPBody, 1, ATTRS),
    JS_FN("setIgnoreBodyRotation", spriteSetIgnoreBodyRotation, 1, ATTRS),
    JS_FS_END,
};

const JSFunctionSpec kSpriteStatics[] = {
    JS_FN("create", spriteCreate, 2, ATTRS),
    JS_FN("createWithSpriteFrame", spriteCreateWithSpriteFrame, 1, ATTRS),
    JS_FN("createWithSpriteFrameName", spriteCreateWithSpriteFrameName, 1, ATTRS),
    JS_FS_END,
};

// ---- cc.PhysicsDebugNode -----------------------------------------------------------------------

bool debugCreate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_CCPhysicsDebugNode_debugNodeForCPSpace__static";
    if (argc != 1) return cpjs::fail(cx, kNodesFile, name, cpjs::kInvalidCount);
    uint32_t id = 0;
    if (!cpjs::jsval_to_handle(cx, args[0], cpjs::Kind::Space, cpjs::Sub::Any, false, &id)) {
        return cpjs::fail(cx, kNodesFile, name, jsb::kErrorProcessing);
    }
    PhysicsDebugNode* node = PhysicsDebugNode::create(static_cast<cpSpace*>(cpjs::record(id)->ptr));
    cpjs::addUser(id, node);
    return objectResult(cx, node, args.rval());
}

bool debugSetSpace(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_CCPhysicsDebugNode_setSpace_";
    PhysicsDebugNode* node = nativeOfThis<PhysicsDebugNode>(cx, args);
    if (node == nullptr) return false;
    if (argc != 1) return cpjs::fail(cx, kNodesFile, name, cpjs::kInvalidCount);
    uint32_t id = 0;
    if (!cpjs::jsval_to_handle(cx, args[0], cpjs::Kind::Space, cpjs::Sub::Any, false, &id)) {
        return cpjs::fail(cx, kNodesFile, name, jsb::kErrorProcessing);
    }
    cpjs::removeUser(node->getSpace(), node);
    node->setSpace(static_cast<cpSpace*>(cpjs::record(id)->ptr));
    cpjs::addUser(id, node);
    args.rval().setUndefined();
    return true;
}

bool debugGetSpace(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PhysicsDebugNode* node = nativeOfThis<PhysicsDebugNode>(cx, args);
    if (node == nullptr) return false;
    if (argc != 0) return cpjs::fail(cx, kNodesFile, "JSB_CCPhysicsDebugNode_space", cpjs::kInvalidCount);
    args.rval().setInt32(static_cast<int32_t>(cpjs::knownId(node->getSpace())));
    return true;
}

const JSFunctionSpec kDebugMethods[] = {
    JS_FN("_setSpace", debugSetSpace, 1, ATTRS),
    JS_FN("getSpace", debugGetSpace, 0, ATTRS),
    JS_FS_END,
};

const JSFunctionSpec kDebugStatics[] = {
    JS_FN("_create", debugCreate, 1, ATTRS),
    JS_FS_END,
};
#undef ATTRS

}  // namespace

// Made with new: no body or space yet, and no initialiser has run.
JSB_CLASS(tessera::extension::PhysicsSprite, PhysicsSprite, {
    .name = "PhysicsSprite",
    .parent = jsb::type<tessera::Sprite>,
    .constructor = jsb::plain<PhysicsSprite>,
    .methods = kSpriteMethods,
    .statics = kSpriteStatics,
});

JSB_CLASS(tessera::extension::PhysicsDebugNode, PhysicsDebugNode, {
    .name = "PhysicsDebugNode",
    .parent = jsb::type<tessera::DrawNode>,
    .constructor = jsb::plain<PhysicsDebugNode>,
    .methods = kDebugMethods,
    .statics = kDebugStatics,
});

#define JSB_PHYSICS_NODE_CLASSES(X) \
    X(PhysicsSprite)                \
    X(PhysicsDebugNode)

JSB_CLASS_LIST(kPhysicsNodeClasses, JSB_PHYSICS_NODE_CLASSES);

namespace cpjs {

void registerPhysicsNodes(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx, jsb::namespace_object(cx, global, "cc"));
    if (ns) {
        jsb::register_classes(cx, ns, kPhysicsNodeClasses);
    }
}

}  // namespace cpjs
