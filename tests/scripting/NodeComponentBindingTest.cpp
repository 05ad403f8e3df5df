// Node's component and grid methods with engine components and grids: components found and removed
// by name, a found component without a script object of its own, and engine objects of those
// classes handed over through script objects paired with them.
#include <string>

#include "scripting/javascript/bindings/js_proxy.h"
#include "tessera/base/Create.h"
#include "tessera/base/Retained.h"
#include "tessera/components/Component.h"
#include "tessera/effects/GridBase.h"
#include "tessera/scene/Node.h"
#include "tests/scripting/ScriptTestSupport.h"

namespace scripting_test {
namespace {

class NodeComponentBindingTest : public CoreScriptTest {
protected:
    void SetUp() override {
        CoreScriptTest::SetUp();
        JS::RootedValue value(cx());
        ASSERT_TRUE(eval("var node = new cc.Node(); node", &value)) << takeException();
        node = js_proxy_native_as<tessera::Node>(js_proxy_for_jsobject(&value.toObject()));
        ASSERT_NE(node.get(), nullptr);
    }

    // A script object named `name` paired with `native` (as the class of its declared type).
    template <class T>
    void pairAs(const char* name, T* native) {
        JS::RootedObject object(cx(), JS_NewPlainObject(cx()));
        ASSERT_NE(js_new_proxy_pair(native, object), nullptr);
        JS::RootedValue value(cx(), JS::ObjectValue(*object));
        ASSERT_TRUE(JS_SetProperty(cx(), global(), name, value));
    }

    tessera::Retained<tessera::Node> node;
};

TEST_F(NodeComponentBindingTest, ComponentsByNameAndAFoundComponentWithoutAScriptObjectIsNull) {
    auto* mover = tessera::newAutoreleased<tessera::Component>("mover");
    auto* spinner = tessera::newAutoreleased<tessera::Component>("spinner");
    ASSERT_TRUE(node->addComponent(mover));
    ASSERT_TRUE(node->addComponent(spinner));

    // No script class stands for a component: the engine finds it, the script gets null.
    EXPECT_EQ(evalString("node.getComponent('mover')"), "null");
    EXPECT_EQ(evalString("node.getComponent('none')"), "null");
    // One that has a script object comes back as that object.
    pairAs<tessera::Component>("spinnerObject", spinner);
    EXPECT_EQ(evalString("node.getComponent('spinner') === spinnerObject"), "true");

    // A component handed over through its script object; its name is taken once.
    auto* third = tessera::newAutoreleased<tessera::Component>("third");
    auto* twin = tessera::newAutoreleased<tessera::Component>("third");
    pairAs<tessera::Component>("thirdObject", third);
    pairAs<tessera::Component>("twinObject", twin);
    EXPECT_EQ(evalString("node.addComponent(thirdObject)"), "true");
    EXPECT_EQ(evalString("node.addComponent(twinObject)"), "false");
    EXPECT_EQ(node->getComponent("third"), third);
    EXPECT_EQ(third->getOwner(), node.get());

    EXPECT_EQ(evalString("node.removeComponent('mover')"), "true");
    EXPECT_EQ(node->getComponent("mover"), nullptr);
    EXPECT_EQ(evalString("node.removeComponent('mover')"), "false");
    EXPECT_EQ(evalString("node.removeAllComponents()"), "undefined");
    EXPECT_EQ(node->getComponent("spinner"), nullptr);
    EXPECT_EQ(node->getComponent("third"), nullptr);
}

TEST_F(NodeComponentBindingTest, AGridHandedOverThroughItsScriptObjectBecomesTheNodesGrid) {
    auto* grid = tessera::newAutoreleased<tessera::GridBase>();
    pairAs<tessera::GridBase>("gridObject", grid);
    EXPECT_EQ(evalString("node.setGrid(gridObject)"), "undefined");
    EXPECT_EQ(node->getGrid(), grid);
}

}  // namespace
}  // namespace scripting_test
