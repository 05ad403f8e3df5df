/*
 * Registering and firing share one listener list, made on first use, so a listener can be added
 * during static initialisation.
 */
#include "os/foundation/Lifecycle.h"

#include "os/foundation/ListenerList.h"

namespace os {

namespace {
ListenerList<LifecycleEvent>& listeners() {
  static ListenerList<LifecycleEvent> all;
  return all;
}
}  // namespace

Registration addLifecycleListener(LifecycleListener listener) { return listeners().add(std::move(listener)); }

void fireLifecycle(LifecycleEvent event) { listeners().call(event); }

}  // namespace os
