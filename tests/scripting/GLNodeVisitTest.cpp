// A GLNode whose script draw takes it (or its parent) out of the scene while the scene graph is
// its only owner: the visit that called the draw finishes on live nodes, its children included.
#include <string>

#include "scripting/javascript/bindings/classes/jsb_tessera_classes.h"
#include "scripting/javascript/bindings/manual/jsb_tessera_specifics.h"
#include "scripting/javascript/bindings/opengl/jsb_opengl_core.h"
#include "tests/scripting/ScriptTestSupport.h"

namespace scripting_test {
namespace {

class GLNodeVisitTest : public ScriptedViewTest {
protected:
    void SetUp() override {
        // cc.GLNode's parent class comes first, as in the client's launch list.
        addRegistrationOnce(register_all_tessera);
        addRegistrationOnce(register_tessera_specifics);
        addRegistrationOnce(register_jsb_opengl);
        ScriptedViewTest::SetUp();
    }
};

TEST_F(GLNodeVisitTest, ADrawThatFreesItsNodeOrItsParentLeavesTheVisitOnLiveNodes) {
    for (const std::string removal : {"this.removeFromParent(true)", "this.getParent().removeFromParent(true)"}) {
        SCOPED_TRACE(removal);
        JS::RootedValue ignored(cx());
        ASSERT_TRUE(eval(R"(
            var counts = {draws: 0, after: 0};
            var scene = cc.Scene.create(), layer = new cc.Layer(), node = new cc.GLNode(), child = new cc.GLNode();
            child.draw = function () { counts.after++; };
            node.addChild(child, 1);
            node.draw = function () { if (++counts.draws === 2) { )" + removal + R"(; } };
            layer.addChild(node);
            layer.addChild(new cc.GLNode(), 1);
            scene.addChild(layer);
            node = layer = child = null;
            cc.Director.getInstance().runWithScene(scene);
        )", &ignored)) << takeException();
        frame();  // the autorelease pool lets the nodes go: the scene graph alone holds them
        shrinkingGC(cx());
        frame();  // the second draw removes
        shrinkingGC(cx());
        frame();
        EXPECT_EQ(evalString("counts.draws + ' ' + counts.after"), "2 2");
        EXPECT_EQ(evalString("scene.getChildrenCount() ? '1 ' + scene.getChildren()[0].getChildrenCount() : '0'"),
                  removal.find("getParent") == std::string::npos ? "1 1" : "0");
    }
}

}  // namespace
}  // namespace scripting_test
