// Every member of plugin called with hostile arguments (the sweep is in sweep.js).
require("sweep.js");
assert(__testHost.openView(), "a headless GL view");

test("every call on plugin returns or raises a catchable error", function () {
    assert(sweepNamespace(plugin) > 0, "calls were made");
    sweepCheck();
});
