#pragma once
// The failure convention of the host and the bindings: two engine log lines (where, then the
// message), then the message raised as a script error unless an exception is already pending (the
// first failure is the one the script sees), then the caller returns its failure value.
#include <jsapi.h>

// Logs "jsb: ERROR: File %s: Line: %d, Function: %s" and `message`, then reports `message` on `cx`
// when nothing is pending. The message is text, never a format.
void jsb_report_failure(JSContext* cx, const char* file, int line, const char* function,
                        const char* message);

// The one precondition check: on failure, the report above naming `function`, then
// `return ret_value`. __FILE__ is relative to the repository (the scripting targets map the source
// prefix away).
#define JSB_PRECONDITION3(condition, cx, ret_value, function, message)                \
    do {                                                                              \
        if (!(condition)) {                                                           \
            jsb_report_failure((cx), __FILE__, __LINE__, (function), (message));     \
            return ret_value;                                                         \
        }                                                                             \
    } while (0)

// The same for a hand-written native, which is named after its own function.
#define JSB_PRECONDITION2(condition, cx, ret_value, message) \
    JSB_PRECONDITION3(condition, cx, ret_value, __FUNCTION__, message)
