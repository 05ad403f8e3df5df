#pragma once
// The phase of a batch of touches: one type from the touch source through the GL view, the view
// protocol and the touch dispatcher to the script event.
namespace os::input {

enum class TouchPhase { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

}  // namespace os::input
