/*
 * Maps type ids to heap-allocated class records: registration adds one, lookup returns it, and the
 * proxy templates build script objects from its class and prototype. The table owns the records,
 * so a returned pointer stays valid until type_registry_clear deletes it. Nothing here locks the
 * table.
 */
#include "scripting/javascript/bindings/js_type_class.h"

#include <js/TracingAPI.h>

#include <cstdlib>
#include <new>
#include <unordered_map>

#include "tessera/base/Log.h"

namespace {

// Native type ids never move, so an ordinary table; the records' prototypes are traced.
std::unordered_map<uint32_t, js_type_class*> g_type_registry;

}  // namespace

js_type_class* js_register_type_class(uint32_t type_id, const JSClass* script_class,
                                      JS::HandleObject prototype,
                                      JS::HandleObject parent_prototype) {
    auto it = g_type_registry.find(type_id);
    if (it != g_type_registry.end()) {
        return it->second;
    }
    auto* record = new (std::nothrow) js_type_class;
    if (record == nullptr) {
        tessera::log("%s", "jsb: out of memory in the type registry");
        // _Exit ends the process without running destructors or atexit handlers, so callers need
        // not test the result for null.
        std::_Exit(-1);
    }
    record->type_id = type_id;
    record->script_class = script_class;
    record->prototype = prototype;
    record->parent_prototype = parent_prototype;
    g_type_registry.emplace(type_id, record);
    return record;
}

js_type_class* js_find_type_class(uint32_t type_id) {
    auto it = g_type_registry.find(type_id);
    return it == g_type_registry.end() ? nullptr : it->second;
}

size_t js_type_registry_count() {
    return g_type_registry.size();
}

namespace jsb_detail {

void type_registry_trace(JSTracer* trc) {
    for (auto& entry : g_type_registry) {
        // The field's address is passed because a moving collection rewrites the pointer in place.
        JS::TraceEdge(trc, &entry.second->prototype, "js_type_class.prototype");
        JS::TraceEdge(trc, &entry.second->parent_prototype, "js_type_class.parent_prototype");
    }
}

void type_registry_clear() {
    for (auto& entry : g_type_registry) {
        delete entry.second;
    }
    // Emptied after the deletes, so a later lookup gives null rather than a dead record, and the
    // ids can be registered anew.
    g_type_registry.clear();
}

}  // namespace jsb_detail
