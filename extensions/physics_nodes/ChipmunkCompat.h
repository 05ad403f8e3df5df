#pragma once
// The physics interface the game's scripts and nodes are written against (chipmunk's 6.x calls,
// with double scalars), on the chipmunk 7 that the system ships. Everything that talks to
// chipmunk goes through here: the calls 7 renamed or reshaped, the state 7 dropped (velocity
// limits, the contact-graph flag, the sensor value as set, forces that last until they are reset),
// and the checks 7 makes by ending the process. A call whose precondition does not hold changes
// nothing and answers "refused" (a false Status, an empty optional), so a caller can report it.
//
// Objects made here (spaceNew, bodyNew, the shape and joint creators) must be freed here too
// (spaceFree, bodyFree, shapeFree, constraintFree): they carry side records of this layer.
#include <chipmunk/chipmunk.h>

#include <cstdint>
#include <optional>

namespace cp6 {

// The outcome of a call that can be refused.
struct Status {
    bool ok;
    explicit operator bool() const { return ok; }
};
inline constexpr Status kDone{true};
inline constexpr Status kRefused{false};

// A handle argument that may be null (chipmunk takes null there).
template <class T>
struct OrNull {
    T* ptr;
};

// ---- spaces ------------------------------------------------------------------------------------
cpSpace* spaceNew();
// Re-initialises an empty, unlocked space in place (its collision handlers go too).
Status spaceInit(cpSpace* space);
// Releases the space's own storage; afterwards only spaceFree is valid. The space must be empty.
void spaceDestroy(cpSpace* space);
void spaceFree(cpSpace* space);
bool spaceIsDestroyed(const cpSpace* space);
Status spaceStep(cpSpace* space, cpFloat dt);
Status spaceSetIterations(cpSpace* space, int iterations);
Status spaceSetDamping(cpSpace* space, cpFloat damping);
Status spaceSetGravity(cpSpace* space, cpVect gravity);
int spaceGetEnableContactGraph(cpSpace* space);
void spaceSetEnableContactGraph(cpSpace* space, int enable);
// The lock depth: 0 outside a step, a query or an iteration.
int spaceIsLocked(cpSpace* space);
// Add and remove: refused while the space is locked, for an object that is in a space already
// (add) or not in this one (remove), a static body (add), the space's own static body (remove),
// a shape or constraint whose body is in another space, a static shape whose body is not static.
std::optional<cpBody*> spaceAddBody(cpSpace* space, cpBody* body);
std::optional<cpShape*> spaceAddShape(cpSpace* space, cpShape* shape);
std::optional<cpShape*> spaceAddStaticShape(cpSpace* space, cpShape* shape);
std::optional<cpConstraint*> spaceAddConstraint(cpSpace* space, cpConstraint* constraint);
Status spaceRemoveBody(cpSpace* space, cpBody* body);
Status spaceRemoveShape(cpSpace* space, cpShape* shape);
Status spaceRemoveStaticShape(cpSpace* space, cpShape* shape);
Status spaceRemoveConstraint(cpSpace* space, cpConstraint* constraint);
cpBool spaceContainsBody(cpSpace* space, cpBody* body);
cpBool spaceContainsShape(cpSpace* space, cpShape* shape);
cpBool spaceContainsConstraint(cpSpace* space, cpConstraint* constraint);
Status spaceReindexStatic(cpSpace* space);
Status spaceReindexShape(cpSpace* space, cpShape* shape);
Status spaceReindexShapesForBody(cpSpace* space, cpBody* body);
// A count above kMaxSpatialHashCells is refused.
constexpr int kMaxSpatialHashCells = 1 << 20;
Status spaceUseSpatialHash(cpSpace* space, cpFloat dim, int count);
Status spaceActivateShapesTouchingShape(cpSpace* space, cpShape* shape);
// The shape that contains the point (layers and group filter as shapes do), or null.
cpShape* spacePointQueryFirst(cpSpace* space, cpVect point, unsigned int layers, uintptr_t group);
// Every shape, constraint and body taken out of an unlocked space (in that order).
void spaceRemoveAll(cpSpace* space);

// Collision handlers, one per pair of types per space: the four functions replace the pair's
// (null: chipmunk's default), and removing one puts the defaults back, so chipmunk never keeps a
// data pointer that its owner has let go. Refused while the space is locked.
Status spaceAddCollisionHandler(cpSpace* space, cpCollisionType a, cpCollisionType b,
                                cpCollisionBeginFunc begin, cpCollisionPreSolveFunc preSolve,
                                cpCollisionPostSolveFunc postSolve,
                                cpCollisionSeparateFunc separate, void* data);
Status spaceRemoveCollisionHandler(cpSpace* space, cpCollisionType a, cpCollisionType b);

// ---- bodies ------------------------------------------------------------------------------------
// Mass must be positive (infinite mass makes a body that forces and impulses do not move), moment
// positive; else refused.
std::optional<cpBody*> bodyNew(cpFloat mass, cpFloat moment);
cpBody* bodyNewStatic();
void bodyFree(cpBody* body);
std::optional<cpBody*> bodyInit(cpBody* body, cpFloat mass, cpFloat moment);
std::optional<cpBody*> bodyInitStatic(cpBody* body);
bool bodyIsEmbedded(const cpBody* body);  // a space's own static body
cpVect bodyGetPos(cpBody* body);
Status bodySetPos(cpBody* body, cpVect pos);
cpVect bodyGetVel(cpBody* body);
Status bodySetVel(cpBody* body, cpVect vel);
cpFloat bodyGetAngVel(cpBody* body);
Status bodySetAngVel(cpBody* body, cpFloat w);
cpFloat bodyGetAngle(cpBody* body);
Status bodySetAngle(cpBody* body, cpFloat angle);
cpVect bodyGetRot(cpBody* body);
cpVect bodyGetForce(cpBody* body);
Status bodySetForce(cpBody* body, cpVect force);
cpFloat bodyGetTorque(cpBody* body);
Status bodySetTorque(cpBody* body, cpFloat torque);
cpFloat bodyGetMass(cpBody* body);
Status bodySetMass(cpBody* body, cpFloat mass);
cpFloat bodyGetMoment(cpBody* body);
Status bodySetMoment(cpBody* body, cpFloat moment);
cpFloat bodyGetVelLimit(cpBody* body);
Status bodySetVelLimit(cpBody* body, cpFloat limit);
cpFloat bodyGetAngVelLimit(cpBody* body);
Status bodySetAngVelLimit(cpBody* body, cpFloat limit);
// Force and impulse at an offset from the body's centre, in world orientation.
Status bodyApplyForce(cpBody* body, cpVect force, cpVect offset);
Status bodyApplyImpulse(cpBody* body, cpVect impulse, cpVect offset);
void bodyResetForces(cpBody* body);
cpVect bodyLocal2World(cpBody* body, cpVect point);
cpVect bodyWorld2Local(cpBody* body, cpVect point);
cpVect bodyGetVelAtLocalPoint(cpBody* body, cpVect point);
cpVect bodyGetVelAtWorldPoint(cpBody* body, cpVect point);
cpBool bodyIsRogue(cpBody* body);
cpBool bodyIsStatic(cpBody* body);
cpBool bodyIsSleeping(cpBody* body);
cpFloat bodyKineticEnergy(cpBody* body);
cpSpace* bodyGetSpace(cpBody* body);
void bodyActivate(cpBody* body);
Status bodyActivateStatic(cpBody* body, OrNull<cpShape> filter);
Status bodySleep(cpBody* body);
Status bodySleepWithGroup(cpBody* body, OrNull<cpBody> group);
// The integrator steps of one body: velocity as 6 integrated it (forces kept, limits applied).
Status bodyUpdateVelocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt);
Status bodyUpdatePosition(cpBody* body, cpFloat dt);

// ---- shapes ------------------------------------------------------------------------------------
cpShape* circleShapeNew(cpBody* body, cpFloat radius, cpVect offset);
cpShape* segmentShapeNew(cpBody* body, cpVect a, cpVect b, cpFloat radius);
cpShape* boxShapeNew(cpBody* body, cpFloat width, cpFloat height);
cpShape* boxShapeNew2(cpBody* body, cpBB box);
// At least one vertex (chipmunk builds the convex hull of the given points).
// More than kMaxPolyVertices vertices are refused.
constexpr int kMaxPolyVertices = 4096;
std::optional<cpShape*> polyShapeNew(cpBody* body, int count, const cpVect* verts, cpVect offset);
// Destroy releases what the shape holds besides itself; free after it only frees the rest.
void shapeDestroy(cpShape* shape);
void shapeFree(cpShape* shape);
cpBody* shapeGetBody(cpShape* shape);
Status shapeSetBody(cpShape* shape, cpBody* body);
cpSpace* shapeGetSpace(cpShape* shape);
std::optional<cpBB> shapeCacheBB(cpShape* shape);
cpBB shapeGetBB(cpShape* shape);
std::optional<cpBB> shapeUpdate(cpShape* shape, cpVect pos, cpVect rot);
cpBool shapePointQuery(cpShape* shape, cpVect point);
cpFloat shapeGetElasticity(cpShape* shape);
Status shapeSetElasticity(cpShape* shape, cpFloat e);
cpFloat shapeGetFriction(cpShape* shape);
Status shapeSetFriction(cpShape* shape, cpFloat u);
cpVect shapeGetSurfaceVelocity(cpShape* shape);
Status shapeSetSurfaceVelocity(cpShape* shape, cpVect v);
int shapeGetSensor(cpShape* shape);
void shapeSetSensor(cpShape* shape, int sensor);
uintptr_t shapeGetCollisionType(cpShape* shape);
void shapeSetCollisionType(cpShape* shape, uintptr_t type);
uintptr_t shapeGetGroup(cpShape* shape);
void shapeSetGroup(cpShape* shape, uintptr_t group);
unsigned int shapeGetLayers(cpShape* shape);
void shapeSetLayers(cpShape* shape, unsigned int layers);
int polyShapeGetNumVerts(cpShape* shape);
std::optional<cpVect> polyShapeGetVert(cpShape* shape, int index);
void resetShapeIdCounter();
void initChipmunk();

// ---- constraints -------------------------------------------------------------------------------
void constraintFree(cpConstraint* constraint);
Status constraintSetMaxForce(cpConstraint* constraint, cpFloat value);
Status constraintSetErrorBias(cpConstraint* constraint, cpFloat value);
Status constraintSetMaxBias(cpConstraint* constraint, cpFloat value);
void constraintActivateBodies(cpConstraint* constraint);

// ---- arbiters ----------------------------------------------------------------------------------
// Contact indices must be below the arbiter's count.
std::optional<cpFloat> arbiterGetDepth(cpArbiter* arbiter, int index);
std::optional<cpVect> arbiterGetNormal(cpArbiter* arbiter, int index);
std::optional<cpVect> arbiterGetPoint(cpArbiter* arbiter, int index);
cpVect arbiterTotalImpulse(cpArbiter* arbiter);  // the normal part
void arbiterIgnore(cpArbiter* arbiter);
Status arbiterSetElasticity(cpArbiter* arbiter, cpFloat e);
Status arbiterSetFriction(cpArbiter* arbiter, cpFloat u);

// ---- polygons and moments ----------------------------------------------------------------------
cpFloat areaForPoly(int count, const cpVect* verts);
cpFloat momentForPoly(cpFloat mass, int count, const cpVect* verts, cpVect offset);
cpFloat momentForSegment(cpFloat mass, cpVect a, cpVect b);

}  // namespace cp6
