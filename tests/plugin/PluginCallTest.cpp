/*
 * Follows calls from a protocol object to its native plugin, which is found through a binding
 * between the two and called by method name. The test plugin writes down each call with its
 * arguments, and the tests compare that list, the answers and the log lines. Calls that can't be
 * delivered give default answers. Other tests cover the binding itself, with its reference counts,
 * and the type names and hashes the bindings depend on. The list of calls is shared, so it is
 * emptied before each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

#include "plugin/protocols/PluginManager.h"
#include "plugin/protocols/PluginParam.h"
#include "plugin/protocols/PluginProtocol.h"
#include "plugin/protocols/PluginUtilsIOS.h"
#include "plugin/protocols/ProtocolUser.h"
#include "tests/plugin/support/TestPlugins.h"
#include "tessera/base/TypeInfo.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace tessera::plugin;

class PluginCallTest : public ::testing::Test {
 protected:
  // The fixture holds user_ as a plain pointer and does not delete it. The manager hands it out
  // and is ended in TearDown, so it must not be used after that.
  void SetUp() override {
    plugin_test::registerTestPlugins();
    plugin_test::calls().clear();
    user_ = dynamic_cast<ProtocolUser*>(PluginManager::getInstance()->loadPlugin("TestUserPlugin"));
    ASSERT_NE(user_, nullptr);
  }
  void TearDown() override { PluginManager::end(); }

  std::vector<std::string> calls() const { return plugin_test::calls(); }

  vorta::test::ScopedLogCapture logs_;
  ProtocolUser* user_ = nullptr;
};

TEST_F(PluginCallTest, ParametersReachThePluginByCountAsNothingOneValueOrAParamDictionary) {
  PluginParam five(5);
  PluginParam x("x");
  PluginParam abc("abc");
  PluginParam half(0.5f);
  PluginParam yes(true);
  PluginParam emptyMap(StringMap{});
  PluginParam urlMap(StringMap{{"url", "x"}});
  struct Case {
    std::vector<PluginParam*> params;
    std::string call;
  };
  // No parameter calls "m"; one or more call "m:" with a single argument. A lone parameter is
  // passed as it is, a lone null as nil. Two or more become a dictionary with keys Param1, Param2
  // and so on, and the first null ends the list: {5, null, "x"} gives only Param1, and {null, "x"}
  // an empty dictionary.
  const Case cases[] = {
      {{}, "TestUserPlugin.m()"},
      {{&abc}, "TestUserPlugin.m:(\"abc\")"},
      {{&five}, "TestUserPlugin.m:(int 5)"},
      {{&half}, "TestUserPlugin.m:(real 0.5)"},
      {{&yes}, "TestUserPlugin.m:(bool 1)"},
      {{&urlMap}, "TestUserPlugin.m:({url: \"x\"})"},
      {{&emptyMap}, "TestUserPlugin.m:({})"},
      {{nullptr}, "TestUserPlugin.m:(nil)"},
      {{&five, &x}, "TestUserPlugin.m:({Param1: int 5, Param2: \"x\"})"},
      {{&five, nullptr, &x}, "TestUserPlugin.m:({Param1: int 5})"},
      {{nullptr, &x}, "TestUserPlugin.m:({})"},
      {{&five, &urlMap}, "TestUserPlugin.m:({Param1: int 5, Param2: {url: \"x\"}})"},
  };
  for (const Case& c : cases) {
    // The list grows with every call, so it is emptied to hold just this case's.
    plugin_test::calls().clear();
    user_->callFuncWithParam("m", c.params);
    EXPECT_EQ(calls(), std::vector<std::string>{c.call});
  }
  // The listed parameters stay the caller's and unchanged.
  EXPECT_EQ(five.getIntValue(), 5);
  EXPECT_EQ(urlMap.getStrMapValue().at("url"), "x");
}

TEST_F(PluginCallTest, TypedFormsReadTheAnswerAndDefaultWhenThePluginDoesNotAnswer) {
  EXPECT_EQ(user_->callIntFuncWithParam("answer", {}), 42);
  EXPECT_FLOAT_EQ(user_->callFloatFuncWithParam("half", {}), 0.5f);
  EXPECT_TRUE(user_->callBoolFuncWithParam("yes", {}));
  EXPECT_EQ(user_->callStringFuncWithParam("word", {}), "text");

  PluginParam one(1);
  EXPECT_EQ(user_->callStringFuncWithParam("nothere", {}), "");
  // A parameter adds the colon to the name that is looked up, which is why the log is expected to
  // have both 'nothere' and 'nothere:'.
  EXPECT_EQ(user_->callIntFuncWithParam("nothere", {&one}), 0);
  EXPECT_EQ(user_->callFloatFuncWithParam("nothere", {}), 0.0f);
  EXPECT_FALSE(user_->callBoolFuncWithParam("nothere", {}));
  EXPECT_TRUE(logs_.contains("Plugin-x: Can't find function 'nothere' in class 'TestUserPlugin'"));
  EXPECT_TRUE(logs_.contains("Plugin-x: Can't find function 'nothere:' in class 'TestUserPlugin'"));
  // A null or empty name calls nothing and logs nothing.
  logs_.clear();
  EXPECT_EQ(PluginUtilsIOS::invokeIntByName(user_, nullptr), 0);
  EXPECT_EQ(PluginUtilsIOS::invokeStringByName(user_, ""), "");
  EXPECT_TRUE(logs_.lines().empty());
}

TEST_F(PluginCallTest, TheProtocolOperationsGoThroughTheNamedMethods) {
  EXPECT_EQ(user_->getPluginVersion(), "plugin-1");
  EXPECT_EQ(user_->getSDKVersion(), "sdk-1");
  EXPECT_STREQ(user_->getPluginName(), "TestUserPlugin");
  user_->setDebugMode(true);
  user_->setDebugMode(false);
  EXPECT_FALSE(user_->isLogined());
  user_->login();
  // A plain boolean answer reads as itself.
  EXPECT_TRUE(user_->isLogined());
  EXPECT_EQ(user_->getSessionID(), "session-1");
  // The list has no entry for getPluginName or for either isLogined call.
  EXPECT_EQ(calls(), (std::vector<std::string>{"TestUserPlugin.getPluginVersion()", "TestUserPlugin.getSDKVersion()",
                                               "TestUserPlugin.setDebugMode:(bool 1)",
                                               "TestUserPlugin.setDebugMode:(bool 0)", "TestUserPlugin.login()",
                                               "TestUserPlugin.getSessionID()"}));
}

TEST_F(PluginCallTest, AProtocolWithoutItsPluginLogsAndAnswersDefaults) {
  // Made by hand and given only a name: no native plugin is bound to it, so calls stop before any
  // plugin and every typed answer is its default.
  ProtocolUser loose;
  loose.setPluginName("Loose");
  PluginParam one(1);
  loose.callFuncWithParam("m", {&one});
  EXPECT_EQ(loose.callIntFuncWithParam("answer", {}), 0);
  EXPECT_EQ(loose.getSDKVersion(), "");
  EXPECT_EQ(loose.getPluginVersion(), "");
  EXPECT_FALSE(loose.isLogined());
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(logs_.contains("Plugin-x: Can't find OC data for plugin : Loose"));
  EXPECT_TRUE(logs_.contains("Plugin-x: Plugin Loose not right initilized"));
  // One of the lines names the protocol by its address and not its name, so the expected text is
  // printed with the same %p.
  char byAddress[64];
  std::snprintf(byAddress, sizeof byAddress, "Plugin-x: Plugin %p not right initilized", static_cast<void*>(&loose));
  EXPECT_TRUE(logs_.contains(byAddress));
}

TEST_F(PluginCallTest, TheLogLineHasItsPrefixAndAtMost255CharactersOfMessage) {
  // Drops what loading the plugin may have logged, so that the two lines can be found by index.
  logs_.clear();
  PluginUtilsIOS::pluginLog("value %d", 7);
  std::string longText(300, 'a');
  PluginUtilsIOS::pluginLog("%s", longText.c_str());
  auto lines = logs_.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Plugin-x: value 7");
  // The limit covers the message alone: 300 characters are cut to 255, and the 10 of the prefix
  // come on top.
  EXPECT_EQ(lines[1], "Plugin-x: " + std::string(255, 'a'));
}

TEST_F(PluginCallTest, RebindingReleasesTheEarlierPluginAndUnbindingForgetsBothSides) {
  PluginOCData* data = PluginUtilsIOS::nativeDataOf(user_);
  ASSERT_NE(data, nullptr);
  // A reference of the test's own, which keeps the plugin alive past the rebinding. With the
  // binding's it makes the count of 2 below.
  os::Ref<os::Object> first = data->obj;
  EXPECT_EQ(PluginUtilsIOS::protocolOf(first.get()), user_);
  EXPECT_EQ(first->retainCount(), 2);

  auto second = os::runtime::classNamed("TestUserPlugin")->create();
  // Binding again lets go of the first plugin, whose count drops to the test's 1, and removes its
  // way back to the protocol; only the second now leads to user_.
  PluginUtilsIOS::bindNativePlugin(user_, second, "TestUserPlugin");
  EXPECT_EQ(first->retainCount(), 1);
  EXPECT_EQ(PluginUtilsIOS::protocolOf(first.get()), nullptr);
  EXPECT_EQ(PluginUtilsIOS::protocolOf(second.get()), user_);

  PluginUtilsIOS::unbindNativePlugin(user_);
  EXPECT_EQ(PluginUtilsIOS::nativeDataOf(user_), nullptr);
  EXPECT_EQ(PluginUtilsIOS::protocolOf(second.get()), nullptr);
  // Only the test's own reference is left, so unbinding has released the plugin.
  EXPECT_EQ(second->retainCount(), 1);
  PluginUtilsIOS::unbindNativePlugin(user_);  // unbound: nothing
}

}  // namespace

namespace {

// The plugin bindings key their classes by these names; the hash is the host's type-name hash.
TEST(PluginTypeNames, NativeTypesAreSpelledAsTheBindingsKeyThem) {
  // The mangled form of a nested name: N, each part after its length (7 for tessera, 6 for plugin,
  // 11 for PluginParam), then E. Renaming a class or moving it to another namespace changes the
  // key.
  EXPECT_STREQ(typeid(tessera::plugin::PluginParam).name(), "N7tessera6plugin11PluginParamE");
  EXPECT_STREQ(typeid(tessera::plugin::ProtocolUser).name(), "N7tessera6plugin12ProtocolUserE");
  struct Case {
    const char* name;
    uint32_t id;
  };
  // The hash ignores case: "a" and "A" both give 65, the code of 'A', and "abc" equals "ABC". The
  // empty name gives 0. Names that differ only in case therefore share an id.
  const Case cases[] = {{"", 0u}, {"a", 65u}, {"A", 65u}, {"abc", 1688251520u}, {"ABC", 1688251520u},
                        {"N7tessera6plugin12ProtocolUserE", 3844284972u}};
  for (const Case& c : cases) EXPECT_EQ(type_name_hash(c.name), c.id) << c.name;
}

}  // namespace
