// "TableView": a scroll view of cells from a data source (its create, setDataSource and
// setDelegate are the script delegates' own natives).
#include "extensions/GUI/scrollview/TableView.h"
#include "scripting/javascript/bindings/extension/jsb_extension_conv.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/input/Touch.h"

namespace {
namespace JSB_FILE {

using Self = tessera::extension::TableView;
using tessera::Node;
// With "initWithViewSize" this gives "js_tessera_extension_TableView_initWithViewSize".
#define JSB_PREFIX "js_tessera_extension_TableView_"

// Lets initWithViewSize be called with the size alone, as in the scroll view.
constexpr Node* kNoContainer = nullptr;

// The same arms as the scroll view's, but instantiated for TableView, so the calls go to the
// table's own touch handlers.
#define JSB_TOUCH(name, arm) JSB_FN(#name, jsb::Method, JSB_PREFIX #name, jsb::TouchArms<Self>::arm)

// The touch methods and initWithViewSize hide the scroll view's rows of the same names; others,
// such as setContentOffset, are reached through the parent prototype.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(updateCellAtIndex),
    JSB_METHOD(setVerticalFillOrder),
    JSB_METHOD(scrollViewDidZoom),
    JSB_TOUCH(ccTouchBegan, began),
    JSB_METHOD(getVerticalFillOrder),
    JSB_METHOD(removeCellAtIndex),
    JSB_FN("initWithViewSize", jsb::Method, JSB_PREFIX "initWithViewSize", &Self::initWithViewSize, kNoContainer),
    JSB_METHOD(scrollViewDidScroll),
    JSB_METHOD(reloadData),
    JSB_TOUCH(ccTouchCancelled, cancelled),
    JSB_TOUCH(ccTouchEnded, ended),
    JSB_TOUCH(ccTouchMoved, moved),
    JSB_METHOD(_updateContentSize),
    JSB_METHOD(insertCellAtIndex),
    JSB_METHOD(cellAtIndex),
    JSB_METHOD(dequeueCell),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_TOUCH
#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

// There are no statics here: register_extension_manual puts create on the finished class object,
// so it has to run after this class is registered.
JSB_CLASS(tessera::extension::TableView, TableView,
          {
              .name = "TableView",
              .parent = jsb::type<tessera::extension::ScrollView>,
              .constructor = jsb::strict<Self>,
              .methods = kMethods,
          });
