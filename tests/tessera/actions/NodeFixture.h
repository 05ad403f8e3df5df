#pragma once
// A plain node and an action manager of its own for each test; when the test ends the manager lets
// go of its actions (a node given this manager holds it in turn) and the autorelease pool is drained.
#include <gtest/gtest.h>

#include "tessera/actions/ActionManager.h"
#include "tessera/base/Retained.h"
#include "tessera/scene/Node.h"
#include "tests/tessera/actions/ActionProbes.h"

namespace actions_test {

class NodeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        manager = tessera::adoptRetained(new tessera::ActionManager());
        node = tessera::Node::create();
    }
    void TearDown() override {
        manager->removeAllActions();
        manager.reset();
        node.reset();
        pool.drain();
    }

    // Starts the action on the target and applies the given times in order.
    static void apply(tessera::Action* action, tessera::Node* target, std::initializer_list<float> times) {
        action->startWithTarget(target);
        for (float t : times) action->update(t);
    }

    vorta::test::ScopedAutoreleasePool pool;
    tessera::Retained<tessera::ActionManager> manager;
    tessera::Retained<tessera::Node> node;
};

}  // namespace actions_test
