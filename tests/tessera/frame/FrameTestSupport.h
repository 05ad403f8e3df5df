#pragma once
// Shared pieces of the frame-machinery tests: the one platform view of the process on the headless
// context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tessera/base/Object.h"
#include "tessera/base/ScriptEngineManager.h"
#include "tests/support/engine/RecordingScriptEngine.h"
#include "tests/support/engine/ScopedAutoreleasePool.h"

namespace tessera {
class CCEAGLView;
}

namespace frametest {

// The process's platform view: 320 x 480 points at scale 2 (640 x 960 pixels, RGBA8 + depth 16) on
// the headless test context, in the window and given to the director. Made again when another
// view took its place. Null when there is no GL.
tessera::CCEAGLView* mainView();

}  // namespace frametest
