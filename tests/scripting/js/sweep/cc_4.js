// Every member of cc (part 4 of 6) called with hostile arguments (the sweep is in sweep.js).
require("sweep.js");
assert(__testHost.openView(), "a headless GL view");

test("every call on cc (part 4 of 6) returns or raises a catchable error", function () {
    assert(sweepNamespace(cc, 3, 6) > 0, "calls were made");
    sweepCheck();
});
