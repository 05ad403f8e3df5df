/*
 * Checks that the JavaScript engine starts, runs a small script, returns its result as text and
 * shuts down again.
 */
#include <gtest/gtest.h>

#include <js/CompilationAndEvaluation.h>
#include <js/Initialization.h>
#include <js/SourceText.h>
#include <jsapi.h>

namespace {

TEST(MozjsSmoke, EvaluatesAScript) {
  ASSERT_TRUE(JS_Init());
  JSContext* cx = JS_NewContext(8L * 1024 * 1024);
  ASSERT_NE(cx, nullptr);
  ASSERT_TRUE(JS::InitSelfHostedCode(cx));
  {
    // The inner block ends the roots and the realm before the context is destroyed, which requires
    // them gone.
    JS::RealmOptions options;
    // Static, because the global object keeps pointing to its class.
    static JSClass globalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};
    JS::RootedObject global(cx, JS_NewGlobalObject(cx, &globalClass, nullptr, JS::FireOnNewGlobalHook, options));
    ASSERT_NE(global, nullptr);
    JSAutoRealm ar(cx, global);
    // The last expression is the script's result: 1 + 2 + ... + 10 = 55.
    const char* code = "var s = 0; for (var i = 1; i <= 10; i++) s += i; 'sum=' + s";
    JS::CompileOptions opts(cx);
    opts.setFileAndLine("smoke.js", 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    // Borrowed leaves the literal's memory with the test.
    ASSERT_TRUE(source.init(cx, code, strlen(code), JS::SourceOwnership::Borrowed));
    JS::RootedValue rval(cx);
    ASSERT_TRUE(JS::Evaluate(cx, opts, source, &rval));
    ASSERT_TRUE(rval.isString());
    JS::UniqueChars text = JS_EncodeStringToUTF8(cx, JS::RootedString(cx, rval.toString()));
    EXPECT_STREQ(text.get(), "sum=55");
  }
  JS_DestroyContext(cx);
  JS_ShutDown();
}

}  // namespace
