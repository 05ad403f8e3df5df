#pragma once
// Helpers shared by the foundation tests.
#include <gtest/gtest.h>

#include "tessera/base/Clonable.h"
#include "tessera/base/Object.h"
#include "tessera/base/PoolManager.h"

namespace tessera::test {

// An object that tells when it is destroyed.
class Probe : public Object {
public:
    explicit Probe(int* destroyed = nullptr) : _destroyed(destroyed) {}
    ~Probe() override {
        if (_destroyed != nullptr) {
            ++*_destroyed;
        }
    }

private:
    int* _destroyed;
};

// A clonable object (the copy is autoreleased, as every clone is).
class ClonableProbe : public Object, public Clonable {
public:
    Object* clone() override { return (new ClonableProbe())->autorelease(); }
};

// Every test starts and ends with an empty pool manager, so no autoreleased object of one test
// reaches the next.
class FoundationTest : public ::testing::Test {
protected:
    void SetUp() override { PoolManager::purgePoolManager(); }
    void TearDown() override { PoolManager::purgePoolManager(); }
};

}  // namespace tessera::test
