// vorta_jsc: writes the precompiled form (".jsc") of a script file.
//
//   vorta_jsc [--name NAME] [-o OUTPUT] INPUT.js
//
// OUTPUT defaults to INPUT with its extension replaced by ".jsc" (the name the host looks for).
// NAME is the file name error reports of the precompiled script carry; it defaults to INPUT as
// given. A precompiled script runs only in a build whose script engine version matches.
#include <js/CompilationAndEvaluation.h>
#include <js/Context.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/Initialization.h>
#include <js/Realm.h>
#include <jsapi.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "os/foundation/Paths.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/jsc_container.h"

namespace {

// Exit status 2 stands for bad usage, files that cannot be read or written and an engine that
// cannot start; 1 is kept for a script that does not compile.
int usage() {
    std::fprintf(stderr, "usage: vorta_jsc [--name NAME] [-o OUTPUT] INPUT.js\n");
    return 2;
}

// Takes the exception off the context and prints it as file:line:message. When there is none, or
// no report can be built from it, a general message is printed.
void printPendingError(JSContext* cx) {
    JS::ExceptionStack exception(cx);
    if (!JS::StealPendingExceptionStack(cx, &exception)) {
        std::fprintf(stderr, "vorta_jsc: the script does not compile\n");
        return;
    }
    JS::ErrorReportBuilder builder(cx);
    // NoSideEffects keeps script code, such as a toString method, from running while the message
    // is built.
    if (!builder.init(cx, exception, JS::ErrorReportBuilder::NoSideEffects)) {
        std::fprintf(stderr, "vorta_jsc: the script does not compile\n");
        return;
    }
    const JSErrorReport* report = builder.report();
    std::fprintf(stderr, "%s:%u:%s\n", report && report->filename ? report->filename : "?",
                 report ? report->lineno : 0u,
                 builder.toStringResult() ? builder.toStringResult().c_str() : "");
}

int compile(JSContext* cx, const std::string& input, const std::string& output,
            const std::string& name) {
    std::string source;
    if (!os::readFile(input, source)) {
        std::fprintf(stderr, "vorta_jsc: cannot read %s\n", input.c_str());
        return 2;
    }
    // Compiling needs a realm, and a realm needs a global object; this bare one serves for that
    // alone.
    static const JSClass globalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps,
                                        nullptr,  nullptr,              nullptr};
    JS::RealmOptions options;
    JS::RootedObject global(cx, JS_NewGlobalObject(cx, &globalClass, nullptr,
                                                   JS::FireOnNewGlobalHook, options));
    if (!global) {
        std::fprintf(stderr, "vorta_jsc: the script engine cannot start\n");
        return 2;
    }
    JSAutoRealm realm(cx, global);
    std::vector<uint8_t> bytes;
    if (!jsc_encode(cx, source.data(), source.size(), name.c_str(), bytes)) {
        printPendingError(cx);
        return 1;
    }
    // Reached only after encoding succeeded, so a script that does not compile leaves an existing
    // output file untouched.
    if (!os::writeFileAtomically(output, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "vorta_jsc: cannot write %s\n", output.c_str());
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string input, output, name;
    // An option takes the next argument as its value. An option in last place has none and falls
    // through to the usage message, as do unknown options and a second input.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            output = argv[++i];
        } else if (std::strcmp(argv[i], "--name") == 0 && i + 1 < argc) {
            name = argv[++i];
        } else if (argv[i][0] == '-' || !input.empty()) {
            return usage();
        } else {
            input = argv[i];
        }
    }
    if (input.empty()) {
        return usage();
    }
    if (output.empty()) {
        output = jsc_name_for_path(input);
    }
    if (name.empty()) {
        name = input;
    }

    ScriptingCore::initProcess();
    // The argument limits the engine's heap to 8 MiB. Self-hosted code must be initialised before
    // compile creates its global.
    JSContext* cx = JS_NewContext(8u * 1024 * 1024);
    if (cx == nullptr || !JS::InitSelfHostedCode(cx)) {
        std::fprintf(stderr, "vorta_jsc: the script engine cannot start\n");
        return 2;
    }
    int status = compile(cx, input, output, name);
    // The roots and the entered realm live inside compile and are gone by now, as they must be
    // before the context is destroyed.
    JS_DestroyContext(cx);
    return status;
}
