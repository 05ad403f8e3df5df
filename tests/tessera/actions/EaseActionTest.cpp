// The eighteen ease curves against the curve formulas computed here in float, their reverses and
// clones, and the eases that have no inner action.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "tessera/actions/EaseBack.h"
#include "tessera/actions/EaseBounce.h"
#include "tessera/actions/EaseElastic.h"
#include "tessera/actions/EaseExponential.h"
#include "tessera/actions/EaseRateAction.h"
#include "tessera/actions/EaseSine.h"
#include "tessera/actions/MoveBy.h"
#include "tests/tessera/actions/NodeFixture.h"

using namespace tessera;
using actions_test::Log;
using actions_test::ProbeInterval;

namespace {

// Checks ease actions by watching what they pass on: a test wraps a probe action in an ease,
// starts the ease on the fixture's node, updates it, and reads the time the probe last received.
// The free functions and the table built by curves() pair a factory for an ease with a reference
// formula, so one loop can cover them all. The same table serves the tests for null input and for
// the size of the reverse table. The final test goes through the action manager instead, so that
// start, update and stop come from it in their real order.
constexpr float kPi = 3.1415927f;

// The curves as written down, independently of the engine's code.
float bounce(float t) {
    // The four parabolas meet at thresholds held as double quotients, so t is widened for the
    // comparison while the arithmetic stays in float. Worked values: 0.25 falls in the first arc
    // and gives 0.47265625, 0.5 falls in the second and gives 0.765625, and 1 falls in the last
    // and gives about 0.015625 + 0.984375 = 1.
    if (static_cast<double>(t) < 1.0 / 2.75) return 7.5625f * t * t;
    if (static_cast<double>(t) < 2.0 / 2.75) return 7.5625f * (t - 1.5f / 2.75f) * (t - 1.5f / 2.75f) + 0.75f;
    if (static_cast<double>(t) < 2.5 / 2.75) return 7.5625f * (t - 2.25f / 2.75f) * (t - 2.25f / 2.75f) + 0.9375f;
    return 7.5625f * (t - 2.625f / 2.75f) * (t - 2.625f / 2.75f) + 0.984375f;
}

// The period p is a divisor, so it must not be zero for a t strictly between the ends. The ends
// return early because the formula misses 0: with p = 0.3 and t = 0 it would give about -0.00049.
float elasticIn(float t, float p) {
    if (t == 0.0f || t == 1.0f) return t;
    const float s = t - 1.0f;
    return -std::exp2(10.0f * s) * std::sin((s - p / 4.0f) * 2.0f * kPi / p);
}

// Here the formula misses at the far end instead: with p = 0.4 and t = 1 it would give about
// 1.00098, hence the early return.
float elasticOut(float t, float p) {
    if (t == 0.0f || t == 1.0f) return t;
    return std::exp2(-10.0f * t) * std::sin((t - p / 4.0f) * 2.0f * kPi / p) + 1.0f;
}

// Maps t to u in -1 .. 1 and joins a half-height in curve to a half-height out curve. At t = 0.5,
// u is 0 and takes the second branch, where w is -1 and the result is 0.5 * -1 + 1 = 0.5.
float elasticInOut(float t, float p) {
    if (t == 0.0f || t == 1.0f) return t;
    const float u = 2.0f * t - 1.0f;
    const float w = std::sin((u - p / 4.0f) * 2.0f * kPi / p);
    return u < 0.0f ? -0.5f * std::exp2(10.0f * u) * w : 0.5f * std::exp2(-10.0f * u) * w + 1.0f;
}

struct Curve {
    const char* name;
    // Also called with a null inner action, for which the test expects a null ease.
    std::function<ActionEase*(ActionInterval*)> make;
    std::function<float(float)> expected;
};

// Where a factory passes no period, the formula beside it uses 0.3, so the default is checked too.
// EaseOut raises t to 1 / rate, so rate 2 is matched by the power 0.5. EaseExponentialIn subtracts
// 0.001 and needs its own case at 0, where the formula would otherwise be slightly negative.
std::vector<Curve> curves() {
    return {
        {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 3.0f); },
         [](float t) { return std::pow(t, 3.0f); }},
        {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 2.0f); },
         [](float t) { return std::pow(t, 0.5f); }},
        {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 2.0f); },
         [](float t) { return t < 0.5f ? 0.5f * std::pow(2 * t, 2.0f) : 1.0f - 0.5f * std::pow(2.0f - 2 * t, 2.0f); }},
        {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); },
         [](float t) { return t == 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f)) - 0.001f; }},
        {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); },
         [](float t) { return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t); }},
        {"EaseExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); },
         [](float t) {
             // Neither end is special here, so the curve starts at 0.5 * 2^-10 and stops the same
             // distance short of 1. Both halves give 0.5 at u = 1.
             const float u = 2 * t;
             return u < 1.0f ? 0.5f * std::exp2(10.0f * (u - 1.0f)) : 0.5f * (2.0f - std::exp2(-10.0f * (u - 1.0f)));
         }},
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); },
         [](float t) { return 1.0f - std::cos(t * kPi / 2.0f); }},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); },
         [](float t) { return std::sin(t * kPi / 2.0f); }},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); },
         [](float t) { return -0.5f * (std::cos(kPi * t) - 1.0f); }},
        {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); },
         [](float t) { return elasticIn(t, 0.3f); }},
        {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.4f); },
         [](float t) { return elasticOut(t, 0.4f); }},
        {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); },
         [](float t) { return elasticInOut(t, 0.3f); }},
        {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); },
         [](float t) { return 1.0f - bounce(1.0f - t); }},
        {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, bounce},
        {"EaseBounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); },
         [](float t) { return t < 0.5f ? 0.5f * (1.0f - bounce(1.0f - 2 * t)) : 0.5f * bounce(2 * t - 1.0f) + 0.5f; }},
        {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); },
         [](float t) { return t * t * ((1.70158f + 1.0f) * t - 1.70158f); }},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); },
         [](float t) {
             // s runs from -1 to 0, which mirrors the in curve. At t = 0.8, s = -0.2 and the
             // result is about 1.046, past the target.
             const float s = t - 1.0f;
             return s * s * ((1.70158f + 1.0f) * s + 1.70158f) + 1.0f;
         }},
        {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); },
         [](float t) {
             // The overshoot is enlarged for the two-part curve, to about 2.595. At t = 0.25, u =
             // 0.5 and the first half gives about -0.0997.
             const float o = 1.70158f * 1.525f;
             const float u = 2 * t;
             if (u < 1.0f) return 0.5f * u * u * ((o + 1.0f) * u - o);
             // w runs from -1 to 0 over the second half. At w = -1 the expression is 0.5 * -1 + 1
             // = 0.5, so the halves join.
             const float w = u - 2.0f;
             return 0.5f * w * w * ((o + 1.0f) * w + o) + 1.0f;
         }},
    };
}

class EaseActionTest : public actions_test::NodeFixture {
protected:
    // The time the ease hands its inner action at t.
    float eased(ActionEase* ease, ProbeInterval* inner, float t) {
        ease->startWithTarget(node);
        ease->update(t);
        return inner->lastTime;
    }

    // Shared by the probes of one test. Googletest builds a new fixture object for each test, so
    // entries don't carry over between tests.
    Log log;
};

TEST_F(EaseActionTest, EveryCurveAtFiveTimes) {
    for (const Curve& curve : curves()) {
        for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
            // A new probe and ease for each time keep one sample from influencing the next, for
            // instance through a period that an update has changed.
            ProbeInterval* inner = ProbeInterval::create(&log, "inner", 2.0f);
            ActionEase* ease = curve.make(inner);
            ASSERT_NE(ease, nullptr) << curve.name;
            EXPECT_FLOAT_EQ(ease->getDuration(), 2.0f);
            EXPECT_EQ(ease->getInnerAction(), inner);
            // The small tolerance allows for rounding, since the engine may evaluate the same
            // curve in a different order of operations.
            EXPECT_NEAR(eased(ease, inner, t), curve.expected(t), 2e-6f) << curve.name << " at " << t;
        }
    }
}

TEST_F(EaseActionTest, ExactValuesAtTheEnds) {
    struct Case {
        std::function<ActionEase*(ActionInterval*)> make;
        float t;
        float exact;
    };
    // These are compared with no tolerance. The exponential curves do not all reach 0 and 1: the
    // in curve ends at 1 - 0.001, and the in-out curve begins at 0.5 / 1024 = 0.00048828125. The
    // elastic in-out case with period 0 shows that the end value does not depend on a usable
    // period.
    const Case cases[] = {
        {[](ActionInterval* a) { return EaseExponentialIn::create(a); }, 1.0f, 0.999f},
        {[](ActionInterval* a) { return EaseExponentialIn::create(a); }, 0.0f, 0.0f},
        {[](ActionInterval* a) { return EaseExponentialOut::create(a); }, 1.0f, 1.0f},
        {[](ActionInterval* a) { return EaseExponentialInOut::create(a); }, 0.0f, 0.00048828125f},
        {[](ActionInterval* a) { return EaseExponentialInOut::create(a); }, 1.0f, 0.99951171875f},
        {[](ActionInterval* a) { return EaseElasticIn::create(a); }, 0.0f, 0.0f},
        {[](ActionInterval* a) { return EaseElasticIn::create(a); }, 1.0f, 1.0f},
        {[](ActionInterval* a) { return EaseElasticOut::create(a); }, 0.0f, 0.0f},
        {[](ActionInterval* a) { return EaseElasticOut::create(a); }, 1.0f, 1.0f},
        {[](ActionInterval* a) { return EaseElasticInOut::create(a, 0.0f); }, 1.0f, 1.0f},
        {[](ActionInterval* a) { return EaseBounceOut::create(a); }, 1.0f, 1.0f},
        {[](ActionInterval* a) { return EaseBounceIn::create(a); }, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        ProbeInterval* inner = ProbeInterval::create(&log, "inner", 1.0f);
        EXPECT_EQ(eased(c.make(inner), inner, c.t), c.exact) << "at " << c.t;
    }

    EaseBounceOut* bounceOut = EaseBounceOut::create(ProbeInterval::create(&log, "inner", 1.0f));
    EXPECT_EQ(bounceOut->bounceTime(1.0f), 1.0f);
    EXPECT_EQ(bounceOut->bounceTime(0.0f), 0.0f);

    // The back curves overshoot on their own side.
    ProbeInterval* inner = ProbeInterval::create(&log, "inner", 1.0f);
    // Both eases share one probe, which works because each call reads lastTime straight after its
    // own update. The formulas give about -0.099 at 0.4 for the in curve and about 1.046 at 0.8
    // for the out curve.
    EXPECT_LT(eased(EaseBackIn::create(inner), inner, 0.4f), 0.0f);
    EXPECT_GT(eased(EaseBackOut::create(inner), inner, 0.8f), 1.0f);
}

TEST_F(EaseActionTest, ElasticInOutTakesAPeriodOfZeroAsPoint45) {
    ProbeInterval* inner = ProbeInterval::create(&log, "inner", 1.0f);
    EaseElasticInOut* ease = EaseElasticInOut::create(inner, 0.0f);
    // Sampling an end first matters: the next sample, at 0.3, replaces the stored period, and
    // after that the zero could no longer be observed.
    eased(ease, inner, 1.0f);
    EXPECT_EQ(ease->getPeriod(), 0.0f);  // the ends leave it alone
    const float value = eased(ease, inner, 0.3f);
    EXPECT_EQ(ease->getPeriod(), 0.45000002f);
    // The product is taken in float, so it equals the 0.45000002f above exactly.
    EXPECT_EQ(ease->getPeriod(), 0.3f * 1.5f);
    EXPECT_NEAR(value, elasticInOut(0.3f, 0.45000002f), 2e-6f);
    EXPECT_EQ(EaseElasticIn::create(inner)->getPeriod(), 0.3f);
}

TEST_F(EaseActionTest, ReverseTable) {
    struct Case {
        const char* name;
        std::function<ActionEase*(ActionInterval*)> make;
        // std::type_info cannot be copied, so the case holds a reference; the object that typeid
        // refers to lives until the program ends.
        const std::type_info& reversed;
        float parameter;  // rate or period of the reverse; 0 where there is none
    };
    // Three patterns appear. In and out kinds swap, with elastic ones keeping their period; in-out
    // kinds reverse to their own type with the parameter unchanged; EaseIn and EaseOut keep their
    // type and invert the rate, so 4 becomes 0.25.
    const Case cases[] = {
        {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2.0f); }, typeid(EaseIn), 0.5f},
        {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 4.0f); }, typeid(EaseOut), 0.25f},
        {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 3.0f); }, typeid(EaseInOut), 3.0f},
        {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, typeid(EaseExponentialOut), 0},
        {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, typeid(EaseExponentialIn), 0},
        {"EaseExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); },
         typeid(EaseExponentialInOut), 0},
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, typeid(EaseSineOut), 0},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, typeid(EaseSineIn), 0},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, typeid(EaseSineInOut), 0},
        {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a, 0.7f); }, typeid(EaseElasticOut), 0.7f},
        {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.6f); }, typeid(EaseElasticIn), 0.6f},
        {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a, 0.5f); },
         typeid(EaseElasticInOut), 0.5f},
        {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }, typeid(EaseBounceOut), 0},
        {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, typeid(EaseBounceIn), 0},
        {"EaseBounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); }, typeid(EaseBounceInOut), 0},
        {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, typeid(EaseBackOut), 0},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, typeid(EaseBackIn), 0},
        {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }, typeid(EaseBackInOut), 0},
    };
    // Makes a curve added to one table but not the other fail here. Only the counts are compared,
    // not the names.
    ASSERT_EQ(std::size(cases), curves().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeInterval* inner = ProbeInterval::create(&log, "inner", 1.5f);
        ActionEase* ease = c.make(inner);
        ActionEase* reverse = ease->reverse();
        ASSERT_NE(reverse, nullptr);
        // Dereferencing makes typeid report the dynamic type, not the declared ActionEase.
        EXPECT_EQ(typeid(*reverse), c.reversed);
        EXPECT_FLOAT_EQ(reverse->getDuration(), 1.5f);
        // Around the inner action's own reverse, a new object.
        ASSERT_NE(dynamic_cast<ProbeInterval*>(reverse->getInnerAction()), nullptr);
        EXPECT_NE(reverse->getInnerAction(), inner);
        // The cast decides whether the parameter is checked, so the 0 entries for eases without a
        // rate or period are not compared with anything.
        if (auto* rate = dynamic_cast<EaseRateAction*>(reverse)) {
            EXPECT_FLOAT_EQ(rate->getRate(), c.parameter);
        }
        if (auto* elastic = dynamic_cast<EaseElastic*>(reverse)) {
            EXPECT_FLOAT_EQ(elastic->getPeriod(), c.parameter);
        }

        // An inner action without a reverse gives no reverse.
        EXPECT_EQ(c.make(ProbeInterval::create(&log, "fixed", 1.0f, false))->reverse(), nullptr);

        // A clone wraps a clone of the inner action, never the same object.
        ActionEase* clone = ease->clone();
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(typeid(*clone), typeid(*ease));
        EXPECT_NE(clone->getInnerAction(), inner);
        EXPECT_NE(dynamic_cast<ProbeInterval*>(clone->getInnerAction()), nullptr);
        EXPECT_FLOAT_EQ(clone->getDuration(), 1.5f);
        // A clone keeps the rate as it is, whereas a reverse may invert it: for EaseIn with rate 2
        // the clone has 2 and the reverse 0.5.
        if (auto* rate = dynamic_cast<EaseRateAction*>(clone)) {
            EXPECT_FLOAT_EQ(rate->getRate(), static_cast<EaseRateAction*>(ease)->getRate());
        }
        if (auto* elastic = dynamic_cast<EaseElastic*>(clone)) {
            EXPECT_FLOAT_EQ(elastic->getPeriod(), static_cast<EaseElastic*>(ease)->getPeriod());
        }
    }
}

TEST_F(EaseActionTest, WithoutAnInnerActionNothingHappensAndNothingIsMade) {
    for (const Curve& curve : curves()) {
        SCOPED_TRACE(curve.name);
        EXPECT_EQ(curve.make(nullptr), nullptr);
    }
    // As scripts make them: the plain constructor, no initialisation.
    for (ActionEase* made : std::initializer_list<ActionEase*>{new EaseIn(), new EaseExponentialOut(),
                                                               new EaseSineInOut(), new EaseElasticIn(),
                                                               new EaseBounceInOut(), new EaseBackOut()}) {
        Retained<ActionEase> ease = adoptRetained(made);
        // The calls follow the normal life of an action, and each has to cope with the missing
        // inner action.
        ease->startWithTarget(node);
        ease->step(0.1f);
        ease->update(0.5f);
        ease->stop();
        EXPECT_EQ(ease->clone(), nullptr);
        EXPECT_EQ(ease->reverse(), nullptr);
        EXPECT_EQ(ease->getInnerAction(), nullptr);
        // The ease is then handed to the manager as well, so the updates after the loop exercise
        // the same state through the scheduler's path.
        manager->addAction(ease, node, false);
    }
    manager->update(0.0f);
    manager->update(0.1f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);  // done at once
}

TEST_F(EaseActionTest, RunsItsInnerActionToTheEndOnTheNode) {
    node->setPosition(Point());
    ProbeInterval* probe = ProbeInterval::create(&log, "p", 1.0f);
    manager->addAction(EaseIn::create(MoveBy::create(1.0f, Point(100.0f, 0.0f)), 2.0f), node, false);
    manager->addAction(EaseSineOut::create(probe), node, false);
    // The first tick of zero starts the actions at time 0, as the log's update(0) shows, so the
    // following 0.5 lands exactly halfway through.
    manager->update(0.0f);
    manager->update(0.5f);
    // Halfway, rate 2 gives 0.5 squared = 0.25, so the node has covered 25 of the 100 units.
    EXPECT_FLOAT_EQ(node->getPositionX(), 25.0f);
    manager->update(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
    // The probe sees eased times: sin(pi / 4) = 0.707107 at the halfway tick. The stop must come
    // after the update to 1, so the inner action reaches its end state first.
    const Log expected = {"p.start", "p.update(0)", "p.update(0.707107)", "p.update(1)", "p.stop"};
    EXPECT_EQ(log, expected);
}

}  // namespace
