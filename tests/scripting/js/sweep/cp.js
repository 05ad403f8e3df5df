// Every member of cp called with hostile arguments (the sweep is in sweep.js).
require("sweep.js");
assert(__testHost.openView(), "a headless GL view");

test("every call on cp returns or raises a catchable error", function () {
    assert(sweepNamespace(cp) > 0, "calls were made");
    sweepCheck();
});
