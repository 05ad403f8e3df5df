/*
 * Redraws a chipmunk space as coloured outlines on every draw. Drawing walks the shapes first and
 * then the constraints, and each callback gets the node back through its data pointer and queues
 * dots, segments and polygons on it. The base class then renders that queue, which is emptied so
 * the next draw starts afresh. Shape colours follow the state of the owning body, while joints
 * have one fixed colour.
 */
#include "extensions/physics_nodes/PhysicsDebugNode.h"

#include <chipmunk/chipmunk_private.h>

#include <algorithm>
#include <vector>

#include "tessera/base/Create.h"
#include "tessera/base/Log.h"

namespace tessera::extension {

namespace {

const Color4F kAsleep{0.5f, 0.5f, 0.5f, 0.5f};
const Color4F kIdle{0.33f, 0.33f, 0.33f, 0.5f};
const Color4F kAwake{1, 0, 0, 0.5f};
const Color4F kJoint{0, 1, 0, 0.5f};

Point point(cpVect v) { return Point(static_cast<float>(v.x), static_cast<float>(v.y)); }

bool isRogue(cpBody* body) { return body->space == nullptr || cpBodyGetType(body) == CP_BODY_TYPE_STATIC; }

// The order of the tests matters. A body without a space must leave at the first one, since the
// threshold is read through body->space, and a static body has an infinite idle time that would
// otherwise count as idle. With a threshold of 0.5, a body idle for 0.6 that is not yet asleep
// gets kIdle; chipmunk keeps it awake while a body it touches is still active.
Color4F colourOf(cpBody* body) {
    if (isRogue(body) || cpBodyIsSleeping(body)) {
        return kAsleep;
    }
    if (body->sleeping.idleTime > cpSpaceGetSleepTimeThreshold(body->space)) {
        return kIdle;
    }
    return kAwake;
}

void drawShape(cpShape* shape, void* data) {
    auto* node = static_cast<PhysicsDebugNode*>(data);
    if (shape->body == nullptr) {
        return;
    }
    const Color4F colour = colourOf(shape->body);
    switch (shape->klass->type) {
        case CP_CIRCLE_SHAPE: {
            auto* circle = reinterpret_cast<cpCircleShape*>(shape);
            // tc, like ta, tb and the planes below, is the world position cached at the shape's
            // last update, so no body transform is applied here.
            const cpVect centre = circle->tc;
            node->drawDot(point(centre), std::max(static_cast<float>(circle->r), 1.0f), colour);
            // The spoke makes rotation visible: centre (5, 5), radius 10 and angle 0 give a line
            // to (15, 5).
            node->drawSegment(point(centre), point(cpvadd(centre, cpvmult(cpBodyGetRotation(shape->body), circle->r))),
                              1, colour);
            break;
        }
        case CP_SEGMENT_SHAPE: {
            auto* segment = reinterpret_cast<cpSegmentShape*>(shape);
            // A segment of radius 0 is still drawn, with radius 2.
            node->drawSegment(point(segment->ta), point(segment->tb), std::max(static_cast<float>(segment->r), 2.0f),
                              colour);
            break;
        }
        case CP_POLY_SHAPE: {
            auto* poly = reinterpret_cast<cpPolyShape*>(shape);
            std::vector<Point> points(static_cast<size_t>(poly->count));
            for (int i = 0; i < poly->count; ++i) {
                points[static_cast<size_t>(i)] = point(poly->planes[i].v0);
            }
            const Color4F border{colour.r, colour.g, colour.b, 0.75f};
            node->drawPolygon(points.data(), static_cast<unsigned int>(points.size()), colour, 1, border);
            break;
        }
        default:
            // Chipmunk makes no other kind; a shape the node cannot draw is left out, not fatal.
            tessera::log("PhysicsDebugNode: a shape of unknown kind %d is not drawn",
                         static_cast<int>(shape->klass->type));
            break;
    }
}

cpVect world(cpBody* body, cpVect anchor) { return cpBodyLocalToWorld(body, anchor); }

void drawConstraint(cpConstraint* constraint, void* data) {
    auto* node = static_cast<PhysicsDebugNode*>(data);
    cpBody* a = cpConstraintGetBodyA(constraint);
    cpBody* b = cpConstraintGetBodyB(constraint);
    auto ends = [&](cpVect anchorA, cpVect anchorB, bool joined) {
        const Point p = point(world(a, anchorA));
        const Point q = point(world(b, anchorB));
        node->drawDot(p, 3, kJoint);
        node->drawDot(q, 3, kJoint);
        if (joined) node->drawSegment(p, q, 1, kJoint);
    };
    if (cpConstraintIsPinJoint(constraint)) {
        ends(cpPinJointGetAnchorA(constraint), cpPinJointGetAnchorB(constraint), true);
    } else if (cpConstraintIsSlideJoint(constraint)) {
        ends(cpSlideJointGetAnchorA(constraint), cpSlideJointGetAnchorB(constraint), true);
    } else if (cpConstraintIsPivotJoint(constraint)) {
        // A pivot holds both anchors at one point, so two separate dots show its error.
        ends(cpPivotJointGetAnchorA(constraint), cpPivotJointGetAnchorB(constraint), false);
    } else if (cpConstraintIsGrooveJoint(constraint)) {
        // The groove lies in body a's coordinates and the sliding anchor in body b's.
        node->drawDot(point(world(b, cpGrooveJointGetAnchorB(constraint))), 3, kJoint);
        node->drawSegment(point(world(a, cpGrooveJointGetGrooveA(constraint))),
                          point(world(a, cpGrooveJointGetGrooveB(constraint))), 1, kJoint);
    }
}

}  // namespace

PhysicsDebugNode::PhysicsDebugNode() = default;
PhysicsDebugNode::~PhysicsDebugNode() = default;

// The node never frees the space, which must stay valid while draw() can run; null draws nothing.
PhysicsDebugNode* PhysicsDebugNode::create(cpSpace* space) {
    auto* node = keptAfterInit<PhysicsDebugNode>(&PhysicsDebugNode::init);
    node->_space = space;
    return node;
}

void PhysicsDebugNode::draw() {
    if (_space == nullptr) {
        return;
    }
    cpSpaceEachShape(_space, drawShape, this);
    cpSpaceEachConstraint(_space, drawConstraint, this);
    DrawNode::draw();
    clear();
}

}  // namespace tessera::extension
