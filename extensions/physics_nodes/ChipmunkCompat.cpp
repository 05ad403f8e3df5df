/*
 * Offers Chipmunk 6's behaviour on top of Chipmunk 7, and answers many calls that chipmunk would
 * abort on with kRefused or an empty optional before chipmunk sees them. Bodies and shapes made
 * here pass through adopt(), which attaches a record of what 7 no longer stores; spaceNew() does
 * the same for a space, and the matching free function deletes the record. Bodies also get
 * velocity() as their integrator, so spaceStep() first repeats that arithmetic on the awake bodies
 * and steps only if the results stay finite. Adding to or removing from a space is refused while
 * it is locked.
 */
#include "extensions/physics_nodes/ChipmunkCompat.h"

#include <chipmunk/chipmunk_private.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace cp6 {

namespace compat_detail {

// What 7 dropped, kept beside each object in its user-data pointer (ours alone: the bindings keep
// a script's user data in their own records).
struct BodyExtras {
    // Infinity means no limit: clamping to it returns the velocity unchanged.
    cpFloat velocityLimit = INFINITY;
    cpFloat angularVelocityLimit = INFINITY;
};
struct SpaceExtras {
    // Only stored and read back; the step does not use it.
    int contactGraph = 0;
    // Set once the contents are torn down while the memory still exists, so that a later free or
    // init does not tear them down twice.
    bool destroyed = false;
};
struct ShapeExtras {
    // The script's own integer, kept because chipmunk stores only true or false.
    int sensor = 0;
    bool destroyed = false;
};

// Null for a body that did not come through adopt(), such as the static body built into a space,
// so callers check the result before using it.
BodyExtras* extras(cpBody* body) { return static_cast<BodyExtras*>(body->userData); }
SpaceExtras* extras(cpSpace* space) { return static_cast<SpaceExtras*>(space->userData); }
ShapeExtras* extras(cpShape* shape) { return static_cast<ShapeExtras*>(shape->userData); }

bool finite(cpFloat v) { return std::isfinite(v); }
bool finite(cpVect v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// NaN fails and infinity passes, which matters for values such as a constraint's maximum force,
// where infinity means unlimited.
bool nonNegative(cpFloat v) { return !std::isnan(v) && v >= 0; }

// A body's velocities after one step of 6's integration, before its limits clamp them.
struct Velocities {
    cpVect v;
    cpFloat w;
};
// `damping` is the factor for this one step, not a rate per second. With v = (10, 0), damping 0.5,
// gravity (0, -10), force (4, 0), inverse mass 0.5 and dt 0.1, the result is (5, 0) + (2, -10) *
// 0.1 = (5.2, -1). An infinite mass has an inverse of 0, so forces drop out but gravity still
// counts.
Velocities integrated(const cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt) {
    return {cpvadd(cpvmult(body->v, damping), cpvmult(cpvadd(gravity, cpvmult(body->f, body->m_inv)), dt)),
            body->w * damping + body->t * body->i_inv * dt};
}

// 6's velocity integration: forces stay until they are reset, and the limits clamp. It writes the
// fields directly, as chipmunk's own does: the setters would wake the body and restart its idle
// time, and nothing would ever fall asleep.
void velocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt) {
    const BodyExtras* x = extras(body);
    const cpFloat vLimit = x != nullptr ? x->velocityLimit : INFINITY;
    const cpFloat wLimit = x != nullptr ? x->angularVelocityLimit : INFINITY;
    const Velocities next = integrated(body, gravity, damping, dt);
    // Clamping shortens the vector and keeps its direction: (6, 8) with a limit of 5 becomes (3,
    // 4).
    body->v = cpvclamp(next.v, vLimit);
    // The spin is clamped on both sides, so one limit serves both directions of rotation.
    body->w = cpfclamp(next.w, -wLimit, wLimit);
}

// Whether integrating the body's velocities keeps them within numbers: chipmunk checks a body
// whenever it moves or is set, and aborts on a velocity no number holds.
bool integratesWithinNumbers(const cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt) {
    // Checked before the clamp: a velocity that overflows is refused even if the body has a finite
    // limit, because an infinite vector cannot be scaled back to a length.
    const Velocities next = integrated(body, gravity, damping, dt);
    return finite(next.v) && finite(next.w);
}

// Takes a body fresh from chipmunk and gives it both its record and 6's integrator. bodyFree()
// deletes the record, so a body adopted here should be released there.
cpBody* adopt(cpBody* body) {
    body->userData = new BodyExtras();
    cpBodySetVelocityUpdateFunc(body, velocity);
    return body;
}

// The record belongs to the shape until shapeFree() deletes it; shapeDestroy() only marks it.
cpShape* adopt(cpShape* shape) {
    shape->userData = new ShapeExtras();
    return shape;
}

// Chipmunk's own handler functions, taken once from a scratch space.
struct Defaults {
    cpCollisionBeginFunc begin;
    cpCollisionPreSolveFunc preSolve;
    cpCollisionPostSolveFunc postSolve;
    cpCollisionSeparateFunc separate;
};
// The static local runs the lambda on the first call only. The collision types 1 and 2 are
// arbitrary, since a new handler starts out with the default functions whatever its pair. Only the
// function pointers are copied out, so freeing the scratch space leaves them valid.
const Defaults& defaults() {
    static const Defaults d = [] {
        cpSpace* scratch = cpSpaceNew();
        cpCollisionHandler* h = cpSpaceAddCollisionHandler(scratch, 1, 2);
        Defaults out{h->beginFunc, h->preSolveFunc, h->postSolveFunc, h->separateFunc};
        cpSpaceFree(scratch);
        return out;
    }();
    return d;
}

// Chipmunk locks a space during a step and while it walks its objects for a query or callback;
// changing its lists then would disturb that walk.
bool locked(const cpSpace* space) { return space->locked != 0; }

// Whether moving the body by its velocity (and the bias the last solve left) for `dt` keeps it
// within numbers: chipmunk moves it, checks position, angle, velocity, force and torque, and
// aborts on any that no number holds.
bool movesWithinNumbers(const cpBody* body, cpFloat dt) {
    // For example, at x = 100 with speed 30, bias 6 and dt 0.5 the body lands at 100 + 36 * 0.5 =
    // 118.
    const cpVect moved = cpvadd(body->p, cpvmult(cpvadd(body->v, body->v_bias), dt));
    const cpFloat turned = body->a + (body->w + body->w_bias) * dt;
    return finite(moved) && finite(turned) && finite(body->v) && finite(body->w) && finite(body->f) &&
           finite(body->t);
}

// A body's space may take a shape or a constraint of it: it is in no space or in this one.
bool bodyFits(const cpBody* body, const cpSpace* space) {
    // A body in no space is accepted, so a shape can be attached to a body that the game moves
    // itself.
    return body != nullptr && (body->space == nullptr || body->space == space);
}

// The collectors copy pointers into a vector, so that spaceRemoveAll() can remove objects after
// chipmunk's walk has ended.
void collectShape(cpShape* shape, void* data) { static_cast<std::vector<cpShape*>*>(data)->push_back(shape); }
void collectConstraint(cpConstraint* c, void* data) {
    static_cast<std::vector<cpConstraint*>*>(data)->push_back(c);
}
void collectBody(cpBody* body, void* data) { static_cast<std::vector<cpBody*>*>(data)->push_back(body); }
// Called for each shape the query finds; the contact points are not needed, only the body to wake.
void activateTouching(cpShape* shape, cpContactPointSet*, void*) { cpBodyActivate(shape->body); }

}  // namespace compat_detail

using namespace compat_detail;

// ---- spaces ------------------------------------------------------------------------------------

cpSpace* spaceNew() {
    defaults();  // before the first space of the game, so the scratch space is not in its way
    cpSpace* space = cpSpaceNew();
    space->userData = new SpaceExtras();
    return space;
}

// Resets a space in place, so pointers to it stay valid. The objects it held are taken out but not
// freed; they remain their owners' to release.
Status spaceInit(cpSpace* space) {
    if (locked(space)) {
        return kRefused;
    }
    // Read before the memory is cleared, since the pointer to the record lives inside the space.
    SpaceExtras* x = extras(space);
    spaceRemoveAll(space);
    // A space already destroyed has nothing left to tear down; destroying it again would free its
    // arrays twice.
    if (x == nullptr || !x->destroyed) {
        cpSpaceDestroy(space);
    }
    // Initialising reads the old static body's type: start from nothing, as a new space does.
    std::memset(static_cast<void*>(space), 0, sizeof(cpSpace));
    // This leaves the user data empty, so the old record, reset to its defaults, is put back
    // afterwards. The contact graph setting and the destroyed mark are cleared with it.
    cpSpaceInit(space);
    if (x != nullptr) {
        *x = SpaceExtras();
    }
    space->userData = x;
    return kDone;
}

// Frees what the space holds but not the space itself, and does nothing on a second call. The
// memory may then be set up again with spaceInit() or released with spaceFree().
void spaceDestroy(cpSpace* space) {
    SpaceExtras* x = extras(space);
    if (x != nullptr && x->destroyed) {
        return;
    }
    // Objects are detached first, because they outlive the space and would otherwise keep pointers
    // into it.
    spaceRemoveAll(space);
    cpSpaceDestroy(space);
    if (x != nullptr) {
        x->destroyed = true;
    }
}

void spaceFree(cpSpace* space) {
    spaceDestroy(space);
    delete extras(space);
    // cpSpaceFree() would destroy the contents once more; here only the block itself is left to
    // release.
    cpfree(space);
}

bool spaceIsDestroyed(const cpSpace* space) {
    const auto* x = static_cast<const SpaceExtras*>(space->userData);
    return x != nullptr && x->destroyed;
}

// All bodies are checked before the first one moves, so a refused step leaves the space as it was.
Status spaceStep(cpSpace* space, cpFloat dt) {
    if (locked(space) || !finite(dt)) {
        return kRefused;
    }
    // The step moves every awake body (the sleeping ones are not in this list), then integrates its
    // velocities with the space's gravity and damping.
    const cpFloat damping = cpfpow(space->damping, dt);
    // Kinematic bodies are in this list too, so they are checked and integrated along with the
    // dynamic ones.
    const cpArray* bodies = space->dynamicBodies;
    for (int i = 0; i < bodies->num; ++i) {
        const auto* body = static_cast<const cpBody*>(bodies->arr[i]);
        if (!movesWithinNumbers(body, dt) || !integratesWithinNumbers(body, space->gravity, damping, dt)) {
            return kRefused;
        }
    }
    cpSpaceStep(space, dt);
    return kDone;
}

Status spaceSetIterations(cpSpace* space, int iterations) {
    // The solver needs at least one pass.
    if (iterations <= 0) {
        return kRefused;
    }
    cpSpaceSetIterations(space, iterations);
    return kDone;
}

Status spaceSetDamping(cpSpace* space, cpFloat damping) {
    // The space's damping is the share of velocity kept per second, and spaceStep() raises it to
    // the power dt: 0.25 with a step of 0.5 keeps half.
    if (!nonNegative(damping)) {
        return kRefused;
    }
    cpSpaceSetDamping(space, damping);
    return kDone;
}

Status spaceSetGravity(cpSpace* space, cpVect gravity) {
    if (!finite(gravity)) {
        return kRefused;
    }
    cpSpaceSetGravity(space, gravity);
    return kDone;
}

int spaceGetEnableContactGraph(cpSpace* space) {
    SpaceExtras* x = extras(space);
    return x != nullptr ? x->contactGraph : 0;
}

void spaceSetEnableContactGraph(cpSpace* space, int enable) {
    if (SpaceExtras* x = extras(space)) {
        x->contactGraph = enable;
    }
}

int spaceIsLocked(cpSpace* space) { return static_cast<int>(space->locked); }

// A static body is refused here, although shapes and constraints may still refer to it while it is
// in no space. The empty optional means refused.
std::optional<cpBody*> spaceAddBody(cpSpace* space, cpBody* body) {
    if (locked(space) || body->space != nullptr || cpBodyGetType(body) == CP_BODY_TYPE_STATIC) {
        return std::nullopt;
    }
    return cpSpaceAddBody(space, body);
}

// Also refuses a shape whose body is missing or belongs to another space, since the shape is
// linked to its body as it is added.
std::optional<cpShape*> spaceAddShape(cpSpace* space, cpShape* shape) {
    if (locked(space) || shape->space != nullptr || !bodyFits(shape->body, space)) {
        return std::nullopt;
    }
    return cpSpaceAddShape(space, shape);
}

// Only checks that the body is static; the lock and ownership checks follow in spaceAddShape().
std::optional<cpShape*> spaceAddStaticShape(cpSpace* space, cpShape* shape) {
    if (shape->body == nullptr || cpBodyGetType(shape->body) != CP_BODY_TYPE_STATIC) {
        return std::nullopt;
    }
    return spaceAddShape(space, shape);
}

// The order of the checks matters: bodyFits() rejects a null body before the masses are read. One
// body of infinite mass is fine, as the other can still take the impulse.
std::optional<cpConstraint*> spaceAddConstraint(cpSpace* space, cpConstraint* constraint) {
    // Between two bodies of infinite mass (static, kinematic) no impulse can be solved for, and
    // chipmunk aborts in the step.
    if (locked(space) || constraint->space != nullptr || !bodyFits(constraint->a, space) ||
        !bodyFits(constraint->b, space) ||
        (cpBodyGetMass(constraint->a) == INFINITY && cpBodyGetMass(constraint->b) == INFINITY)) {
        return std::nullopt;
    }
    return cpSpaceAddConstraint(space, constraint);
}

// The space's own static body can never be removed, as the space goes on using it. A removed body
// is not freed.
Status spaceRemoveBody(cpSpace* space, cpBody* body) {
    if (locked(space) || body == space->staticBody || !cpSpaceContainsBody(space, body)) {
        return kRefused;
    }
    cpSpaceRemoveBody(space, body);
    return kDone;
}

Status spaceRemoveShape(cpSpace* space, cpShape* shape) {
    if (locked(space) || !cpSpaceContainsShape(space, shape)) {
        return kRefused;
    }
    cpSpaceRemoveShape(space, shape);
    return kDone;
}

// 7 finds out itself whether a shape is static, so both removals are the same.
Status spaceRemoveStaticShape(cpSpace* space, cpShape* shape) { return spaceRemoveShape(space, shape); }

Status spaceRemoveConstraint(cpSpace* space, cpConstraint* constraint) {
    if (locked(space) || !cpSpaceContainsConstraint(space, constraint)) {
        return kRefused;
    }
    cpSpaceRemoveConstraint(space, constraint);
    return kDone;
}

cpBool spaceContainsBody(cpSpace* space, cpBody* body) { return cpSpaceContainsBody(space, body); }
cpBool spaceContainsShape(cpSpace* space, cpShape* shape) { return cpSpaceContainsShape(space, shape); }
cpBool spaceContainsConstraint(cpSpace* space, cpConstraint* constraint) {
    return cpSpaceContainsConstraint(space, constraint);
}

// Needed after a static body or its shapes have moved: chipmunk does not refresh the index of
// static shapes during a step.
Status spaceReindexStatic(cpSpace* space) {
    if (locked(space)) {
        return kRefused;
    }
    cpSpaceReindexStatic(space);
    return kDone;
}

Status spaceReindexShape(cpSpace* space, cpShape* shape) {
    if (locked(space) || !cpSpaceContainsShape(space, shape)) {
        return kRefused;
    }
    cpSpaceReindexShape(space, shape);
    return kDone;
}

Status spaceReindexShapesForBody(cpSpace* space, cpBody* body) {
    // The space's built-in static body passes this check too, because its space pointer leads back
    // here.
    if (locked(space) || body->space != space) {
        return kRefused;
    }
    cpSpaceReindexShapesForBody(space, body);
    return kDone;
}

Status spaceUseSpatialHash(cpSpace* space, cpFloat dim, int count) {
    // The hash allocates a table of about `count` cells at once: past 2^20 it is no index a game
    // needs and the allocation fails (chipmunk aborts on it).
    if (locked(space) || !(dim > 0) || !finite(dim) || count <= 0 || count > kMaxSpatialHashCells) {
        return kRefused;
    }
    cpSpaceUseSpatialHash(space, dim, count);
    return kDone;
}

Status spaceActivateShapesTouchingShape(cpSpace* space, cpShape* shape) {
    if (locked(space) || shape->body == nullptr) {
        return kRefused;
    }
    // With an infinite threshold no body ever falls asleep, so there is nobody to wake and the
    // query is skipped.
    if (cpSpaceGetSleepTimeThreshold(space) != INFINITY) {
        cpSpaceShapeQuery(space, shape, activateTouching, nullptr);
    }
    return kDone;
}

cpShape* spacePointQueryFirst(cpSpace* space, cpVect point, unsigned int layers, uintptr_t group) {
    // With a maximum distance of 0 only shapes that contain the point are found, because the
    // distance is negative inside; null means none. The layers go in as both category and mask,
    // matching shapeSetLayers(). A nonzero group leaves out shapes of the same group.
    return cpSpacePointQueryNearest(space, point, 0.0, cpShapeFilterNew(group, layers, layers), nullptr);
}

// Empties the space without freeing anything; the objects still belong to their creators.
void spaceRemoveAll(cpSpace* space) {
    if (locked(space)) {
        return;
    }
    // Each kind is collected first and removed afterwards, since chipmunk locks the space while it
    // walks its objects. Shapes and constraints go before the bodies they are attached to.
    std::vector<cpShape*> shapes;
    cpSpaceEachShape(space, collectShape, &shapes);
    for (cpShape* shape : shapes) {
        cpSpaceRemoveShape(space, shape);
    }
    std::vector<cpConstraint*> constraints;
    cpSpaceEachConstraint(space, collectConstraint, &constraints);
    for (cpConstraint* constraint : constraints) {
        cpSpaceRemoveConstraint(space, constraint);
    }
    std::vector<cpBody*> bodies;
    cpSpaceEachBody(space, collectBody, &bodies);
    for (cpBody* body : bodies) {
        // The built-in static body is part of the space and stays with it.
        if (body != space->staticBody) {
            cpSpaceRemoveBody(space, body);
        }
    }
}

Status spaceAddCollisionHandler(cpSpace* space, cpCollisionType a, cpCollisionType b,
                                cpCollisionBeginFunc begin, cpCollisionPreSolveFunc preSolve,
                                cpCollisionPostSolveFunc postSolve,
                                cpCollisionSeparateFunc separate, void* data) {
    if (locked(space)) {
        return kRefused;
    }
    // A null callback stands for chipmunk's default. It must be written explicitly, because
    // chipmunk calls these pointers without a check and a handler already registered for the pair
    // still holds its earlier functions.
    const Defaults& d = defaults();
    // Returns the existing handler if the pair is already registered, so a second call replaces
    // the callbacks rather than adding more.
    cpCollisionHandler* h = cpSpaceAddCollisionHandler(space, a, b);
    h->beginFunc = begin != nullptr ? begin : d.begin;
    h->preSolveFunc = preSolve != nullptr ? preSolve : d.preSolve;
    h->postSolveFunc = postSolve != nullptr ? postSolve : d.postSolve;
    h->separateFunc = separate != nullptr ? separate : d.separate;
    h->userData = data;
    return kDone;
}

Status spaceRemoveCollisionHandler(cpSpace* space, cpCollisionType a, cpCollisionType b) {
    // 7 has no way to remove a handler. Putting back the defaults and clearing the data makes the
    // pair behave as if it had none.
    return spaceAddCollisionHandler(space, a, b, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// ---- bodies ------------------------------------------------------------------------------------

namespace compat_detail {
// Zero is refused because its inverse would be infinite. Infinity is allowed: an infinite moment
// gives a body that torque cannot turn.
bool validMassAndMoment(cpFloat mass, cpFloat moment) {
    return !std::isnan(mass) && mass > 0 && !std::isnan(moment) && moment > 0;
}
// Infinite mass: a kinematic body, which 6 integrated like any body (gravity included).
cpBody* makeInfiniteMass(cpBody* body, cpFloat moment) {
    // Changing the type makes both mass and moment infinite, so a finite moment has to be restored
    // afterwards. With a moment of 4 the inverse is 0.25, and torque still turns the body.
    cpBodySetType(body, CP_BODY_TYPE_KINEMATIC);
    if (moment != INFINITY) {
        body->i = moment;
        body->i_inv = 1.0 / moment;
    }
    return body;
}
}  // namespace compat_detail

std::optional<cpBody*> bodyNew(cpFloat mass, cpFloat moment) {
    if (!validMassAndMoment(mass, moment)) {
        return std::nullopt;
    }
    // Chipmunk's constructor accepts only a finite mass, so an infinite one takes the kinematic
    // route.
    if (mass == INFINITY) {
        return adopt(makeInfiniteMass(cpBodyNewKinematic(), moment));
    }
    return adopt(cpBodyNew(mass, moment));
}

cpBody* bodyNewStatic() { return adopt(cpBodyNewStatic()); }

// The record goes first, while the body that points to it still exists.
void bodyFree(cpBody* body) {
    delete extras(body);
    body->userData = nullptr;
    cpBodyFree(body);
}

// True for the static body that lives inside its space's memory; such a body must not be freed on
// its own.
bool bodyIsEmbedded(const cpBody* body) { return body->space != nullptr && body == body->space->staticBody; }

namespace compat_detail {
// cpBodyInit clears the user data and the integrator; a body of this layer keeps both.
cpBody* reinit(cpBody* body, cpFloat mass, cpFloat moment) {
    void* kept = body->userData;
    // Chipmunk allows the mass to be set on dynamic bodies only, and it tells a kinematic body by
    // its infinite mass. Switching to dynamic clears that mass before cpBodyInit sets the new one.
    if (cpBodyGetType(body) != CP_BODY_TYPE_DYNAMIC) {
        cpBodySetType(body, CP_BODY_TYPE_DYNAMIC);
    }
    cpBodyInit(body, mass, moment);
    body->userData = kept;
    if (kept != nullptr) {
        cpBodySetVelocityUpdateFunc(body, velocity);
    }
    return body;
}
}  // namespace compat_detail

std::optional<cpBody*> bodyInit(cpBody* body, cpFloat mass, cpFloat moment) {
    // Initialising clears the links to the space and shapes, so a body still in a space would stay
    // in its lists half erased.
    if (body->space != nullptr || !validMassAndMoment(mass, moment)) {
        return std::nullopt;
    }
    if (mass == INFINITY) {
        // The mass and moment of 1 are placeholders that get past chipmunk's check for a finite
        // mass; the switch to kinematic replaces them.
        return makeInfiniteMass(reinit(body, 1, 1), moment);
    }
    return reinit(body, mass, moment);
}

std::optional<cpBody*> bodyInitStatic(cpBody* body) {
    if (body->space != nullptr) {
        return std::nullopt;
    }
    // Zero mass and moment are accepted by cpBodyInit, and the switch to static then makes both
    // infinite.
    reinit(body, 0, 0);
    cpBodySetType(body, CP_BODY_TYPE_STATIC);
    return body;
}

cpVect bodyGetPos(cpBody* body) { return cpBodyGetPosition(body); }
// Wakes a sleeping body. Moving a static body does not update its shapes in the space's index;
// call spaceReindexShapesForBody() or spaceReindexStatic() afterwards.
Status bodySetPos(cpBody* body, cpVect pos) {
    if (!finite(pos)) return kRefused;
    cpBodySetPosition(body, pos);
    return kDone;
}
cpVect bodyGetVel(cpBody* body) { return cpBodyGetVelocity(body); }
Status bodySetVel(cpBody* body, cpVect vel) {
    if (!finite(vel)) return kRefused;
    cpBodySetVelocity(body, vel);
    return kDone;
}
cpFloat bodyGetAngVel(cpBody* body) { return cpBodyGetAngularVelocity(body); }
Status bodySetAngVel(cpBody* body, cpFloat w) {
    if (!finite(w)) return kRefused;
    cpBodySetAngularVelocity(body, w);
    return kDone;
}
cpFloat bodyGetAngle(cpBody* body) { return cpBodyGetAngle(body); }
Status bodySetAngle(cpBody* body, cpFloat angle) {
    if (!finite(angle)) return kRefused;
    cpBodySetAngle(body, angle);
    return kDone;
}
cpVect bodyGetRot(cpBody* body) { return cpBodyGetRotation(body); }
cpVect bodyGetForce(cpBody* body) { return cpBodyGetForce(body); }
// Replaces the accumulated force. It then acts in every step until it is changed or
// bodyResetForces() is called.
Status bodySetForce(cpBody* body, cpVect force) {
    if (!finite(force)) return kRefused;
    cpBodySetForce(body, force);
    return kDone;
}
cpFloat bodyGetTorque(cpBody* body) { return cpBodyGetTorque(body); }
Status bodySetTorque(cpBody* body, cpFloat torque) {
    if (!finite(torque)) return kRefused;
    cpBodySetTorque(body, torque);
    return kDone;
}
cpFloat bodyGetMass(cpBody* body) { return cpBodyGetMass(body); }
Status bodySetMass(cpBody* body, cpFloat mass) {
    // Infinity is refused because chipmunk takes a body of infinite mass for a kinematic one; use
    // bodyNew() or bodyInit() for that.
    if (cpBodyGetType(body) != CP_BODY_TYPE_DYNAMIC || !finite(mass) || !(mass > 0)) return kRefused;
    cpBodySetMass(body, mass);
    return kDone;
}
cpFloat bodyGetMoment(cpBody* body) { return cpBodyGetMoment(body); }
Status bodySetMoment(cpBody* body, cpFloat moment) {
    // Unlike the mass, the moment may be infinite, which stops the body from turning under torque.
    if (cpBodyGetType(body) != CP_BODY_TYPE_DYNAMIC || std::isnan(moment) || !(moment > 0)) return kRefused;
    cpBodySetMoment(body, moment);
    return kDone;
}
cpFloat bodyGetVelLimit(cpBody* body) {
    BodyExtras* x = extras(body);
    return x != nullptr ? x->velocityLimit : INFINITY;
}
// Takes effect at the next velocity update; the current velocity is not cut down here. Refused for
// a body without a record, as there is nowhere to keep the limit.
Status bodySetVelLimit(cpBody* body, cpFloat limit) {
    BodyExtras* x = extras(body);
    if (x == nullptr || std::isnan(limit)) return kRefused;
    x->velocityLimit = limit;
    return kDone;
}
cpFloat bodyGetAngVelLimit(cpBody* body) {
    BodyExtras* x = extras(body);
    return x != nullptr ? x->angularVelocityLimit : INFINITY;
}
Status bodySetAngVelLimit(cpBody* body, cpFloat limit) {
    BodyExtras* x = extras(body);
    if (x == nullptr || std::isnan(limit)) return kRefused;
    x->angularVelocityLimit = limit;
    return kDone;
}
// Forces and impulses add up: one that would take the sum past any number is refused, as a value
// no number holds would abort chipmunk at the body's next check.
Status bodyApplyForce(cpBody* body, cpVect force, cpVect offset) {
    if (!finite(force) || !finite(offset)) return kRefused;
    // The offset is in world axes from the body's position and does not turn with the body.
    const cpVect point = cpvadd(cpBodyGetPosition(body), offset);
    // The lever arm runs from the centre of gravity, as in chipmunk's own calculation, so the
    // torque tested here is the one the call will add.
    const cpVect r = cpvsub(point, cpTransformPoint(body->transform, body->cog));
    if (!finite(cpvadd(body->f, force)) || !finite(body->t + cpvcross(r, force))) return kRefused;
    cpBodyApplyForceAtWorldPoint(body, force, point);
    return kDone;
}
Status bodyApplyImpulse(cpBody* body, cpVect impulse, cpVect offset) {
    if (!finite(impulse) || !finite(offset)) return kRefused;
    const cpVect point = cpvadd(cpBodyGetPosition(body), offset);
    const cpVect r = cpvsub(point, cpTransformPoint(body->transform, body->cog));
    // An impulse changes the velocity at once, so the sums are tested on v and w instead of force
    // and torque.
    if (!finite(cpvadd(body->v, cpvmult(impulse, body->m_inv))) ||
        !finite(body->w + body->i_inv * cpvcross(r, impulse))) {
        return kRefused;
    }
    cpBodyApplyImpulseAtWorldPoint(body, impulse, point);
    return kDone;
}
// Needed because velocity() never clears forces: applying 10 in each of two frames without a reset
// leaves 20 acting.
void bodyResetForces(cpBody* body) {
    cpBodySetForce(body, cpvzero);
    cpBodySetTorque(body, 0);
}
cpVect bodyLocal2World(cpBody* body, cpVect point) { return cpBodyLocalToWorld(body, point); }
cpVect bodyWorld2Local(cpBody* body, cpVect point) { return cpBodyWorldToLocal(body, point); }
cpVect bodyGetVelAtLocalPoint(cpBody* body, cpVect point) { return cpBodyGetVelocityAtLocalPoint(body, point); }
cpVect bodyGetVelAtWorldPoint(cpBody* body, cpVect point) { return cpBodyGetVelocityAtWorldPoint(body, point); }
cpBool bodyIsRogue(cpBody* body) {
    // A static body counts as rogue even inside a space, because the step does not move it.
    return body->space == nullptr || cpBodyGetType(body) == CP_BODY_TYPE_STATIC;
}
cpBool bodyIsStatic(cpBody* body) { return cpBodyGetType(body) == CP_BODY_TYPE_STATIC; }
cpBool bodyIsSleeping(cpBody* body) { return cpBodyIsSleeping(body); }
cpFloat bodyKineticEnergy(cpBody* body) { return cpBodyKineticEnergy(body); }
cpSpace* bodyGetSpace(cpBody* body) { return cpBodyGetSpace(body); }
void bodyActivate(cpBody* body) { cpBodyActivate(body); }

// Wakes the bodies touching this static body, or only those touching the shape `filter` when one
// is given. That shape must belong to the body.
Status bodyActivateStatic(cpBody* body, OrNull<cpShape> filter) {
    if (cpBodyGetType(body) != CP_BODY_TYPE_STATIC || (filter.ptr != nullptr && filter.ptr->body != body)) {
        return kRefused;
    }
    cpBodyActivateStatic(body, filter.ptr);
    return kDone;
}

namespace compat_detail {
bool maySleep(const cpBody* body) {
    // An infinite threshold means that sleeping is switched off in the space.
    return cpBodyGetType(const_cast<cpBody*>(body)) == CP_BODY_TYPE_DYNAMIC && body->space != nullptr &&
           !locked(body->space) && body->space->sleepTimeThreshold != INFINITY;
}
}  // namespace compat_detail

namespace {
// A sleeping body's group cannot be changed: chipmunk asserts on it.
bool keepsItsGroup(const cpBody* body, const cpBody* group) {
    if (!cpBodyIsSleeping(const_cast<cpBody*>(body))) return true;
    // Bodies that sleep together share one root, so equal roots mean the body is already in that
    // group. Without a group a new one would be started, which a sleeping body cannot join.
    return group != nullptr && body->sleeping.root == group->sleeping.root;
}
}  // namespace

Status bodySleep(cpBody* body) {
    // A body already asleep is therefore refused.
    if (!maySleep(body) || !keepsItsGroup(body, nullptr)) return kRefused;
    cpBodySleep(body);
    return kDone;
}

Status bodySleepWithGroup(cpBody* body, OrNull<cpBody> group) {
    // The group is named by one of its members, which must be asleep itself; a null group starts a
    // new one, as bodySleep() does.
    if (!maySleep(body) || (group.ptr != nullptr && !cpBodyIsSleeping(group.ptr)) || !keepsItsGroup(body, group.ptr))
        return kRefused;
    cpBodySleepWithGroup(body, group.ptr);
    return kDone;
}

// Here the damping is the factor for this single update: 0.5 halves the velocity whatever dt is.
// spaceStep() derives its factor from dt instead.
Status bodyUpdateVelocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt) {
    if (!finite(gravity) || !finite(damping) || !finite(dt) || !integratesWithinNumbers(body, gravity, damping, dt))
        return kRefused;
    velocity(body, gravity, damping, dt);
    return kDone;
}

Status bodyUpdatePosition(cpBody* body, cpFloat dt) {
    if (!finite(dt) || !movesWithinNumbers(body, dt)) return kRefused;
    cpBodyUpdatePosition(body, dt);
    return kDone;
}

// ---- shapes ------------------------------------------------------------------------------------

cpShape* circleShapeNew(cpBody* body, cpFloat radius, cpVect offset) {
    return adopt(cpCircleShapeNew(body, radius, offset));
}
cpShape* segmentShapeNew(cpBody* body, cpVect a, cpVect b, cpFloat radius) {
    return adopt(cpSegmentShapeNew(body, a, b, radius));
}
cpShape* boxShapeNew(cpBody* body, cpFloat width, cpFloat height) {
    // The last argument rounds the corners; 0 keeps them sharp.
    return adopt(cpBoxShapeNew(body, width, height, 0.0));
}
cpShape* boxShapeNew2(cpBody* body, cpBB box) { return adopt(cpBoxShapeNew2(body, box, 0.0)); }
std::optional<cpShape*> polyShapeNew(cpBody* body, int count, const cpVect* verts, cpVect offset) {
    // chipmunk copies the vertices onto the stack to make their hull.
    if (count < 1 || count > kMaxPolyVertices) {
        return std::nullopt;
    }
    // The offset is applied before the hull is made. Points inside the hull are dropped, so the
    // shape may have fewer vertices than `count`; read them back with polyShapeGetNumVerts().
    return adopt(cpPolyShapeNew(body, count, verts, cpTransformTranslate(offset), 0.0));
}

// Ends the shape's use but keeps its memory and record, so that shapeFree() can tell what is left
// to do.
void shapeDestroy(cpShape* shape) {
    ShapeExtras* x = extras(shape);
    if (x != nullptr && x->destroyed) {
        return;
    }
    cpShapeDestroy(shape);
    if (x != nullptr) {
        x->destroyed = true;
    }
}

void shapeFree(cpShape* shape) {
    ShapeExtras* x = extras(shape);
    // Read before the record is deleted. cpShapeFree() destroys and then releases, so a shape
    // already destroyed only has its memory released.
    const bool destroyed = x != nullptr && x->destroyed;
    delete x;
    shape->userData = nullptr;
    if (destroyed) {
        cpfree(shape);
    } else {
        cpShapeFree(shape);
    }
}

cpBody* shapeGetBody(cpShape* shape) { return cpShapeGetBody(shape); }
Status shapeSetBody(cpShape* shape, cpBody* body) {
    // A shape in a space is linked into its body's list, and swapping the body would break that
    // link.
    if (shape->space != nullptr) return kRefused;
    cpShapeSetBody(shape, body);
    return kDone;
}
cpSpace* shapeGetSpace(cpShape* shape) { return cpShapeGetSpace(shape); }
std::optional<cpBB> shapeCacheBB(cpShape* shape) {
    // The box is computed from the body's transform, so a body is required.
    if (shape->body == nullptr) return std::nullopt;
    return cpShapeCacheBB(shape);
}
cpBB shapeGetBB(cpShape* shape) { return cpShapeGetBB(shape); }
std::optional<cpBB> shapeUpdate(cpShape* shape, cpVect pos, cpVect rot) {
    if (shape->space != nullptr && (!finite(pos) || !finite(rot))) return std::nullopt;
    // `rot` holds the cosine and sine of the angle. With rot (0, 1) and pos (5, 0), the local
    // point (1, 0) lands at (5, 1).
    return cpShapeUpdate(shape, cpTransformNew(rot.x, rot.y, -rot.y, rot.x, pos.x, pos.y));
}
// The distance is negative inside the shape, so a point exactly on the edge does not count as a
// hit.
cpBool shapePointQuery(cpShape* shape, cpVect point) { return cpShapePointQuery(shape, point, nullptr) < 0.0; }
cpFloat shapeGetElasticity(cpShape* shape) { return cpShapeGetElasticity(shape); }
Status shapeSetElasticity(cpShape* shape, cpFloat e) {
    if (!nonNegative(e)) return kRefused;
    cpShapeSetElasticity(shape, e);
    return kDone;
}
cpFloat shapeGetFriction(cpShape* shape) { return cpShapeGetFriction(shape); }
Status shapeSetFriction(cpShape* shape, cpFloat u) {
    if (!nonNegative(u)) return kRefused;
    cpShapeSetFriction(shape, u);
    return kDone;
}
cpVect shapeGetSurfaceVelocity(cpShape* shape) { return cpShapeGetSurfaceVelocity(shape); }
Status shapeSetSurfaceVelocity(cpShape* shape, cpVect v) {
    if (!finite(v)) return kRefused;
    cpShapeSetSurfaceVelocity(shape, v);
    return kDone;
}
int shapeGetSensor(cpShape* shape) {
    ShapeExtras* x = extras(shape);
    // Returns the number given to shapeSetSensor(): after setting 2 this gives 2, while chipmunk
    // itself sees true.
    return x != nullptr ? x->sensor : cpShapeGetSensor(shape);
}
void shapeSetSensor(cpShape* shape, int sensor) {
    if (ShapeExtras* x = extras(shape)) {
        x->sensor = sensor;
    }
    cpShapeSetSensor(shape, sensor != 0);
}
uintptr_t shapeGetCollisionType(cpShape* shape) { return cpShapeGetCollisionType(shape); }
void shapeSetCollisionType(cpShape* shape, uintptr_t type) { cpShapeSetCollisionType(shape, type); }
uintptr_t shapeGetGroup(cpShape* shape) { return cpShapeGetFilter(shape).group; }
void shapeSetGroup(cpShape* shape, uintptr_t group) {
    // The filter is set as a whole, so it is read first to leave the layers as they are.
    cpShapeFilter filter = cpShapeGetFilter(shape);
    filter.group = group;
    cpShapeSetFilter(shape, filter);
}
// Reading one field is enough, as shapeSetLayers() writes the same value to both.
unsigned int shapeGetLayers(cpShape* shape) { return cpShapeGetFilter(shape).categories; }
void shapeSetLayers(cpShape* shape, unsigned int layers) {
    cpShapeFilter filter = cpShapeGetFilter(shape);
    // 6 had one set of layers; with the same bits as category and mask, two shapes can collide
    // when they share a bit. Layers 3 and 6 share the bit 2, while 1 and 6 share none.
    filter.categories = layers;
    filter.mask = layers;
    cpShapeSetFilter(shape, filter);
}
int polyShapeGetNumVerts(cpShape* shape) { return cpPolyShapeGetCount(shape); }
std::optional<cpVect> polyShapeGetVert(cpShape* shape, int index) {
    if (index < 0 || index >= cpPolyShapeGetCount(shape)) return std::nullopt;
    return cpPolyShapeGetVert(shape, index);
}
// Nothing to do in 7: each space numbers its own shapes, and the library needs no start-up call.
void resetShapeIdCounter() {}
void initChipmunk() {}

// ---- constraints -------------------------------------------------------------------------------

void constraintFree(cpConstraint* constraint) { cpConstraintFree(constraint); }
Status constraintSetMaxForce(cpConstraint* constraint, cpFloat value) {
    // Infinity is allowed and means that the constraint may use any force.
    if (!nonNegative(value)) return kRefused;
    cpConstraintSetMaxForce(constraint, value);
    return kDone;
}
Status constraintSetErrorBias(cpConstraint* constraint, cpFloat value) {
    if (!nonNegative(value)) return kRefused;
    cpConstraintSetErrorBias(constraint, value);
    return kDone;
}
Status constraintSetMaxBias(cpConstraint* constraint, cpFloat value) {
    if (!nonNegative(value)) return kRefused;
    cpConstraintSetMaxBias(constraint, value);
    return kDone;
}
void constraintActivateBodies(cpConstraint* constraint) {
    cpBodyActivate(constraint->a);
    cpBodyActivate(constraint->b);
}

// ---- arbiters ----------------------------------------------------------------------------------

namespace compat_detail {
// Chipmunk reports no contacts during a separate callback, so every index is out of range there
// and the getters return nothing.
bool contact(cpArbiter* arbiter, int index) { return index >= 0 && index < cpArbiterGetCount(arbiter); }
}  // namespace compat_detail

std::optional<cpFloat> arbiterGetDepth(cpArbiter* arbiter, int index) {
    if (!contact(arbiter, index)) return std::nullopt;
    return cpArbiterGetDepth(arbiter, index);
}
std::optional<cpVect> arbiterGetNormal(cpArbiter* arbiter, int index) {
    if (!contact(arbiter, index)) return std::nullopt;
    // 7 has one normal for the whole collision; the index only has to name an existing contact.
    return cpArbiterGetNormal(arbiter);
}
std::optional<cpVect> arbiterGetPoint(cpArbiter* arbiter, int index) {
    if (!contact(arbiter, index)) return std::nullopt;
    // 7 gives a point on each shape's surface; their midpoint stands in for 6's single point.
    // Points (0, 0) and (0, -2) give (0, -1).
    return cpvlerp(cpArbiterGetPointA(arbiter, index), cpArbiterGetPointB(arbiter, index), 0.5);
}
cpVect arbiterTotalImpulse(cpArbiter* arbiter) {
    cpVect sum = cpvzero;
    for (int i = 0, count = cpArbiterGetCount(arbiter); i < count; ++i) {
        // Adds only the impulse along the normal; friction is left out. With normal (0, 1) and
        // contacts of 3 and 2 the sum is (0, 5).
        sum = cpvadd(sum, cpvmult(arbiter->n, arbiter->contacts[i].jnAcc));
    }
    // The sign follows the order in which the callback sees the two shapes: unswapped, the sum
    // above is returned as (0, -5).
    return arbiter->swapped ? sum : cpvneg(sum);
}
void arbiterIgnore(cpArbiter* arbiter) { cpArbiterIgnore(arbiter); }
Status arbiterSetElasticity(cpArbiter* arbiter, cpFloat e) {
    if (!nonNegative(e)) return kRefused;
    cpArbiterSetRestitution(arbiter, e);
    return kDone;
}
Status arbiterSetFriction(cpArbiter* arbiter, cpFloat u) {
    if (!nonNegative(u)) return kRefused;
    cpArbiterSetFriction(arbiter, u);
    return kDone;
}

// ---- polygons and moments ----------------------------------------------------------------------

// 6 measured a clockwise outline as positive; 7 the counter-clockwise one.
cpFloat areaForPoly(int count, const cpVect* verts) { return -cpAreaForPoly(count, verts, 0.0); }
// The radius of 0 matches the sharp-cornered polygons made by polyShapeNew().
cpFloat momentForPoly(cpFloat mass, int count, const cpVect* verts, cpVect offset) {
    return cpMomentForPoly(mass, count, verts, offset, 0.0);
}
cpFloat momentForSegment(cpFloat mass, cpVect a, cpVect b) { return cpMomentForSegment(mass, a, b, 0.0); }

}  // namespace cp6
