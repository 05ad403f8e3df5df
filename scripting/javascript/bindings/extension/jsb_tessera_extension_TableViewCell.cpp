// "TableViewCell": one cell of a table view, knowing the index it shows.
#include "extensions/GUI/scrollview/TableViewCell.h"
#include "scripting/javascript/bindings/jsb_frame.h"

namespace {
namespace JSB_FILE {

using Self = tessera::extension::TableViewCell;
#define JSB_PREFIX "js_tessera_extension_TableViewCell_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(reset), JSB_METHOD(setIdx), JSB_METHOD(setObjectID), JSB_METHOD(getObjectID), JSB_METHOD(getIdx),
    JSB_CTOR(Self),    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::extension::TableViewCell, TableViewCell,
          {
              .name = "TableViewCell",
              .parent = jsb::type<tessera::Node>,
              .constructor = jsb::strict<Self>,
              .methods = kMethods,
          });
