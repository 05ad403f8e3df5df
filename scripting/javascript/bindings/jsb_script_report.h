#pragma once
// Failure reports of the physics and GL namespaces, which are called from scripts only: the
// log's "File" and "Line" name the script line that made the call.
#include <jsapi.h>

// The report of jsb_report_failure, naming the innermost running script's file and line; without
// a running script (a call from native code), `nativeFile` and line 0.
void jsb_report_script_failure(JSContext* cx, const char* nativeFile, const char* function, const char* message);
