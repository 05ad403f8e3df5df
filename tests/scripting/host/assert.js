// The JS test host's assert library, loaded into every VM before the test file.
//
//   test("name", function () { assert.equal(1 + 1, 2); });
//
// A test passes when its function returns without throwing. The results go to the host, which
// keeps the counts across VM restarts and prints "N passed, N failed" at the end.
(function (global) {
    "use strict";

    function show(value) {
        if (typeof value === "string") return JSON.stringify(value);
        if (typeof value === "function") return "function " + (value.name || "");
        try {
            var text = JSON.stringify(value);
            return text === undefined ? String(value) : text;
        } catch (e) {
            return String(value);
        }
    }

    function AssertionError(message) {
        this.message = message;
    }
    AssertionError.prototype = Object.create(Error.prototype);
    AssertionError.prototype.name = "AssertionError";

    function fail(message, detail) {
        throw new AssertionError(message ? message + ": " + detail : detail);
    }

    function assert(condition, message) {
        if (!condition) fail(message, "expected a true value, got " + show(condition));
    }

    assert.equal = function (actual, expected, message) {
        if (!Object.is(actual, expected) && !(actual === expected)) {
            fail(message, "expected " + show(expected) + ", got " + show(actual));
        }
    };

    assert.notEqual = function (actual, unexpected, message) {
        if (Object.is(actual, unexpected)) fail(message, "did not expect " + show(actual));
    };

    assert.deepEqual = function (actual, expected, message) {
        if (show(actual) !== show(expected)) {
            fail(message, "expected " + show(expected) + ", got " + show(actual));
        }
    };

    // Calls fn, which must throw; `expected` (optional) is the exact message or a RegExp.
    assert.throws = function (fn, expected, message) {
        try {
            fn();
        } catch (e) {
            var text = e && e.message !== undefined ? e.message : String(e);
            if (expected instanceof RegExp ? !expected.test(text)
                                           : expected !== undefined && text !== expected) {
                fail(message, "expected the error " + show(String(expected)) + ", got " + show(text));
            }
            return e;
        }
        fail(message, "expected an error, none was thrown");
    };

    global.assert = assert;

    global.test = function (name, fn) {
        try {
            fn();
            __testHost.report(name, true, "");
        } catch (e) {
            var where = e && e.lineNumber ? " (line " + e.lineNumber + ")" : "";
            __testHost.report(name, false, (e && e.message !== undefined ? e.message : String(e)) + where);
        }
    };
})(this);
