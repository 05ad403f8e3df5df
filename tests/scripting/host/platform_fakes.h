#pragma once
// The platform fakes of the JS test host: the account, kit and log servers on loopback with the
// client's settings pointed at them, the account fake's user remembered on this device, and the
// kit's screens recorded (a payment page ends when the script says how).
#include <jsapi.h>

// Defines on `testHost`:
//   platformFakes()                 starts the three fakes once (kept for the run), points the
//                                   settings at them and remembers the account fake's user;
//                                   returns {account, kit, log, userId, token}
//   platformRequests(name)          the JSON text of what the fake "account", "kit" or "log" saw
//   platformPayments()              the JSON text of the order serials the payment page was
//                                   opened with, in order
//   finishPayment(result, error)    the open payment page reports its buy result
bool registerPlatformFakes(JSContext* cx, JS::HandleObject testHost);
// Stops the fakes (at the end of the run).
void stopPlatformFakes();
