/*
 * Starts SpiderMonkey once for the process and gives each call a new context and global object, so
 * no script sees another's variables. A script that fails to compile, throws or has no text form
 * gives no value.
 */
#include "tests/REZuzIravurev/Forum/ScriptEvaluation.h"

#include <cstdlib>

#include <js/CompilationAndEvaluation.h>
#include <js/Conversions.h>
#include <js/Initialization.h>
#include <js/SourceText.h>
#include <jsapi.h>

namespace forumtest {

std::optional<std::string> evaluateInScriptEngine(const std::string& code) {
  static const bool initialised = [] {
    if (!JS_Init()) return false;
    std::atexit(JS_ShutDown);  // once per process, ended at exit
    return true;
  }();
  if (!initialised) return std::nullopt;
  JSContext* cx = JS_NewContext(8L * 1024 * 1024);
  if (!cx) return std::nullopt;
  std::optional<std::string> out;
  // The rooted values and the realm live inside this block, so they are gone before the context is
  // destroyed.
  if (JS::InitSelfHostedCode(cx)) {
    static JSClass globalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};
    JS::RealmOptions options;
    JS::RootedObject global(cx, JS_NewGlobalObject(cx, &globalClass, nullptr, JS::FireOnNewGlobalHook, options));
    if (global) {
      JSAutoRealm realm(cx, global);
      JS::CompileOptions compile(cx);
      compile.setFileAndLine("page.js", 1);
      JS::SourceText<mozilla::Utf8Unit> source;
      JS::RootedValue result(cx);
      // Borrowed means the engine reads code in place without taking ownership.
      if (source.init(cx, code.data(), code.size(), JS::SourceOwnership::Borrowed) &&
          JS::Evaluate(cx, compile, source, &result)) {
        JS::RootedString text(cx, JS::ToString(cx, result));
        // Built from a C string, so the text ends at the first NUL.
        if (JS::UniqueChars utf8 = text ? JS_EncodeStringToUTF8(cx, text) : nullptr) out = std::string(utf8.get());
      }
      JS_ClearPendingException(cx);
    }
  }
  JS_DestroyContext(cx);
  return out;
}

}  // namespace forumtest
