// Script delegates driven from the engine side: an edit box's events reach the script's functions
// with the box and the text (an emptied box's as null), a plain delegate object survives moving
// collections, and a replaced delegate's object is unrooted with its forwarder; the script object
// of a native used as delegate is not rooted by the forwarder.
#include <gtest/gtest.h>

#include "extensions/GUI/editbox/EditBox.h"
#include "scripting/javascript/bindings/classes/jsb_tessera_classes.h"
#include "scripting/javascript/bindings/extension/jsb_tessera_extension_classes.h"
#include "scripting/javascript/bindings/extension/jsb_tessera_extension_manual.h"
#include "scripting/javascript/bindings/js_proxy.h"
#include "tessera/base/PoolManager.h"
#include "tests/scripting/ScriptTestSupport.h"

namespace {

using scripting_test::WeakObserver;
using tessera::extension::EditBox;

class ExtensionDelegateTest : public scripting_test::CoreScriptTest {
protected:
    void SetUp() override {
        // After the core classes, whose prototypes the extension classes extend.
        scripting_test::addRegistrationOnce(register_all_tessera);
        scripting_test::addRegistrationOnce(register_extension_classes);
        scripting_test::addRegistrationOnce(register_extension_manual);
        CoreScriptTest::SetUp();
    }
    // The native of a script value that is a bound object.
    template <class T>
    T* nativeOf(const char* code) {
        JS::RootedValue value(cx());
        if (!eval(code, &value) || !value.isObject()) return nullptr;
        return js_proxy_native_as<T>(js_proxy_for_jsobject(&value.toObject()));
    }
};

TEST_F(ExtensionDelegateTest, EditBoxEventsReachTheScriptWithTheBoxAndTheText) {
    evalString(
        "var heard = [];"
        "var box = cc.EditBox.create({width: 100, height: 30}, cc.Scale9Sprite.create());"
        "box.setDelegate({"
        "  editBoxEditingDidBegin: function (b) { heard.push('begin:' + (b === box)); },"
        "  editBoxTextChanged: function (b, text) { heard.push('text:' + text); },"
        "  editBoxEditingDidEnd: function (b) { heard.push('end'); },"
        "  editBoxReturn: function (b) { heard.push('return'); },"
        "}); 0");
    EditBox* box = nativeOf<EditBox>("box");
    ASSERT_NE(box, nullptr);
    box->retain();
    ASSERT_NE(box->getDelegate(), nullptr);
    scripting_test::shrinkingGC(cx());
    box->getDelegate()->editBoxEditingDidBegin(box);
    box->getDelegate()->editBoxTextChanged(box, "ab");
    box->getDelegate()->editBoxTextChanged(box, "");
    box->getDelegate()->editBoxEditingDidEnd(box);
    box->getDelegate()->editBoxReturn(box);
    EXPECT_EQ(evalString("heard.join(',')"), "begin:true,text:ab,text:null,end,return");
    box->release();
}

TEST_F(ExtensionDelegateTest, AReplacedDelegateIsUnrootedAndANodesOwnObjectNeverRooted) {
    JS::RootedValue first(cx());
    ASSERT_TRUE(
        eval("var view = cc.ScrollView.create({width: 50, height: 50});"
             "var calls = 0; var first = {scrollViewDidScroll: function () { calls++; }};"
             "view.setDelegate(first); first",
             &first));
    auto* view = nativeOf<tessera::extension::ScrollView>("view");
    ASSERT_NE(view, nullptr);
    view->retain();
    WeakObserver firstObserver(&first.toObject());
    first.setUndefined();
    evalString("first = null; 0");
    scripting_test::shrinkingGC(cx());
    ASSERT_TRUE(firstObserver.alive()) << "the forwarder keeps a plain delegate";
    view->setContentOffset(tessera::Point(-1, 0));
    EXPECT_EQ(evalString("calls"), "1");

    // The layer's own script object: found through its native, not rooted by the forwarder.
    JS::RootedValue layerObject(cx());
    ASSERT_TRUE(
        eval("var layer = cc.Layer.create(); layer.scrollViewDidScroll = function () { calls += 10; };"
             "view.setDelegate(layer); layer",
             &layerObject));
    WeakObserver layerObserver(&layerObject.toObject());
    layerObject.setUndefined();
    scripting_test::shrinkingGC(cx());
    EXPECT_FALSE(firstObserver.alive()) << "the replaced forwarder dropped its root";
    view->setContentOffset(tessera::Point(-2, 0));
    EXPECT_EQ(evalString("calls"), "11");

    // The layer goes at the frame's end; its script object can then be collected, and the
    // delegate calls nothing.
    evalString("layer = null; 0");
    tessera::PoolManager::sharedPoolManager()->getCurrentPool()->clear();
    scripting_test::shrinkingGC(cx());
    EXPECT_FALSE(layerObserver.alive());
    view->setContentOffset(tessera::Point(-3, 0));
    EXPECT_EQ(evalString("calls"), "11");
    view->release();
}

}  // namespace
