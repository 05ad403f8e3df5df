// The scene-reader glue from the engine side: a document whose root class name is empty gets the
// script layer, which answers the document's callbacks with its own and calls nothing while it
// has no owner.
#include <gtest/gtest.h>

#include "extensions/CCBReader/CCBReader.h"
#include "extensions/GUI/control/ControlButton.h"
#include "scripting/javascript/bindings/classes/jsb_tessera_classes.h"
#include "scripting/javascript/bindings/extension/js_bindings_ccbreader.h"
#include "scripting/javascript/bindings/extension/jsb_tessera_extension_classes.h"
#include "scripting/javascript/bindings/js_proxy.h"
#include "tessera/menus/MenuItem.h"
#include "tessera/platform/FileUtils.h"
#include "tests/scripting/ScriptTestSupport.h"

namespace {

class SceneReaderGlueTest : public scripting_test::CoreScriptTest {
protected:
    void SetUp() override {
        scripting_test::addRegistrationOnce(register_all_tessera);
        scripting_test::addRegistrationOnce(register_extension_classes);
        scripting_test::addRegistrationOnce(register_tesserabuilder_glue);
        CoreScriptTest::SetUp();
        tessera::FileUtils::getInstance()->addSearchPath(VORTA_CCBI_FIXTURES);
    }
    template <class T>
    T* nativeOf(const char* code) {
        JS::RootedValue value(cx());
        if (!eval(code, &value) || !value.isObject()) return nullptr;
        return js_proxy_native_as<T>(js_proxy_for_jsobject(&value.toObject()));
    }
};

TEST_F(SceneReaderGlueTest, TheScriptLayerAnswersCallbacksByTheLastNameWithoutColons) {
    vorta::test::ScopedLogCapture log;
    auto* root = nativeOf<tessera::Node>("cc._Reader.create().load('proxyroot')");
    auto* proxy = dynamic_cast<CCBScriptCallbackProxy*>(root);
    ASSERT_NE(proxy, nullptr) << takeException();
    // "onTap:" then "on:Press:" were resolved: every callback now names the last one.
    EXPECT_EQ(proxy->getCallbackName(), "onPress");
    EXPECT_TRUE(proxy->getJSOwner().isUndefined());

    auto* menu = static_cast<tessera::Node*>(proxy->getChildren()->getObjectAtIndex(0));
    auto* item = dynamic_cast<tessera::MenuItem*>(static_cast<tessera::Node*>(menu->getChildren()->getObjectAtIndex(0)));
    auto* button =
        dynamic_cast<tessera::extension::ControlButton*>(static_cast<tessera::Node*>(proxy->getChildren()->getObjectAtIndex(1)));
    ASSERT_NE(item, nullptr);
    ASSERT_NE(button, nullptr);
    // Without an owner the callbacks call nothing.
    log.clear();
    item->activate();
    button->sendActionsForControlEvents(tessera::extension::Control::TOUCH_UP_INSIDE);
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    EXPECT_TRUE(log.lines().empty()) << log.text();

    tessera::extension::CCBSelectorResolver* copy = proxy->createNew();
    auto* copied = dynamic_cast<CCBScriptCallbackProxy*>(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->getJSOwner().isUndefined());
    copied->release();
}

}  // namespace
