/*
 * Picks the location a failure is logged under, then makes exactly one jsb_report_failure call.
 */
#include "scripting/javascript/bindings/jsb_script_report.h"

#include "scripting/javascript/bindings/jsb_precondition.h"

void jsb_report_script_failure(JSContext* cx, const char* nativeFile, const char* function, const char* message) {
    // Keeps the filename text alive until the report below has used it.
    JS::AutoFilename script;
    unsigned line = 0;
    // A caller without a filename also falls back to nativeFile.
    if (cx != nullptr && JS::DescribeScriptedCaller(cx, &script, &line) && script.get() != nullptr) {
        jsb_report_failure(cx, script.get(), static_cast<int>(line), function, message);
        return;
    }
    jsb_report_failure(cx, nativeFile, 0, function, message);
}
