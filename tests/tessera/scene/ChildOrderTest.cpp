// The child list under many children: the sort gives exactly the order of the stable insertion
// sort by (z-order, order of arrival) it replaces, and removals in a row take the right children.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "tessera/scene/Node.h"
#include "tests/support/engine/ScopedAutoreleasePool.h"

using namespace tessera;

namespace {

class ChildOrderTest : public ::testing::Test {
protected:
    vorta::test::ScopedAutoreleasePool pool;
};

std::vector<Node*> childrenOf(Node* parent) {
    std::vector<Node*> out;
    for (unsigned int i = 0; i < parent->getChildrenCount(); ++i)
        out.push_back(static_cast<Node*>(parent->getChildren()->getObjectAtIndex(i)));
    return out;
}

// The former rule, written out: insertion sort, an element moves before every one it sorts
// strictly before.
std::vector<Node*> insertionSorted(std::vector<Node*> items) {
    for (size_t i = 1; i < items.size(); ++i) {
        Node* moving = items[i];
        size_t j = i;
        while (j > 0) {
            Node* before = items[j - 1];
            bool earlier = moving->getZOrder() < before->getZOrder() ||
                           (moving->getZOrder() == before->getZOrder() &&
                            moving->getOrderOfArrival() < before->getOrderOfArrival());
            if (!earlier) break;
            items[j] = items[j - 1];
            --j;
        }
        items[j] = moving;
    }
    return items;
}

// Random z-orders from a small range (many ties), reorders, visits (which reset the arrival of
// drawn children to 0, so arrival ties too) and arrivals set by hand, over several rounds.
TEST_F(ChildOrderTest, SortGivesTheInsertionSortOrderOnRandomZWithManyTies) {
    std::mt19937 random(24);
    for (int zRange : {1, 3, 8}) {
        Node* parent = Node::create();
        std::uniform_int_distribution<int> z(-zRange, zRange);
        for (int i = 0; i < 400; ++i) parent->addChild(Node::create(), z(random));
        for (int round = 0; round < 5; ++round) {
            std::vector<Node*> expected = insertionSorted(childrenOf(parent));
            parent->sortAllChildren();
            ASSERT_EQ(childrenOf(parent), expected) << "z range " << zRange << ", round " << round;
            if (round % 2 == 0) {
                parent->visit();  // every drawn child's arrival is now 0
            }
            std::vector<Node*> now = childrenOf(parent);
            for (Node* child : now) {
                switch (random() % 6) {
                    case 0: parent->reorderChild(child, z(random)); break;
                    case 1: child->setZOrder(z(random)); break;
                    case 2: child->setOrderOfArrival(static_cast<int>(random() % 4)); break;
                    default: break;
                }
            }
            for (int i = 0; i < 20; ++i) parent->addChild(Node::create(), z(random));
        }
    }
}

// Lists that come in order or in reverse order, and near misses of a reverse order that a plain
// reversal would get wrong (a tie of whole keys, a tie of z in arrival order).
TEST_F(ChildOrderTest, OrderedAndReversedListsSortLikeTheInsertionSort) {
    struct Case {
        const char* name;
        std::vector<int> z;        // of the children in list order
        std::vector<int> arrival;  // set by hand after adding; empty: as added
        bool reorderFromLast;      // every child given its own z again, from the last to the first
    };
    const Case cases[] = {
        {"in order", {-2, 0, 0, 3, 9}, {}, false},
        {"same z, reordered from the last", {4, 4, 4, 4, 4, 4}, {}, true},
        {"z falling", {9, 5, 3, 0, -1, -8}, {}, false},
        {"z falling, two whole keys equal", {9, 5, 5, 0}, {7, 2, 2, 1}, false},
        {"z falling with a tie in arrival order", {9, 5, 5, 0}, {}, false},
        {"falling but for the last", {3, 2, 1, 7}, {}, false},
        {"two, falling", {1, 0}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        for (int z : c.z) parent->addChild(Node::create(), z);
        std::vector<Node*> children = childrenOf(parent);
        for (size_t i = 0; i < c.arrival.size(); ++i) children[i]->setOrderOfArrival(c.arrival[i]);
        if (c.reorderFromLast) {
            for (auto it = children.rbegin(); it != children.rend(); ++it) parent->reorderChild(*it, (*it)->getZOrder());
        }
        std::vector<Node*> expected = insertionSorted(children);
        parent->sortAllChildren();
        EXPECT_EQ(childrenOf(parent), expected);
    }
}

// Removals in a row (front to back, back to front, every other, random) leave the others in
// order; a removal whose exit callback removes a sibling still takes the child it was given.
class RemovingSibling : public Node {
public:
    void onExit() override {
        Node::onExit();
        if (sibling) sibling->removeFromParent();
    }
    Node* sibling = nullptr;
};

TEST_F(ChildOrderTest, RemovalsInARowTakeTheRightChildren) {
    enum Pattern { kFrontToBack, kBackToFront, kEveryOther, kRandom };
    for (Pattern pattern : {kFrontToBack, kBackToFront, kEveryOther, kRandom}) {
        Node* parent = Node::create();
        for (int i = 0; i < 200; ++i) parent->addChild(Node::create());
        std::vector<Node*> children = childrenOf(parent);
        std::vector<Node*> order = children;
        if (pattern == kBackToFront) std::reverse(order.begin(), order.end());
        if (pattern == kEveryOther) {
            std::vector<Node*> odd, even;
            for (size_t i = 0; i < order.size(); ++i) (i % 2 ? odd : even).push_back(order[i]);
            order = even;
            order.insert(order.end(), odd.begin(), odd.end());
        }
        if (pattern == kRandom) std::shuffle(order.begin(), order.end(), std::mt19937(7));
        std::vector<Node*> left = children;
        for (size_t i = 0; i < order.size(); ++i) {
            parent->removeChild(order[i]);
            std::erase(left, order[i]);
            if (i % 37 == 0) {
                ASSERT_EQ(childrenOf(parent), left) << "pattern " << pattern << ", step " << i;
            }
        }
        EXPECT_EQ(parent->getChildrenCount(), 0u);
    }

    // Removed from the front, then grown again: the freed front slots are taken back in order.
    Node* parent = Node::create();
    std::vector<Node*> kept;
    for (int i = 0; i < 64; ++i) parent->addChild(Node::create());
    std::vector<Node*> all = childrenOf(parent);
    for (int i = 0; i < 30; ++i) parent->removeChild(all[static_cast<size_t>(i)]);
    kept.assign(all.begin() + 30, all.end());
    for (int i = 0; i < 100; ++i) {
        Node* child = Node::create();
        parent->addChild(child);
        kept.push_back(child);
    }
    EXPECT_EQ(childrenOf(parent), kept);

    Node* running = Node::create();
    running->onEnter();
    auto* first = new RemovingSibling();
    first->autorelease();
    Node* second = Node::create();
    Node* third = Node::create();
    running->addChild(second);
    running->addChild(first);
    running->addChild(third);
    first->sibling = second;  // before it in the list: the first's index moves down by one
    running->removeChild(first);
    EXPECT_EQ(childrenOf(running), std::vector<Node*>{third});
    EXPECT_EQ(first->getParent(), nullptr);
    running->onExit();
}

// Removals find their child however the list got its order: sorted by z, reversed, changed
// through the list itself behind the parent's back, or after re-adding to another parent.
TEST_F(ChildOrderTest, RemovalsFindTheChildAfterSortsAndChangesToTheListItself) {
    std::mt19937 random(11);
    Node* parent = Node::create();
    for (int i = 0; i < 300; ++i) parent->addChild(Node::create(), static_cast<int>(random() % 20));
    parent->sortAllChildren();
    std::vector<Node*> left = childrenOf(parent);
    // Inserted in the middle and moved through the list, as a subclass may.
    Node* inserted = Node::create();
    parent->getChildren()->insertObject(inserted, 100);
    left.insert(left.begin() + 100, inserted);
    Node* moved = left[250];
    moved->retain();
    parent->getChildren()->removeObjectAtIndex(250);
    parent->getChildren()->insertObject(moved, 3);
    moved->release();
    left.erase(left.begin() + 250);
    left.insert(left.begin() + 3, moved);
    Node* stranger = Node::create();
    parent->removeChild(stranger);  // not a child: nothing happens
    std::vector<Node*> order = left;
    std::shuffle(order.begin(), order.end(), random);
    for (size_t i = 0; i < order.size(); ++i) {
        if (i == 150) {
            // Half-way, more children arrive and the rest is sorted again.
            for (int k = 0; k < 50; ++k) {
                Node* late = Node::create();
                parent->addChild(late, static_cast<int>(random() % 20));
                order.push_back(late);
            }
            parent->sortAllChildren();
            left = childrenOf(parent);
        }
        parent->removeChild(order[i]);
        std::erase(left, order[i]);
        ASSERT_EQ(order[i]->getParent(), nullptr) << "step " << i;
        if (i % 41 == 0) {
            ASSERT_EQ(childrenOf(parent), left) << "step " << i;
        }
    }
    EXPECT_EQ(parent->getChildrenCount(), 0u);

    // A child moved to another parent is found there, and no longer in the first.
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    for (int i = 0; i < 10; ++i) b->addChild(Node::create());
    a->addChild(child);
    a->removeChild(child, false);
    b->addChild(child);
    a->removeChild(child);
    EXPECT_EQ(child->getParent(), b);
    b->removeChild(child);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(b->getChildrenCount(), 10u);
}

}  // namespace

namespace {

// A child that notes its visits and exits in a shared log.
struct Event {
    char what;  // 'd' drawn, 'x' exit started, 'e' exit, 'c' cleanup
    Node* node;
    bool operator==(const Event& other) const { return what == other.what && node == other.node; }
};

class LoggingChild : public Node {
public:
    explicit LoggingChild(std::vector<Event>* log) : _log(log) {}
    void draw() override { _log->push_back({'d', this}); }
    void onExitTransitionDidStart() override {
        _log->push_back({'x', this});
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        _log->push_back({'e', this});
        Node::onExit();
    }
    void cleanup() override {
        _log->push_back({'c', this});
        Node::cleanup();
    }

private:
    std::vector<Event>* _log;
};

// The child list against a plain vector under thousands of random operations of every kind that
// changes or reads it: additions with random z and tags, removals of random children (directly,
// by tag, from the child, with and without cleanup), reorders, sorts, visits, reads through a list
// a caller kept from before the removals, insertions through the list itself, and clearing. After
// each, the list, the count, every index, the tag lookups, the order of visit and the order of the
// exit and cleanup callbacks are those the vector gives.
TEST_F(ChildOrderTest, RandomOperationsKeepTheListAPlainVectorWouldKeep) {
    std::mt19937 random(4);
    std::vector<Event> log;
    for (int round = 0; round < 4; ++round) {
        Node* parent = Node::create();
        parent->retain();  // across the drains below
        parent->onEnter();
        std::vector<Node*> model;
        bool dirty = false;
        auto make = [&] {
            auto* child = new LoggingChild(&log);
            child->autorelease();
            return child;
        };
        auto sortModel = [&] {
            if (!dirty) return;
            std::stable_sort(model.begin(), model.end(), [](Node* a, Node* b) {
                return a->getZOrder() < b->getZOrder() ||
                       (a->getZOrder() == b->getZOrder() && a->getOrderOfArrival() < b->getOrderOfArrival());
            });
            dirty = false;
        };
        auto exits = [](const std::vector<Node*>& nodes, bool cleanup) {
            std::vector<Event> out;
            for (Node* node : nodes) {
                out.push_back({'x', node});
                out.push_back({'e', node});
                if (cleanup) out.push_back({'c', node});
            }
            return out;
        };
        auto checkList = [&](int step) {
            ASSERT_EQ(parent->getChildrenCount(), model.size()) << "step " << step;
            ASSERT_EQ(childrenOf(parent), model) << "step " << step;
        };
        Array* kept = nullptr;  // a list a caller holds across the changes
        for (int step = 0; step < 3000; ++step) {
            const unsigned int what = static_cast<unsigned int>(random() % 100);
            log.clear();
            if (what < 30 || model.empty()) {
                Node* child = make();
                const int tag = static_cast<int>(random() % 50);
                parent->addChild(child, static_cast<int>(random() % 7) - 3, tag);
                model.push_back(child);
                dirty = true;
            } else if (what < 62) {
                Node* child = model[random() % model.size()];
                const bool cleanup = random() % 2 == 0;
                child->retain();
                switch (random() % 3) {
                    case 0: parent->removeChild(child, cleanup); break;
                    case 1: child->removeFromParentAndCleanup(cleanup); break;
                    default: {
                        // By tag: the first child in the list with it.
                        const int tag = child->getTag();
                        Node* first = *std::find_if(model.begin(), model.end(), [tag](Node* n) { return n->getTag() == tag; });
                        child->release();
                        child = first;
                        child->retain();
                        ASSERT_EQ(parent->getChildByTag(tag), child) << "step " << step;
                        parent->removeChildByTag(tag, cleanup);
                        break;
                    }
                }
                std::erase(model, child);
                ASSERT_EQ(log, exits({child}, cleanup)) << "step " << step;
                ASSERT_EQ(child->getParent(), nullptr) << "step " << step;
                child->release();
            } else if (what < 70) {
                Node* child = model[random() % model.size()];
                if (random() % 2) parent->reorderChild(child, static_cast<int>(random() % 7) - 3);
                else child->setZOrder(static_cast<int>(random() % 7) - 3);
                dirty = true;
            } else if (what < 76) {
                parent->sortAllChildren();
                sortModel();
                checkList(step);
            } else if (what < 82) {
                // The visit sorts by the arrivals it then resets: the vector is sorted first.
                sortModel();
                parent->visit();
                std::vector<Event> drawn;
                for (Node* node : model) drawn.push_back({'d', node});
                ASSERT_EQ(log, drawn) << "step " << step;
                checkList(step);
            } else if (what < 90) {
                checkList(step);
                if (random() % 2) kept = parent->getChildren();
            } else if (what < 94) {
                if (kept && kept == parent->getChildren()) {
                    // Read through the list kept from before: it shows what the vector holds.
                    ASSERT_EQ(kept->count(), model.size()) << "step " << step;
                    if (!model.empty()) {
                        const size_t index = random() % model.size();
                        ASSERT_EQ(kept->getObjectAtIndex(static_cast<unsigned>(index)), model[index]) << "step " << step;
                        ASSERT_EQ(kept->getIndexOfObject(model[index]), static_cast<unsigned>(index)) << "step " << step;
                    }
                }
            } else if (what < 97) {
                // A child put into the list itself, as a subclass may.
                Node* child = make();
                const size_t index = random() % (model.size() + 1);
                parent->getChildren()->insertObject(child, static_cast<unsigned>(index));
                child->setParent(parent);
                model.insert(model.begin() + static_cast<long>(index), child);
            } else if (what < 98) {
                const bool cleanup = random() % 2 == 0;
                std::vector<Node*> before = model;
                for (Node* node : before) node->retain();
                parent->removeAllChildrenWithCleanup(cleanup);
                ASSERT_EQ(log, exits(before, cleanup)) << "step " << step;
                for (Node* node : before) node->release();
                model.clear();
            } else {
                pool.drain();
            }
        }
        checkList(-1);
        parent->onExit();
        parent->removeAllChildren();
        parent->release();
        pool.drain();
    }
}

}  // namespace
