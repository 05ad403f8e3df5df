// Components attached to nodes: the container's name rules, the hooks, and the per-frame update
// that the first component schedules and removeAll unschedules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tessera/base/AutoreleasePool.h"
#include "tessera/base/Create.h"
#include "tessera/base/PoolManager.h"
#include "tessera/base/Retained.h"
#include "tessera/components/Component.h"
#include "tessera/scene/Node.h"
#include "tessera/scheduler/Scheduler.h"
#include "tests/tessera/scene/DirectorFixture.h"

using namespace tessera;

namespace {

// Logs "<name>.<hook>" and "<name>.update <dt>".
class ProbeComponent : public Component {
public:
    ProbeComponent(const std::string& name, std::vector<std::string>* log) : Component(name), _log(log) {}
    void onAdd() override { _log->push_back(std::string(getName()) + ".onAdd"); }
    void onRemove() override { _log->push_back(std::string(getName()) + ".onRemove"); }
    void update(float dt) override { _log->push_back(std::string(getName()) + ".update " + std::to_string(dt)); }

private:
    std::vector<std::string>* _log;
};

class ComponentTest : public scene_test::DirectorFixture {
protected:
    ProbeComponent* probe(const std::string& name) {
        return newAutoreleased<ProbeComponent>(name, &events);
    }
    // A running node, so that its scheduled update is not paused.
    Node* runningNode() {
        Node* node = Node::create();
        node->onEnter();
        return node;
    }
    void step(float dt) { director->getScheduler()->update(dt); }

    std::vector<std::string> events;
};

TEST_F(ComponentTest, NamesDecideWhatIsAddedFoundAndRemoved) {
    Node* node = runningNode();
    ProbeComponent* first = probe("mover");
    ProbeComponent* twin = probe("mover");
    EXPECT_TRUE(node->addComponent(first));
    EXPECT_FALSE(node->addComponent(twin));
    EXPECT_EQ(twin->getOwner(), nullptr);
    EXPECT_EQ(first->getOwner(), node);

    // Whole names: "abcd" and "abcde" are different components.
    EXPECT_TRUE(node->addComponent(probe("abcde")));
    EXPECT_TRUE(node->addComponent(probe("abcd")));
    EXPECT_FALSE(node->removeComponent("abc"));
    EXPECT_TRUE(node->removeComponent("abcd"));
    ASSERT_NE(node->getComponent("abcde"), nullptr);
    EXPECT_STREQ(node->getComponent("abcde")->getName(), "abcde");
    EXPECT_EQ(node->getComponent("abcd"), nullptr);
    EXPECT_EQ(node->getComponent(nullptr), nullptr);
    EXPECT_FALSE(node->removeComponent(nullptr));
    EXPECT_FALSE(node->removeComponent("abcd"));

    EXPECT_EQ(events, (std::vector<std::string>{"mover.onAdd", "abcde.onAdd", "abcd.onAdd", "abcd.onRemove"}));
    node->onExit();
}

TEST_F(ComponentTest, TheFirstComponentSchedulesUpdatesAndRemoveAllStopsThem) {
    Node* node = runningNode();
    Retained<ProbeComponent> a(probe("a"));
    Retained<ProbeComponent> b(probe("b"));
    // Without components nothing is scheduled for the node.
    step(0.5f);
    EXPECT_TRUE(events.empty());

    node->addComponent(a);
    node->addComponent(b);
    events.clear();
    step(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"a.update 0.250000", "b.update 0.250000"}));

    unsigned int heldByOthers = a->retainCount() - 1;
    events.clear();
    node->removeAllComponents();
    EXPECT_EQ(events, (std::vector<std::string>{"a.onRemove", "b.onRemove"}));
    EXPECT_EQ(a->getOwner(), nullptr);
    EXPECT_EQ(b->getOwner(), nullptr);
    EXPECT_EQ(a->retainCount(), heldByOthers);  // the container let go

    // The container already exists: a new component is not updated any more.
    events.clear();
    node->addComponent(probe("late"));
    step(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"late.onAdd"}));
    node->onExit();
}

TEST_F(ComponentTest, RemovingTheLastComponentKeepsTheUpdateScheduled) {
    Node* node = runningNode();
    node->addComponent(probe("only"));
    EXPECT_TRUE(node->removeComponent("only"));
    // Still scheduled: the node's update finds the container empty. A component added now runs.
    node->addComponent(probe("next"));
    events.clear();
    step(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"next.update 0.500000"}));
    node->onExit();
}

TEST_F(ComponentTest, TheNodeRemovesItsComponentsWhenItGoes) {
    Retained<ProbeComponent> kept(probe("kept"));
    {
        Retained<Node> node(Node::create());
        node->onEnter();
        node->addComponent(kept);
        // The scheduler holds the node while its update is scheduled; cleanup lets it go.
        node->onExit();
        node->cleanup();
        PoolManager::sharedPoolManager()->getCurrentPool()->clear();
    }
    EXPECT_EQ(kept->getOwner(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"kept.onAdd", "kept.onRemove"}));
    // The destroyed node left nothing scheduled behind.
    step(0.1f);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ComponentTest, AComponentMayRemoveItselfDuringItsUpdate) {
    struct SelfRemover : Component {
        using Component::Component;
        void update(float) override { getOwner()->removeComponent(getName()); }
    };
    Node* node = runningNode();
    node->addComponent(newAutoreleased<SelfRemover>("gone"));
    node->addComponent(probe("stays"));
    events.clear();
    step(0.1f);
    EXPECT_EQ(node->getComponent("gone"), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"stays.update 0.100000"}));
    node->onExit();
}

}  // namespace
