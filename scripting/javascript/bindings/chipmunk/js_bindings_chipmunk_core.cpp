/*
 * Ties chipmunk objects to script objects through a table of numbered records, and decides when
 * each object may be freed. Scripts hold an id, as a number or in a wrapper's reserved slot, and
 * usable() turns it back into a record only while the object can be used. Being in a space counts
 * as a hold, which keeps a wrapper alive through garbage collection; an owning wrapper without
 * holds frees its object from the finalizer, or after the step if its space is running. tableInit
 * has to run before collections matter, and registerClasses before wrappers are made.
 */
#include "scripting/javascript/bindings/chipmunk/js_bindings_chipmunk_core.h"

#include <chipmunk/chipmunk_private.h>
#include <js/Array.h>
#include <js/GCAPI.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/TracingAPI.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <vector>

#include "extensions/physics_nodes/PhysicsDebugNode.h"
#include "extensions/physics_nodes/PhysicsSprite.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/jsb_conv.h"
#include "scripting/javascript/bindings/jsb_script_report.h"

namespace cpjs {

namespace {

// Elements of an unordered_map keep their address when others are added, so a Record pointer stays
// good across adopt. It dies with forget of that id.
std::unordered_map<uint32_t, Record> g_records;
// The way back from an address to its id. Freed memory can be handed out again at the same
// address, so an entry has to go together with its record, as forget does; a stale one would give
// a new object an old id.
std::unordered_map<const void*, uint32_t> g_ids;
// Never reset, not even between VMs: an id names one object for the life of the process.
uint32_t g_nextId = 1;
// Ids given back by forgetArbiter. They are the exception to the rule above: arbiters come and go
// with collisions, and reuse keeps them from using up the id range.
std::vector<uint32_t> g_spareArbiterIds;
// The spaces whose step is running (a collision callback may step another one), and the spaces
// whose owning wrapper was collected meanwhile (a collection inside a callback): those are freed
// when their step is over, never under it.
std::vector<const cpSpace*> g_stepping;
// Ids and not pointers, so an entry whose record has gone in the meantime is simply passed over.
std::vector<uint32_t> g_freeAfterStep;
JSContext* g_cx = nullptr;
// Set while teardown frees the table, so that orphanDependents does not scan it again for each
// freed body.
bool g_tearingDown = false;
// Persistent roots keep the prototypes alive and up to date when the collector moves them. They
// are optional so that teardown can drop them before the context goes.
std::optional<JS::PersistentRootedObject> g_prototypes[static_cast<size_t>(Class::Count)];

constexpr uint32_t kIdSlot = 0;
// True only on the wrapper made for an object by its constructor. A wrapper made by wrapperFor has
// false, and its collection frees nothing.
constexpr uint32_t kOwnsSlot = 1;

// Asks chipmunk for the real type behind a record. It reads through r.ptr, so the object's memory
// must still be there, which holds as long as freeing and forgetting go together.
bool matches(const Record& r, Sub sub) {
    if (sub == Sub::Any) return true;
    if (r.kind == Kind::Shape) {
        const cpShapeType type = static_cast<const cpShape*>(r.ptr)->klass->type;
        return (sub == Sub::Circle && type == CP_CIRCLE_SHAPE) || (sub == Sub::Segment && type == CP_SEGMENT_SHAPE) ||
               (sub == Sub::Poly && type == CP_POLY_SHAPE);
    }
    if (r.kind != Kind::Constraint) return false;
    const auto* c = static_cast<const cpConstraint*>(r.ptr);
    switch (sub) {
        case Sub::GrooveJoint: return cpConstraintIsGrooveJoint(c);
        case Sub::SimpleMotor: return cpConstraintIsSimpleMotor(c);
        case Sub::PivotJoint: return cpConstraintIsPivotJoint(c);
        case Sub::PinJoint: return cpConstraintIsPinJoint(c);
        case Sub::SlideJoint: return cpConstraintIsSlideJoint(c);
        case Sub::GearJoint: return cpConstraintIsGearJoint(c);
        case Sub::DampedRotarySpring: return cpConstraintIsDampedRotarySpring(c);
        case Sub::DampedSpring: return cpConstraintIsDampedSpring(c);
        case Sub::RatchetJoint: return cpConstraintIsRatchetJoint(c);
        case Sub::RotaryLimitJoint: return cpConstraintIsRotaryLimitJoint(c);
        default: return false;
    }
}

Record* recordOf(const void* ptr) {
    if (ptr == nullptr) return nullptr;
    auto it = g_ids.find(ptr);
    return it == g_ids.end() ? nullptr : record(it->second);
}

void changeHold(const void* ptr, Kind kind, int delta) {
    if (ptr == nullptr) return;
    // Taking a hold adopts an object the table has not seen, so that the count has a place to
    // live. Letting go never creates a record.
    Record* r = delta > 0 ? record(idOf(const_cast<void*>(ptr), kind)) : recordOf(ptr);
    if (r != nullptr) {
        // The floor of 0 covers objects that came into a space without hold() and leave it through
        // emptySpace; a negative count would swallow the next real hold.
        r->holds = std::max(0, r->holds + delta);
    }
}

void changeHolds(Kind kind, void* ptr, int delta) {
    changeHold(ptr, kind, delta);
    if (kind == Kind::Shape) {
        // A shape or constraint in a space also holds the bodies it is attached to. With a body
        // and its shape both added, the body has 2 holds; removing the body leaves 1, so its
        // wrapper stays as long as the shape is in. The body must be the same at hold and unhold,
        // or the counts go wrong.
        changeHold(static_cast<cpShape*>(ptr)->body, Kind::Body, delta);
    } else if (kind == Kind::Constraint) {
        auto* c = static_cast<cpConstraint*>(ptr);
        changeHold(c->a, Kind::Body, delta);
        changeHold(c->b, Kind::Body, delta);
    }
}

// A space lets go of everything in it (the objects stay, out of the space).
void emptySpace(cpSpace* space) {
    // The holds are dropped before spaceRemoveAll because these walks only find what is still in
    // the space.
    cpSpaceEachShape(space, [](cpShape* s, void*) { changeHolds(Kind::Shape, s, -1); }, nullptr);
    cpSpaceEachConstraint(space, [](cpConstraint* c, void*) { changeHolds(Kind::Constraint, c, -1); }, nullptr);
    cpSpaceEachBody(space, [](cpBody* b, void*) { changeHolds(Kind::Body, b, -1); }, nullptr);
    cp6::spaceRemoveAll(space);
}

// Two tests are needed: locked covers the time chipmunk is iterating, and g_stepping covers the
// whole run of stepSpace.
bool stepping(const Record& r) {
    return r.kind == Kind::Space &&
           (static_cast<const cpSpace*>(r.ptr)->locked != 0 ||
            std::find(g_stepping.begin(), g_stepping.end(), r.ptr) != g_stepping.end());
}

// The objects whose body was freed can no longer be used.
void orphanDependents(const cpBody* body) {
    if (g_tearingDown) return;
    for (auto& [id, r] : g_records) {
        if (r.kind == Kind::Shape && static_cast<cpShape*>(r.ptr)->body == body) {
            // Shapes and constraints keep a raw pointer to their body. Their own memory stays
            // until their wrapper goes, but usable() refuses them from now on.
            r.orphan = true;
        } else if (r.kind == Kind::Constraint) {
            const auto* c = static_cast<cpConstraint*>(r.ptr);
            if (c->a == body || c->b == body) r.orphan = true;
        }
    }
}

// The nodes showing an object let it go before it is freed. Their references go to the
// autorelease pool: this may run inside a collection, where no engine object may be destroyed.
void releaseUsers(Record& r) {
    for (tessera::Object* node : r.users) {
        if (auto* sprite = dynamic_cast<tessera::extension::PhysicsSprite*>(node)) {
            // A node may have been given another body since it was registered, so it is cleared
            // only if it still shows this one.
            if (sprite->getCPBody() == r.ptr) sprite->setCPBody(nullptr);
        } else if (auto* debug = dynamic_cast<tessera::extension::PhysicsDebugNode*>(node)) {
            if (debug->getSpace() == r.ptr) debug->setSpace(nullptr);
        }
        node->autorelease();
    }
    r.users.clear();
}

// Frees the chipmunk object but leaves the record. The callers follow with forget(id), which still
// needs r.ptr as a key to clear g_ids.
void freeObject(Record& r) {
    releaseUsers(r);
    switch (r.kind) {
        case Kind::Space: {
            auto* space = static_cast<cpSpace*>(r.ptr);
            dropCollisionHandlers(space);
            // A space that was destroyed earlier has already been emptied by destroySpace, so its
            // holds must not be dropped twice.
            if (!cp6::spaceIsDestroyed(space)) emptySpace(space);
            // The static body is part of the space: what is attached to it goes unusable with it.
            orphanDependents(space->staticBody);
            // This reads the pointer out of the space, so it has to come before spaceFree.
            // Otherwise g_ids would keep an address inside freed memory.
            if (const uint32_t staticId = knownId(space->staticBody)) forget(staticId);
            cp6::spaceFree(space);
            break;
        }
        case Kind::Body:
            orphanDependents(static_cast<cpBody*>(r.ptr));
            cp6::bodyFree(static_cast<cpBody*>(r.ptr));
            break;
        case Kind::Shape: cp6::shapeFree(static_cast<cpShape*>(r.ptr)); break;
        case Kind::Constraint: cp6::constraintFree(static_cast<cpConstraint*>(r.ptr)); break;
        case Kind::Arbiter: break;
    }
}

void traceTable(JSTracer* trc, void*) {
    for (auto& [id, r] : g_records) {
        // Only held records are roots. Tracing the others too would keep their wrappers for ever,
        // and the finalizer would never free their objects.
        if (r.holds > 0 && r.wrapper) {
            JS::TraceEdge(trc, &r.wrapper, "cp wrapper in a space");
        }
    }
    traceCollisionHandlers(trc);
}

void sweepTable(JSTracer* trc, void*) {
    for (auto& [id, r] : g_records) {
        // Wrappers without holds are weak: the update follows a moved object and clears the
        // pointer if the object is dying. Held ones were already updated when they were traced.
        if (r.holds == 0 && r.wrapper) {
            JS_UpdateWeakPointerAfterGC(trc, &r.wrapper);
        }
        // User data is weak whatever the holds are, so a script has to keep the object itself if
        // it wants to read it back.
        if (r.userData) {
            JS_UpdateWeakPointerAfterGC(trc, &r.userData);
        }
    }
    sweepCollisionHandlers(trc);
}

// The VM's end: every object the table made is freed now (spaces first, so nothing is in a space
// when its parts go), and the wrappers' finalizers, which run with the context, find no record.
void teardown() {
    g_tearingDown = true;
    dropAllCollisionHandlers();
    for (Kind kind : {Kind::Space, Kind::Shape, Kind::Constraint, Kind::Body}) {
        // The ids are collected first because freeing erases records, and for a space its static
        // body's record as well, which would upset a walk over the map. Each id is looked up again
        // for the same reason.
        std::vector<uint32_t> ids;
        for (auto& [id, r] : g_records) {
            if (r.kind == kind && !r.embedded) ids.push_back(id);
        }
        for (uint32_t id : ids) {
            if (Record* r = record(id)) {
                freeObject(*r);
                forget(id);
            }
        }
    }
    g_records.clear();
    g_ids.clear();
    g_spareArbiterIds.clear();
    g_freeAfterStep.clear();
    for (auto& proto : g_prototypes) proto.reset();
    if (g_cx != nullptr) {
        JS_RemoveExtraGCRootsTracer(g_cx, traceTable, nullptr);
        JS_RemoveWeakPointerZonesCallback(g_cx, sweepTable);
    }
    // With g_cx back at null, tableInit will install the tracers again for the next context, even
    // one at the same address.
    g_cx = nullptr;
    g_tearingDown = false;
}

void finalizeWrapper(JS::GCContext*, JSObject* object) {
    const JS::Value& slot = JS::GetReservedSlot(object, kIdSlot);
    // A wrapper that was made but never attached, for instance because its constructor failed, has
    // no id in its slot and nothing to free.
    if (!slot.isInt32()) return;
    const uint32_t id = static_cast<uint32_t>(slot.toInt32());
    Record* r = record(id);
    if (r == nullptr) return;
    // The record keeps the first wrapper attached, so another one for the same id must not clear
    // it. The unbarriered calls are needed because a dying object may not go through the
    // collector's barriers.
    if (r->wrapper.unbarrieredGet() == object) {
        r->wrapper.unbarrieredSet(nullptr);
    }
    const JS::Value& owns = JS::GetReservedSlot(object, kOwnsSlot);
    // Owned, not embedded and in no space are all required. An embedded object lives in memory
    // that belongs to something else, and a held one is still used by its space.
    if (owns.isTrue() && !r->embedded && r->holds == 0) {
        if (stepping(*r)) {
            g_freeAfterStep.push_back(id);
            return;
        }
        freeObject(*r);
        forget(id);
    }
}

constexpr JSClassOps kWrapperOps = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, finalizeWrapper, nullptr, nullptr, nullptr,
};

// The two reserved slots are kIdSlot and kOwnsSlot. The foreground flag keeps finalizeWrapper on
// the main thread, where it can touch the table and chipmunk without a lock.
#define CP_CLASS(name) \
    JSClass { name, JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE, &kWrapperOps, nullptr, nullptr, nullptr }
// jsClass indexes this array with the Class value, so the order here must be that of the enum. A
// swapped pair would give scripts the wrong class name.
const JSClass kClasses[] = {
    CP_CLASS("Base"),         CP_CLASS("Constraint"),  CP_CLASS("GrooveJoint"),
    CP_CLASS("SimpleMotor"),  CP_CLASS("PivotJoint"),  CP_CLASS("PinJoint"),
    CP_CLASS("SlideJoint"),   CP_CLASS("GearJoint"),   CP_CLASS("DampedRotarySpring"),
    CP_CLASS("DampedSpring"), CP_CLASS("RatchetJoint"), CP_CLASS("RotaryLimitJoint"),
    CP_CLASS("Arbiter"),      CP_CLASS("Space"),       CP_CLASS("Body"),
    CP_CLASS("Shape"),        CP_CLASS("CircleShape"), CP_CLASS("SegmentShape"),
    CP_CLASS("PolyShape"),
};
#undef CP_CLASS

// Count stands for no parent. The default takes in the joint classes, so a new class that is not a
// joint needs a case of its own.
Class parentOf(Class c) {
    switch (c) {
        case Class::Base: return Class::Count;
        case Class::Constraint:
        case Class::Arbiter:
        case Class::Space:
        case Class::Body:
        case Class::Shape: return Class::Base;
        case Class::CircleShape:
        case Class::SegmentShape:
        case Class::PolyShape: return Class::Shape;
        default: return Class::Constraint;
    }
}

}  // namespace

// ---- the table ---------------------------------------------------------------------------------

Record* record(uint32_t id) {
    auto it = g_records.find(id);
    return it == g_records.end() ? nullptr : &it->second;
}

// The gate between a script's id and a chipmunk pointer: the record must exist, be of the right
// kind and subtype, and be neither destroyed nor orphaned. matches comes last because it reads the
// object itself.
Record* usable(uint32_t id, Kind kind, Sub sub) {
    Record* r = record(id);
    if (r == nullptr || r->kind != kind || r->destroyed || r->orphan || !matches(*r, sub)) return nullptr;
    return r;
}

// 0 means unknown. It cannot clash with a real id, as g_nextId starts at 1.
uint32_t knownId(const void* ptr) {
    if (ptr == nullptr) return 0;
    auto it = g_ids.find(ptr);
    return it == g_ids.end() ? 0 : it->second;
}

uint32_t adopt(void* ptr, Kind kind, bool embedded) {
    const uint32_t id = g_nextId++;
    Record& r = g_records[id];
    r.kind = kind;
    r.ptr = ptr;
    r.embedded = embedded;
    g_ids[ptr] = id;
    return id;
}

uint32_t adoptArbiter(void* arbiter) {
    if (g_spareArbiterIds.empty()) return adopt(arbiter, Kind::Arbiter, true);
    const uint32_t id = g_spareArbiterIds.back();
    g_spareArbiterIds.pop_back();
    // forgetArbiter erased the old record, so this makes a fresh one without leftover holds, flags
    // or wrapper.
    Record& r = g_records[id];
    r.kind = Kind::Arbiter;
    r.ptr = arbiter;
    r.embedded = true;
    g_ids[arbiter] = id;
    return id;
}

void forgetArbiter(uint32_t id) {
    // Without this check, forgetting an id twice would put it on the spare list twice, and two
    // arbiters could then share one id.
    if (g_records.find(id) == g_records.end()) return;
    forget(id);
    g_spareArbiterIds.push_back(id);
}

uint32_t idOf(void* ptr, Kind kind) {
    if (ptr == nullptr) return 0;
    if (const uint32_t id = knownId(ptr)) return id;
    // Not made by a script: chipmunk's own objects (arbiters, a space's static body) or native
    // code's; the table never frees them.
    return adopt(ptr, kind, true);
}

bool release(uint32_t id) {
    Record* r = record(id);
    if (r == nullptr) return false;
    // An object in a space, or a space being stepped, is still in use by chipmunk, so the caller
    // gets false and nothing changes.
    if (r->holds > 0 || stepping(*r)) return false;
    // Embedded objects only lose their record; their memory belongs to chipmunk or native code.
    if (!r->embedded) freeObject(*r);
    forget(id);
    return true;
}

cp6::Status stepSpace(cpSpace* space, cpFloat dt) {
    g_stepping.push_back(space);
    const cp6::Status status = cp6::spaceStep(space, dt);
    // Steps nest, so the last entry is this space. If a callback steps space B inside a step of A,
    // the end of B's step removes B and leaves A marked.
    g_stepping.pop_back();
    std::vector<uint32_t> due;
    std::erase_if(g_freeAfterStep, [&](uint32_t id) {
        const Record* r = record(id);
        // A space still being stepped further out stays queued until its own step ends.
        if (r != nullptr && stepping(*r)) return false;
        due.push_back(id);
        return true;
    });
    // Freeing waits until the queue has been rewritten, so that it cannot change g_freeAfterStep
    // while erase_if is walking it.
    for (uint32_t id : due) {
        if (Record* r = record(id)) {
            freeObject(*r);
            forget(id);
        }
    }
    return status;
}

void forget(uint32_t id) {
    auto it = g_records.find(id);
    if (it == g_records.end()) return;
    releaseUsers(it->second);
    g_ids.erase(it->second.ptr);
    g_records.erase(it);
}

namespace {
cp6::Status markDestroyed(const void* ptr) {
    // An unknown pointer gives id 0, which has no record, and so ends as kRefused. A known one
    // keeps its record and memory until the wrapper is collected or release is called.
    Record* r = record(knownId(ptr));
    if (r == nullptr) return cp6::kRefused;
    r->destroyed = true;
    return cp6::kDone;
}
}  // namespace

cp6::Status destroySpace(cpSpace* space) {
    // Refusing a second destroy matters because the record outlives the first one, until the
    // wrapper goes.
    if (space->locked != 0 || cp6::spaceIsDestroyed(space)) return cp6::kRefused;
    dropCollisionHandlers(space);
    emptySpace(space);
    cp6::spaceDestroy(space);
    // The static body is part of the space, so it becomes unusable too, and the nodes showing it
    // have to let go.
    if (Record* r = record(knownId(space->staticBody))) {
        r->destroyed = true;
        releaseUsers(*r);
    }
    if (Record* r = record(knownId(space))) releaseUsers(*r);
    return markDestroyed(space);
}

cp6::Status destroyBody(cpBody* body) {
    // A space keeps raw pointers to its bodies, so the script has to remove the body first.
    if (body->space != nullptr) return cp6::kRefused;
    cpBodyDestroy(body);
    return markDestroyed(body);
}

cp6::Status destroyShape(cpShape* shape) {
    if (shape->space != nullptr) return cp6::kRefused;
    cp6::shapeDestroy(shape);
    return markDestroyed(shape);
}

cp6::Status destroyConstraint(cpConstraint* constraint) {
    if (constraint->space != nullptr) return cp6::kRefused;
    cpConstraintDestroy(constraint);
    return markDestroyed(constraint);
}

std::optional<cpSpace*> spaceInit(cpSpace* space) {
    // Initializing again would pull the lists from under a running iteration. The empty optional
    // stands for refusal here and for a failed spaceInit below.
    if (space->locked != 0) return std::nullopt;
    dropCollisionHandlers(space);
    // What is still in the space gives up its holds before the fields are reset; otherwise those
    // wrappers would stay rooted with no space left to release them.
    emptySpace(space);
    if (!cp6::spaceInit(space)) return std::nullopt;
    return space;
}

void addUser(uint32_t id, tessera::Object* node) {
    Record* r = record(id);
    // One entry and one retain per node, however often it is added, so that a single removeUser
    // balances it.
    if (r == nullptr || std::find(r->users.begin(), r->users.end(), node) != r->users.end()) return;
    node->retain();
    r->users.push_back(node);
}

void removeUser(const void* ptr, tessera::Object* node) {
    Record* r = recordOf(ptr);
    if (r == nullptr) return;
    auto it = std::find(r->users.begin(), r->users.end(), node);
    if (it == r->users.end()) return;
    r->users.erase(it);
    node->autorelease();
}

void hold(Kind kind, void* ptr) { changeHolds(kind, ptr, +1); }
void unhold(Kind kind, void* ptr) { changeHolds(kind, ptr, -1); }

void tableInit(JSContext* cx) {
    // Calling this again for the same context does nothing, which keeps the tracers from being
    // installed twice.
    if (g_cx == cx) return;
    g_cx = cx;
    JS_AddExtraGCRootsTracer(cx, traceTable, nullptr);
    JS_AddWeakPointerZonesCallback(cx, sweepTable, nullptr);
    ScriptingCore::getInstance()->addTeardownListener(teardown).keep();
}

// ---- classes -----------------------------------------------------------------------------------

JSObject* prototype(Class c) {
    auto& proto = g_prototypes[static_cast<size_t>(c)];
    return proto ? proto->get() : nullptr;
}

const JSClass* jsClass(Class c) { return &kClasses[static_cast<size_t>(c)]; }

// The classes share kWrapperOps, so one comparison recognizes them all. Callers need this before
// wrapperId, since a foreign object may have no such slots.
bool isWrapper(JSObject* object) { return object != nullptr && JS::GetClass(object)->cOps == &kWrapperOps; }

uint32_t wrapperId(JSObject* object) {
    const JS::Value& slot = JS::GetReservedSlot(object, kIdSlot);
    return slot.isInt32() ? static_cast<uint32_t>(slot.toInt32()) : 0;
}

void attach(JSContext*, JS::HandleObject object, uint32_t id, bool owns) {
    JS::SetReservedSlot(object, kIdSlot, JS::Int32Value(static_cast<int32_t>(id)));
    JS::SetReservedSlot(object, kOwnsSlot, JS::BooleanValue(owns));
    Record* r = record(id);
    // The first wrapper stays the record's wrapper, so wrapperFor goes on returning the same
    // object even if another is attached to the id later.
    if (r != nullptr && !r->wrapper) {
        r->wrapper = object;
    }
}

JSObject* newWrapper(JSContext* cx, Class c) {
    JS::RootedObject proto(cx, prototype(c));
    return JS_NewObjectWithGivenProto(cx, jsClass(c), proto);
}

bool wrapperFor(JSContext* cx, uint32_t id, Class c, JS::MutableHandleValue out) {
    Record* r = record(id);
    // An id without a record becomes null for the script and is not an error; id 0 from a null
    // pointer takes this path.
    if (r == nullptr) {
        out.setNull();
        return true;
    }
    // Returning the existing wrapper keeps identity: two calls of getBody give the same object,
    // with the properties a script put on it.
    if (r->wrapper) {
        out.setObject(*r->wrapper);
        return true;
    }
    JS::RootedObject made(cx, newWrapper(cx, c));
    if (!made) return false;
    attach(cx, made, id, false);
    out.setObject(*made);
    return true;
}

bool constructWith(JSContext* cx, const JS::CallArgs& args, Class c, const char* name, unsigned count,
                   JS::MutableHandleObject made) {
    // The count is checked before a wrapper is made, so a wrong call leaves nothing behind.
    if (args.length() != count) {
        return fail(cx, kClassesFile, name, kInvalidCount);
    }
    made.set(newWrapper(cx, c));
    return made != nullptr;
}

void own(JSContext* cx, JS::HandleObject made, void* ptr, Kind kind, JS::MutableHandleValue rval) {
    // With the owns slot true, the finalizer frees ptr once the wrapper is collected, so from here
    // on ptr belongs to the table and nothing else may free it.
    attach(cx, made, adopt(ptr, kind), true);
    rval.setObject(*made);
}

void registerClasses(JSContext* cx, JS::HandleObject ns) {
    for (size_t i = 0; i < static_cast<size_t>(Class::Count); ++i) {
        const Class c = static_cast<Class>(i);
        const Class parent = parentOf(c);
        // The parent's prototype must already be stored, so parents have to come before their
        // children in the enum: Shape before CircleShape, Constraint before the joints.
        JS::RootedObject parentProto(cx, parent == Class::Count ? nullptr : prototype(parent));
        JS::RootedObject proto(cx, JS_InitClass(cx, ns, parentProto, jsClass(c), constructorOf(c), 0, nullptr,
                                                methodsOf(c), nullptr, nullptr));
        if (!proto) {
            continue;
        }
        g_prototypes[i].emplace(cx, proto);
        // The class names cannot be replaced by assignment.
        JS::RootedValue klass(cx);
        if (JS_GetProperty(cx, ns, jsClass(c)->name, &klass)) {
            JS_DefineProperty(cx, ns, jsClass(c)->name, klass, JSPROP_ENUMERATE | JSPROP_READONLY);
        }
    }
}

// ---- failures and conversions ------------------------------------------------------------------

bool fail(JSContext* cx, const char* file, const char* function, const char* message) {
    // The result is always false, so that callers can report and give up in one return statement.
    jsb_report_script_failure(cx, file, function, message);
    return false;
}

bool jsval_to_int(JSContext* cx, JS::HandleValue v, int* out) {
    int32_t value = 0;
    if (!jsb::Conv<int32_t>::from(cx, v, &value)) return false;
    *out = value;
    return true;
}

bool jsval_to_uint(JSContext* cx, JS::HandleValue v, unsigned int* out) {
    uint32_t value = 0;
    if (!jsb::Conv<uint32_t>::from(cx, v, &value)) return false;
    *out = value;
    return true;
}

bool jsval_to_unsigned_int(JSContext* cx, JS::HandleValue value, unsigned int* out) {
    int32_t signedValue = 0;
    // Reads a signed number and keeps its bits, so -1 becomes 4294967295. jsval_to_uint above uses
    // the unsigned conversion instead.
    if (!jsb::Conv<int32_t>::from(cx, value, &signedValue)) return false;
    *out = static_cast<unsigned int>(signedValue);
    return true;
}

JS::Value unsigned_int_to_jsval(uint32_t value) {
    // An int32 value ends at 2147483647. Larger numbers go out as doubles, so 4294967295 reaches
    // the script as that and not as -1.
    return value <= 2147483647u ? JS::Int32Value(static_cast<int32_t>(value)) : JS::DoubleValue(value);
}

bool jsval_to_handle(JSContext* cx, JS::HandleValue value, Kind kind, Sub sub, bool nullable, uint32_t* id) {
    int32_t number = 0;
    if (!jsb::Conv<int32_t>::from(cx, value, &number)) return false;
    // 0 is the script's null handle and passes only where the parameter allows it; elsewhere the
    // check below refuses it together with negative numbers.
    if (number == 0 && nullable) {
        *id = 0;
        return true;
    }
    if (number <= 0 || usable(static_cast<uint32_t>(number), kind, sub) == nullptr) {
        return fail(cx, kManualFile, "jsval_to_opaque_pointer", kErrorProcessing);
    }
    *id = static_cast<uint32_t>(number);
    return true;
}

ObjArg jsval_to_c_class(JSContext* cx, JS::HandleValue value, Kind kind, Sub sub, uint32_t* id) {
    if (value.isNullOrUndefined()) {
        fail(cx, kManualFile, "jsval_to_c_class", "Error converting jsval to object");
        return ObjArg::failed;
    }
    // Unlike null above, a wrong object is not reported here: invalid leaves the message to the
    // caller, and *id is untouched.
    if (!value.isObject() || !isWrapper(&value.toObject())) return ObjArg::invalid;
    const uint32_t found = wrapperId(&value.toObject());
    if (usable(found, kind, sub) == nullptr) return ObjArg::invalid;
    *id = found;
    return ObjArg::ok;
}

namespace {
bool objectOf(JSContext* cx, JS::HandleValue value, JS::MutableHandleObject out) {
    if (value.isObject()) {
        out.set(&value.toObject());
        return true;
    }
    // Null and undefined count as success with a null object, so callers can tell them from a
    // failed conversion and give their own message.
    if (value.isNullOrUndefined()) {
        out.set(nullptr);
        return true;
    }
    out.set(JS::ToObject(cx, value));
    return out != nullptr;
}

bool define(JSContext* cx, JS::HandleObject object, const char* name, double v) {
    // Scripts can change the property but not delete it, as it is permanent and not read-only.
    JS::RootedValue value(cx, JS::NumberValue(v));
    return JS_DefineProperty(cx, object, name, value, JSPROP_ENUMERATE | JSPROP_PERMANENT);
}
}  // namespace

bool jsval_to_CGPoint(JSContext* cx, JS::HandleValue value, cpVect* out) {
    JS::RootedObject object(cx);
    if (!objectOf(cx, value, &object)) return false;
    if (!object) return fail(cx, "scripting/javascript/bindings/chipmunk/tesserajs_manual_conversions", "jsval_to_CGPoint",
                             "Not a valid JS object");
    JS::RootedValue x(cx), y(cx);
    const bool read = JS_GetProperty(cx, object, "x", &x) && JS_GetProperty(cx, object, "y", &y);
    if (!read) return false;
    double dx = 0, dy = 0;
    const bool nx = JS::ToNumber(cx, x, &dx);
    // A missing coordinate reads as undefined and converts to NaN, which passes as a number; only
    // a conversion that fails is refused.
    const bool ny = JS::ToNumber(cx, y, &dy);
    if (!nx || !ny) return false;
    *out = cpv(dx, dy);
    return true;
}

JS::Value CGPoint_to_jsval(JSContext* cx, cpVect v) {
    JS::RootedObject object(cx, JS_NewPlainObject(cx));
    if (!object || !define(cx, object, "x", v.x) || !define(cx, object, "y", v.y)) return JS::UndefinedValue();
    return JS::ObjectValue(*object);
}

bool jsval_to_cpBB(JSContext* cx, JS::HandleValue value, cpBB* out) {
    JS::RootedObject object(cx);
    if (!objectOf(cx, value, &object)) return fail(cx, kManualFile, "jsval_to_cpBB", "Error converting value to object");
    if (!object) return fail(cx, kManualFile, "jsval_to_cpBB", "Not a valid JS object");
    const char* names[] = {"l", "b", "r", "t"};
    JS::RootedValue values[4] = {JS::RootedValue(cx), JS::RootedValue(cx), JS::RootedValue(cx), JS::RootedValue(cx)};
    bool read = true;
    // The call stands before "&& read", so all four are fetched even after one has failed. The
    // order l, b, r, t is the argument order of cpBBNew.
    for (int i = 0; i < 4; ++i) read = JS_GetProperty(cx, object, names[i], &values[i]) && read;
    if (!read) return fail(cx, kManualFile, "jsval_to_cpBB", "Error obtaining point properties");
    double n[4] = {0, 0, 0, 0};
    bool numbers = true;
    for (int i = 0; i < 4; ++i) numbers = JS::ToNumber(cx, values[i], &n[i]) && numbers;
    if (!numbers) return fail(cx, kManualFile, "jsval_to_cpBB", "Error converting value to numbers");
    *out = cpBBNew(n[0], n[1], n[2], n[3]);
    return true;
}

JS::Value cpBB_to_jsval(JSContext* cx, cpBB box) {
    JS::RootedObject object(cx, JS_NewPlainObject(cx));
    if (!object || !define(cx, object, "l", box.l) || !define(cx, object, "b", box.b) ||
        !define(cx, object, "r", box.r) || !define(cx, object, "t", box.t)) {
        return JS::UndefinedValue();
    }
    return JS::ObjectValue(*object);
}

bool jsval_to_array_of_cpvect(JSContext* cx, JS::HandleValue value, cpVect** vertices, int* count) {
    const char* fn = "jsval_to_array_of_cpvect";
    JS::RootedObject object(cx);
    if (!objectOf(cx, value, &object)) return fail(cx, kManualFile, fn, "Error converting value to object");
    bool isArray = false;
    if (!object || !JS::IsArrayObject(cx, object, &isArray) || !isArray) {
        return fail(cx, kManualFile, fn, "Object must be an array");
    }
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, object, &length)) return false;
    // The array is flat, x and y in turn, so [0, 0, 10, 0, 10, 5] has length 6 and gives 3
    // vertices. An odd length would leave an x without its y.
    if (length % 2 != 0) return fail(cx, kManualFile, fn, "Array lenght should be even");
    // A hole reads as undefined, a NaN coordinate. A length far above the elements the array holds
    // would be holes by the billion: refused before anything is allocated for them.
    bool sparse = false;
    std::vector<uint32_t> held;
    if (!jsb::detail::held_indices(cx, object, length, &sparse, &held) || sparse) {
        return fail(cx, kManualFile, fn, "Error converting value to nsobject");
    }
    // Numbers are gathered here first, so a conversion that fails half way has no malloc block to
    // free.
    std::vector<double> numbers;
    numbers.reserve(length);
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        double d = 0;
        if (!JS_GetElement(cx, object, i, &element) || !JS::ToNumber(cx, element, &d)) {
            return fail(cx, kManualFile, fn, "Error converting value to nsobject");
        }
        numbers.push_back(d);
    }
    // The extra element keeps the size above 0 for an empty array, where malloc(0) might return
    // null and look like a failure. The caller takes over the block and has to release it with
    // free.
    auto* out = static_cast<cpVect*>(std::malloc(sizeof(cpVect) * (length / 2 + 1)));
    if (out == nullptr) return fail(cx, kManualFile, fn, kErrorProcessing);
    for (uint32_t i = 0; i + 1 < length; i += 2) out[i / 2] = cpv(numbers[i], numbers[i + 1]);
    *vertices = out;
    *count = static_cast<int>(length / 2);
    return true;
}

}  // namespace cpjs
