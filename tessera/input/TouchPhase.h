#pragma once
// The phase of a touch batch in the engine: the touch source's own type, kept from the window
// input to the script event.
#include "os/input/TouchPhase.h"

namespace tessera {

using TouchPhase = os::input::TouchPhase;
inline constexpr TouchPhase kTouchBegan = TouchPhase::Began;
inline constexpr TouchPhase kTouchMoved = TouchPhase::Moved;
inline constexpr TouchPhase kTouchEnded = TouchPhase::Ended;
inline constexpr TouchPhase kTouchCancelled = TouchPhase::Cancelled;

}  // namespace tessera
