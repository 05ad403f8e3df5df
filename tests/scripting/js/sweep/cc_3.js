// Every member of cc (part 3 of 6) called with hostile arguments (the sweep is in sweep.js).
require("sweep.js");
assert(__testHost.openView(), "a headless GL view");

test("every call on cc (part 3 of 6) returns or raises a catchable error", function () {
    assert(sweepNamespace(cc, 2, 6) > 0, "calls were made");
    sweepCheck();
});
