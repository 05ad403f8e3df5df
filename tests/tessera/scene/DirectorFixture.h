#pragma once
// The shared director fixture with the scene tests' event log.
#include "tests/support/engine/DirectorTest.h"
#include "tests/tessera/scene/SceneTestSupport.h"

namespace scene_test {

class DirectorFixture : public vorta::test::DirectorTest {
protected:
    Log log;
};

}  // namespace scene_test
