// A physics scene built by a script through cp and the same scene built in C++ through the
// compatibility layer step alike: positions and the order of the collision callbacks match.
#include <chipmunk/chipmunk.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "extensions/physics_nodes/ChipmunkCompat.h"
#include "scripting/javascript/bindings/chipmunk/js_bindings_chipmunk_core.h"
#include "tests/scripting/ScriptTestSupport.h"

namespace scripting_test {
namespace {

constexpr int kSteps = 300;
constexpr double kDt = 1.0 / 60;

// Ground (type 1) with a box and a ball (type 2) above it, pinned together; the box is pushed
// sideways by a force set once, which 6 kept on the body from step to step.
const char* kScript = R"(
(function () {
    var v = function (x, y) { return {x: x, y: y}; };
    var space = new cp.Space(), events = [];
    space.setGravity(v(0, -100));
    var ground = new cp.SegmentShape(space.getStaticBody(), v(-500, 0), v(500, 0), 1);
    ground.setFriction(0.8);
    ground.setCollisionType(1);
    space.addStaticShape(ground);
    var box = space.addBody(new cp.Body(1, cp.momentForBox(1, 20, 20)));
    box.setPos(v(0, 40));
    var boxShape = space.addShape(new cp.PolyShape(box, [-10, -10, -10, 10, 10, 10, 10, -10], v(0, 0)));
    boxShape.setFriction(0.8);
    boxShape.setCollisionType(2);
    var ball = space.addBody(new cp.Body(1, cp.momentForCircle(1, 0, 8, v(0, 0))));
    ball.setPos(v(30, 60));
    var ballShape = space.addShape(new cp.CircleShape(ball, 8, v(0, 0)));
    ballShape.setElasticity(0.5);
    ballShape.setCollisionType(2);
    space.addConstraint(new cp.PinJoint(box, ball, v(0, 0), v(0, 0)));
    box.applyForce(v(40, 0), v(0, 0));
    var name = function (arbiter) { return arbiter.getShapes()[1] === ballShape ? "ball" : "box"; };
    space.addCollisionHandler(1, 2,
        function (a) { events.push("begin " + name(a)); return true; },
        function (a) { events.push("pre " + name(a)); return true; },
        function (a) { events.push("post " + name(a)); },
        function (a) { events.push("separate " + name(a)); });
    for (var i = 0; i < STEPS; i++) {
        space.step(DT);
        if (i === 100) ball.applyImpulse(v(0, 300), v(0, 0));
    }
    return JSON.stringify({box: box.getPos(), ball: ball.getPos(), angle: box.getAngle(), events: events});
})()
)";

struct NativeScene {
    std::vector<std::string> events;
    cpShape* ballShape = nullptr;
};

std::string shapeName(cpArbiter* arbiter, NativeScene* scene) {
    cpShape* a = nullptr;
    cpShape* b = nullptr;
    cpArbiterGetShapes(arbiter, &a, &b);
    return b == scene->ballShape ? "ball" : "box";
}

cpBool nativeBegin(cpArbiter* arb, cpSpace*, void* data) {
    auto* scene = static_cast<NativeScene*>(data);
    scene->events.push_back("begin " + shapeName(arb, scene));
    return cpTrue;
}
cpBool nativePre(cpArbiter* arb, cpSpace*, void* data) {
    auto* scene = static_cast<NativeScene*>(data);
    scene->events.push_back("pre " + shapeName(arb, scene));
    return cpTrue;
}
void nativePost(cpArbiter* arb, cpSpace*, void* data) {
    auto* scene = static_cast<NativeScene*>(data);
    scene->events.push_back("post " + shapeName(arb, scene));
}
void nativeSeparate(cpArbiter* arb, cpSpace*, void* data) {
    auto* scene = static_cast<NativeScene*>(data);
    scene->events.push_back("separate " + shapeName(arb, scene));
}

struct Result {
    cpVect box, ball;
    double angle;
    std::vector<std::string> events;
};

// The same scene in C++: `compat` false builds it on chipmunk 7's own bodies, whose integrator
// forgets forces after each step.
Result runNative(bool compat) {
    NativeScene scene;
    cpSpace* space = cp6::spaceNew();
    cp6::spaceSetGravity(space, cpv(0, -100));
    cpShape* ground = cp6::segmentShapeNew(cpSpaceGetStaticBody(space), cpv(-500, 0), cpv(500, 0), 1);
    cp6::shapeSetFriction(ground, 0.8);
    cp6::shapeSetCollisionType(ground, 1);
    cp6::spaceAddStaticShape(space, ground);
    auto newBody = [&](cpFloat m, cpFloat i) { return compat ? *cp6::bodyNew(m, i) : cpBodyNew(m, i); };
    cpBody* box = newBody(1, cpMomentForBox(1, 20, 20));
    cp6::spaceAddBody(space, box);
    cp6::bodySetPos(box, cpv(0, 40));
    const cpVect verts[] = {cpv(-10, -10), cpv(-10, 10), cpv(10, 10), cpv(10, -10)};
    cpShape* boxShape = *cp6::polyShapeNew(box, 4, verts, cpvzero);
    cp6::spaceAddShape(space, boxShape);
    cp6::shapeSetFriction(boxShape, 0.8);
    cp6::shapeSetCollisionType(boxShape, 2);
    cpBody* ball = newBody(1, cpMomentForCircle(1, 0, 8, cpvzero));
    cp6::spaceAddBody(space, ball);
    cp6::bodySetPos(ball, cpv(30, 60));
    scene.ballShape = cp6::circleShapeNew(ball, 8, cpvzero);
    cp6::spaceAddShape(space, scene.ballShape);
    cp6::shapeSetElasticity(scene.ballShape, 0.5);
    cp6::shapeSetCollisionType(scene.ballShape, 2);
    cpConstraint* pin = cpPinJointNew(box, ball, cpvzero, cpvzero);
    cp6::spaceAddConstraint(space, pin);
    cp6::bodyApplyForce(box, cpv(40, 0), cpvzero);
    cp6::spaceAddCollisionHandler(space, 1, 2, nativeBegin, nativePre, nativePost, nativeSeparate, &scene);
    for (int i = 0; i < kSteps; ++i) {
        cp6::spaceStep(space, kDt);
        if (i == 100) cp6::bodyApplyImpulse(ball, cpv(0, 300), cpvzero);
    }
    Result result{cp6::bodyGetPos(box), cp6::bodyGetPos(ball), cp6::bodyGetAngle(box), scene.events};
    cp6::spaceRemoveAll(space);
    cp6::constraintFree(pin);
    cp6::shapeFree(scene.ballShape);
    cp6::shapeFree(boxShape);
    cp6::shapeFree(ground);
    compat ? cp6::bodyFree(ball) : cpBodyFree(ball);
    compat ? cp6::bodyFree(box) : cpBodyFree(box);
    cp6::spaceFree(space);
    return result;
}

class PhysicsScriptTest : public CoreScriptTest {
protected:
    void SetUp() override {
        addRegistrationOnce(register_chipmunk_bindings);
        CoreScriptTest::SetUp();
    }
};

TEST_F(PhysicsScriptTest, AScriptedSceneStepsLikeTheSameSceneInCpp) {
    std::string code = kScript;
    code.replace(code.find("STEPS"), 5, std::to_string(kSteps));
    code.replace(code.find("DT"), 2, "1 / 60");
    const nlohmann::json got = nlohmann::json::parse(evalString(code));
    const Result native = runNative(true);

    EXPECT_DOUBLE_EQ(got["box"]["x"].get<double>(), native.box.x);
    EXPECT_DOUBLE_EQ(got["box"]["y"].get<double>(), native.box.y);
    EXPECT_DOUBLE_EQ(got["ball"]["x"].get<double>(), native.ball.x);
    EXPECT_DOUBLE_EQ(got["ball"]["y"].get<double>(), native.ball.y);
    EXPECT_DOUBLE_EQ(got["angle"].get<double>(), native.angle);
    EXPECT_EQ(got["events"].get<std::vector<std::string>>(), native.events);

    // The callbacks came in their order for each pair: begin, then pre- and post-solve while
    // it touches, separate once after the ball's kick, and nothing between separate and begin.
    for (const std::string shape : {"box", "ball"}) {
        std::string last = "separate";
        int separations = 0;
        for (const std::string& event : native.events) {
            if (event.substr(event.find(' ') + 1) != shape) continue;
            const std::string kind = event.substr(0, event.find(' '));
            EXPECT_EQ(kind == "begin", last == "separate") << shape << ": " << kind << " after " << last;
            separations += kind == "separate";
            last = kind;
        }
        EXPECT_NE(last, "separate") << shape << " rests on the ground at the end";
        EXPECT_GE(separations, shape == "ball" ? 1 : 0) << shape;
    }

    // The force set once keeps pushing the box: on chipmunk's own integrator it acts for a
    // single step and the scene ends elsewhere.
    const Result plain = runNative(false);
    EXPECT_GT(native.box.x - plain.box.x, 10.0);
}

// Chipmunk ends the process on a body it has moved or set past any number: the script gets an
// error it can catch instead, and the body is as it was.
TEST_F(PhysicsScriptTest, AStepOrForcePastAnyNumberIsAnErrorTheScriptCatches) {
    EXPECT_EQ(evalString(R"(
(function () {
    var out = [];
    var attempt = function (f) { try { f(); out.push("done"); } catch (e) { out.push(e.message); } };
    var body = new cp.Body(1, 1), space = new cp.Space();
    body.setVel({x: 1e308, y: 0});
    space.addBody(body);
    attempt(function () { space.step(10); });
    body.setVel({x: 0, y: 0});
    attempt(function () { body.applyForce({x: 1e308, y: 0}, {x: 0, y: 0}); });
    attempt(function () { body.applyForce({x: 1e308, y: 0}, {x: 0, y: 0}); });
    attempt(function () { space.step(10); });
    attempt(function () { body.resetForces(); space.step(10); });
    return out.join(", ") + " at " + JSON.stringify(body.getPos());
})()
)"),
              "Error processing arguments, done, Error processing arguments, Error processing arguments, done at "
              "{\"x\":0,\"y\":0}");
}

}  // namespace
}  // namespace scripting_test
