#pragma once
// The argument and result forms the extension classes have beyond the frame's conversions.
#include <jsapi.h>

#include <js/Conversions.h>
#include <js/PropertyAndElement.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "extensions/GUI/control/Color3bObject.h"
#include "extensions/GUI/control/Scale9Sprite.h"
#include "scripting/javascript/bindings/js_proxy.h"
#include "scripting/javascript/bindings/jsb_conv.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/String.h"
#include "tessera/input/Touch.h"
#include "tessera/labels/LabelProtocol.h"
#include "tessera/scene/Node.h"

namespace jsb {

// An argument that is counted but not read (the touch handlers' event): any value.
struct Unread {};
template <>
struct Conv<Unread> {
    static Arg from(JSContext*, JS::HandleValue, Unread*) { return Arg::ok; }
};

// The targeted touch handlers of a view class T, bound with their event argument a bound object
// (the handlers do not read it).
template <class T>
struct TouchArms {
    static constexpr auto began = [](T* v, tessera::Touch* t, tessera::Object* e) { return v->ccTouchBegan(t, e); };
    static constexpr auto moved = [](T* v, tessera::Touch* t, tessera::Object* e) { v->ccTouchMoved(t, e); };
    static constexpr auto ended = [](T* v, tessera::Touch* t, tessera::Object* e) { v->ccTouchEnded(t, e); };
    static constexpr auto cancelled = [](T* v, tessera::Touch* t, tessera::Object* e) { v->ccTouchCancelled(t, e); };
};

// Text that must be a script string (no other value's string form): the arm taking it applies
// only to strings.
struct ScriptString {
    std::string text;
};
template <>
struct Conv<ScriptString> {
    static Arg from(JSContext* cx, JS::HandleValue v, ScriptString* out) {
        if (!v.isString()) {
            return Arg::failed;
        }
        return Conv<std::string>::from(cx, v, &out->text) ? Arg::ok : Arg::failed;
    }
};

// A button's title from a script: a string. Titles are engine strings, which have no script
// class, so any object is refused like an object of another class.
struct TitleText {
    tessera::String* title = nullptr;
};
template <>
struct Conv<TitleText> {
    static Arg from(JSContext* cx, JS::HandleValue v, TitleText* out) {
        if (v.isObject()) {
            return Arg::invalid_native;
        }
        if (!v.isString()) {
            return Arg::failed;
        }
        std::string text;
        if (!Conv<std::string>::from(cx, v, &text)) {
            return Arg::failed;
        }
        out->title = tessera::String::create(text);
        return Arg::ok;
    }
};

// A button's per-state table as scripts see it: a plain object whose property names are the
// integer states, each value of the table's kind (a string, a colour object, a bound label node
// or a bound nine-slice sprite). Null and undefined give no table. A key that is no integer or a
// value of another kind fails, so the button only ever reads values of the kind it expects.
enum class TableKind { titles, colours, labels, backgrounds };
template <TableKind K>
struct StateTable {
    tessera::Dictionary* table = nullptr;
};

namespace detail {

inline bool state_key(JSContext* cx, JS::HandleId id, intptr_t* key) {
    if (id.isInt()) {
        *key = id.toInt();
        return true;
    }
    if (!id.isString()) {
        return false;
    }
    JS::RootedValue name(cx, JS::StringValue(id.toString()));
    double number = 0;
    // Only whole numbers of the int range name a state; anything else is refused, not cast.
    if (!JS::ToNumber(cx, name, &number) || !std::isfinite(number) || std::trunc(number) != number ||
        number < static_cast<double>(INT32_MIN) || number > static_cast<double>(INT32_MAX)) {
        JS_ClearPendingException(cx);
        return false;
    }
    *key = static_cast<intptr_t>(number);
    return true;
}

template <TableKind K>
tessera::Object* state_value(JSContext* cx, JS::HandleValue v) {
    if constexpr (K == TableKind::titles) {
        std::string text;
        if (!v.isString() || !Conv<std::string>::from(cx, v, &text)) {
            return nullptr;
        }
        return tessera::String::create(text);
    } else if constexpr (K == TableKind::colours) {
        tessera::Color3B colour;
        if (!v.isObject() || !Conv<tessera::Color3B>::from(cx, v, &colour)) {
            return nullptr;
        }
        return tessera::extension::Color3bObject::create(colour);
    } else {
        if (!v.isObject()) {
            return nullptr;
        }
        js_proxy* proxy = js_proxy_for_jsobject(&v.toObject());
        if constexpr (K == TableKind::labels) {
            auto* node = js_proxy_native_as<tessera::Node>(proxy);
            return dynamic_cast<tessera::LabelProtocol*>(node) ? node : nullptr;
        } else {
            return js_proxy_native_as<tessera::extension::Scale9Sprite>(proxy);
        }
    }
}

}  // namespace detail

template <TableKind K>
struct Conv<StateTable<K>> {
    static Arg from(JSContext* cx, JS::HandleValue v, StateTable<K>* out) {
        if (v.isNullOrUndefined()) {
            out->table = nullptr;
            return Arg::ok;
        }
        if (!v.isObject()) {
            return Arg::failed;
        }
        JS::RootedObject object(cx, &v.toObject());
        JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
        if (!JS_Enumerate(cx, object, &ids)) {
            return Arg::failed;
        }
        tessera::Dictionary* table = tessera::Dictionary::create();
        JS::RootedId id(cx);
        JS::RootedValue element(cx);
        for (size_t i = 0; i < ids.length(); ++i) {
            id = ids[i];
            intptr_t key = 0;
            if (!detail::state_key(cx, id, &key) || !JS_GetPropertyById(cx, object, id, &element)) {
                return Arg::failed;
            }
            tessera::Object* value = detail::state_value<K>(cx, element);
            if (value == nullptr) {
                return Arg::failed;
            }
            table->setObject(value, key);
        }
        out->table = table;
        return Arg::ok;
    }
    // A new plain object on every call: each state's value under its number.
    static bool to(JSContext* cx, const StateTable<K>& in, JS::MutableHandleValue out) {
        JS::RootedObject object(cx, JS_NewPlainObject(cx));
        if (!object) {
            return false;
        }
        JS::RootedValue element(cx);
        if (in.table) {
            for (tessera::DictElement* e = in.table->firstElement(); e; e = e->getNext()) {
                tessera::Object* value = e->getObject();
                if constexpr (K == TableKind::titles) {
                    auto* title = dynamic_cast<tessera::String*>(value);
                    if (!title || !Conv<std::string>::to(cx, title->getString(), &element)) continue;
                } else if constexpr (K == TableKind::colours) {
                    auto* colour = dynamic_cast<tessera::extension::Color3bObject*>(value);
                    if (!colour || !Conv<tessera::Color3B>::to(cx, colour->value, &element)) continue;
                } else {
                    auto* node = dynamic_cast<tessera::Node*>(value);
                    if (!node || !Conv<tessera::Node*>::to(cx, node, &element)) continue;
                }
                const std::string name = std::to_string(e->getIntKey());
                if (!JS_DefineProperty(cx, object, name.c_str(), element, JSPROP_ENUMERATE)) {
                    return false;
                }
            }
        }
        out.setObject(*object);
        return true;
    }
};

}  // namespace jsb
