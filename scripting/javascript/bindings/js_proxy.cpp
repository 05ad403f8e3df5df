#include "scripting/javascript/bindings/js_proxy.h"

#include <js/GCHashTable.h>
#include <js/Object.h>
#include <js/RootingAPI.h>
#include <js/TracingAPI.h>

#include <cstdlib>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "tessera/base/Log.h"

template <>
struct JS::GCPolicy<js_proxy*> : JS::IgnoreGCPolicy<js_proxy*> {};

namespace {

// Keyed by the object's stable cell id, so a lookup by its current address finds it after a move.
// As a PersistentRooted the map traces its keys: a paired script object stays alive.
using ScriptToNative = JS::GCHashMap<JS::Heap<JSObject*>, js_proxy*,
                                     js::MovableCellHasher<JS::Heap<JSObject*>>,
                                     js::SystemAllocPolicy>;

std::optional<JS::PersistentRooted<ScriptToNative>> g_script_table;
std::unordered_map<void*, js_proxy*> g_native_table;

bool keepsSlot(JSObject* object) {
    return object != nullptr && (JS::GetClass(object)->flags & kJsbProxySlotFlag) != 0;
}

// Forgets the record in the object's slot when the slot holds it.
void clearSlot(js_proxy* record) {
    JSObject* object = record->script_object.unbarrieredGet();
    if (!keepsSlot(object)) {
        return;
    }
    const JS::Value& slot = JS::GetReservedSlot(object, kJsbProxySlot);
    if (!slot.isUndefined() && slot.toPrivate() == record) {
        JS::SetReservedSlot(object, kJsbProxySlot, JS::PrivateValue(nullptr));
    }
}

[[noreturn]] void outOfMemory() {
    tessera::log("%s", "jsb: out of memory in the proxy tables");
    std::_Exit(-1);
}

}  // namespace

namespace jsb_detail {

bool proxy_tables_init(JSContext* cx) {
    if (!g_script_table) {
        g_script_table.emplace(cx, ScriptToNative());
    }
    return true;
}

void proxy_tables_trace(JSTracer* trc) {
    for (auto& entry : g_native_table) {
        JS::TraceEdge(trc, &entry.second->script_object, "js_proxy.native_record");
    }
    if (g_script_table) {
        for (auto r = g_script_table->get().all(); !r.empty(); r.popFront()) {
            js_proxy* record = r.front().value();
            JS::TraceEdge(trc, &record->script_object, "js_proxy.script_record");
            JS::TraceEdge(trc, &record->side_slots[0], "js_proxy.side_slot");
            JS::TraceEdge(trc, &record->side_slots[1], "js_proxy.side_slot");
        }
    }
}

void proxy_tables_clear() {
    for (auto& entry : g_native_table) {
        delete entry.second;
    }
    g_native_table.clear();
    if (g_script_table) {
        for (auto r = g_script_table->get().all(); !r.empty(); r.popFront()) {
            clearSlot(r.front().value());
            delete r.front().value();
        }
        g_script_table->get().clear();
        g_script_table.reset();
    }
}

js_proxy* new_proxy_pair(void* key, void* native, tessera::Object* engine, uint32_t type_id,
                         JS::HandleObject script_object) {
    if (!script_object) {
        return nullptr;
    }
    if (!g_script_table) {
        // A new object of a frame class stays unpaired: its slot says so (it starts undefined).
        if (keepsSlot(script_object) &&
            JS::GetReservedSlot(script_object, kJsbProxySlot).isUndefined()) {
            JS::SetReservedSlot(script_object, kJsbProxySlot, JS::PrivateValue(nullptr));
        }
        return nullptr;
    }
    // Either side may already be paired (a script object re-associated, a native paired again by
    // a constructor): drop the old pair so no key ever has two records.
    js_remove_proxies_of_native(key);
    if (js_proxy* old = js_proxy_for_jsobject(script_object)) {
        js_proxy* partner = js_proxy_for_native(old->native_key);
        bool samePair = partner && partner->script_object.get() == script_object.get();
        js_remove_proxy_pair(samePair ? partner : nullptr, old);
    }

    // The two tables hold twin records of one pair.
    auto makeRecord = [&] {
        auto* record = new js_proxy;
        record->native_object = native;
        record->script_object = script_object;
        record->engine_object = engine;
        record->type_id = type_id;
        record->native_key = key;
        return record;
    };
    g_native_table.emplace(key, makeRecord());

    auto* scriptRecord = makeRecord();
    if (!g_script_table->put(script_object.get(), scriptRecord)) {
        outOfMemory();
    }
    if (keepsSlot(script_object)) {
        JS::SetReservedSlot(script_object, kJsbProxySlot, JS::PrivateValue(scriptRecord));
    }
    return scriptRecord;
}

}  // namespace jsb_detail

namespace jsb_detail {

namespace {

// Whether `word` is one of the space-separated names of `list`.
bool listed(const char* list, std::string_view word) {
    std::string_view rest = list != nullptr ? list : "";
    while (!rest.empty()) {
        size_t end = rest.find(' ');
        if (rest.substr(0, end) == word) {
            return true;
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace

bool precondition_met(js_proxy* proxy, const char* native_name) {
    const js_precondition* precondition = proxy->precondition;
    if (proxy->engine_object == nullptr || precondition->holds(proxy->engine_object)) {
        proxy->precondition = nullptr;
        return true;
    }
    if (native_name == nullptr) {
        return false;
    }
    // The method's script name is what follows the native's prefix.
    std::string_view name = native_name;
    if (size_t cut = name.rfind('_'); cut != std::string_view::npos) {
        name.remove_prefix(cut + 1);
    }
    // The init methods ("init", "initWith..."), not every name that starts so ("initScenes").
    return name == "init" || name.starts_with("initWith") || listed(precondition->alsoBefore, name);
}

}  // namespace jsb_detail

js_proxy* js_new_proxy_pair(void* native, JS::HandleObject script_object) {
    return jsb_detail::new_proxy_pair(native, native, nullptr, 0, script_object);
}

js_proxy* js_proxy_for_native(void* native) {
    auto it = g_native_table.find(native);
    return it == g_native_table.end() ? nullptr : it->second;
}

js_proxy* jsb_detail::proxy_in_script_table(JSObject* script_object) {
    if (!g_script_table) {
        return nullptr;
    }
    auto p = g_script_table->lookup(script_object);
    return p ? p->value() : nullptr;
}

void js_remove_proxy_pair(js_proxy* native_record, js_proxy* script_record) {
    if (native_record) {
        auto it = g_native_table.find(native_record->native_key);
        if (it != g_native_table.end() && it->second == native_record) {
            g_native_table.erase(it);
        }
        delete native_record;
    }
    if (script_record) {
        clearSlot(script_record);
        if (g_script_table) {
            auto p = g_script_table->lookup(script_record->script_object);
            if (p && p->value() == script_record) {
                g_script_table->get().remove(p);
            }
        }
        delete script_record;
    }
}

bool js_remove_proxies_of_native(void* native) {
    js_proxy* nativeRecord = js_proxy_for_native(native);
    if (!nativeRecord) {
        return false;
    }
    js_proxy* scriptRecord = js_proxy_for_jsobject(nativeRecord->script_object);
    js_remove_proxy_pair(nativeRecord, scriptRecord);
    return true;
}

size_t js_native_proxy_count() {
    return g_native_table.size();
}

size_t js_script_proxy_count() {
    return g_script_table ? g_script_table->get().count() : 0;
}
