/*
 * Brackets each test with a director fetched after the GL set-up and ended, with one last loop
 * pass, before the GL tear-down.
 */
#include "tests/support/engine/DirectorTest.h"

namespace vorta::test {

void DirectorTest::SetUp() {
    HeadlessGLTest::SetUp();
    director = tessera::Director::getInstance();
}

void DirectorTest::TearDown() {
    tessera::Director* current = tessera::Director::getInstance();
    current->end();
    current->mainLoop();
    HeadlessGLTest::TearDown();
}

void DirectorTest::frame(double seconds) {
    clock.clock().advance(seconds);
    tessera::Director::getInstance()->mainLoop();
}

}  // namespace vorta::test
