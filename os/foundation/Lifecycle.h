#pragma once
// The application's life-cycle events, as the phone delivers them to the app delegate: the
// window losing or gaining focus (resign / become active), being minimised or restored
// (background / foreground). Windowed runs take them from the window; tests fire them.
// Main thread only.
#include <functional>

#include "os/foundation/Registration.h"

namespace os {

enum class LifecycleEvent { WillResignActive, DidBecomeActive, DidEnterBackground, WillEnterForeground };

using LifecycleListener = std::function<void(LifecycleEvent)>;
[[nodiscard]] Registration addLifecycleListener(LifecycleListener listener);
// Hands one event to every listener, in registration order.
void fireLifecycle(LifecycleEvent event);

}  // namespace os
