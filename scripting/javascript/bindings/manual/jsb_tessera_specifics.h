#pragma once
// The registration of the hand-written natives: run after the core classes and the extensions are
// registered (it writes to their prototypes and class objects), once per VM.
#include <jsapi.h>

// Defines every hand-written native on the global, "cc", the engine prototypes and class objects,
// and the constructor of the Set prototype. A class object that is missing gets nothing.
void register_tessera_specifics(JSContext* cx, JS::HandleObject global);

// Evaluates a short script text in the global scope of `object`'s realm (file name "(string)",
// line 1): its value, or undefined when the evaluation failed (the failure is cleared).
JS::Value evaluate_script_snippet(JSContext* cx, JS::HandleObject object, const char* text);
