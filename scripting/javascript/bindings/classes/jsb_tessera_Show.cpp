// "Show", "Hide" and "ToggleVisibility": the instant visibility actions.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/actions/Hide.h"
#include "tessera/actions/Show.h"
#include "tessera/actions/ToggleVisibility.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

// The three bind the same operations in the same order.
#define JSB_VISIBILITY_METHODS JSB_METHOD(clone), JSB_METHOD(reverse), JSB_METHOD(update), JSB_CTOR(Self), JS_FS_END
// The one entry serves three classes because Self and JSB_PREFIX take their meaning where the
// macro is expanded. Both must therefore be defined before a table uses it. JS_FS_END closes the
// text, so an entry for one class alone has to go in front of the macro, not after it.
#define JSB_VISIBILITY_STATICS JSB_FN("create", jsb::Static, JSB_PREFIX "create", &Self::create), JS_FS_END

namespace show {
using Self = tessera::Show;
#define JSB_PREFIX "js_tessera_Show_"
const JSFunctionSpec kMethods[] = {JSB_VISIBILITY_METHODS};
// Here the entry becomes &tessera::Show::create under the name "js_tessera_Show_create".
const JSFunctionSpec kStatics[] = {JSB_VISIBILITY_STATICS};
#undef JSB_PREFIX
}  // namespace show

namespace hide {
using Self = tessera::Hide;
// Redefining the prefix before the tables matters: they pick up the value in force at their own
// line, so the same macro now yields "js_tessera_Hide_create".
#define JSB_PREFIX "js_tessera_Hide_"
const JSFunctionSpec kMethods[] = {JSB_VISIBILITY_METHODS};
const JSFunctionSpec kStatics[] = {JSB_VISIBILITY_STATICS};
#undef JSB_PREFIX
}  // namespace hide

namespace toggle {
using Self = tessera::ToggleVisibility;
#define JSB_PREFIX "js_tessera_ToggleVisibility_"
// An operation added to the shared macro must exist in Show, Hide and ToggleVisibility alike, or
// one of the expansions will not compile.
const JSFunctionSpec kMethods[] = {JSB_VISIBILITY_METHODS};
const JSFunctionSpec kStatics[] = {JSB_VISIBILITY_STATICS};
#undef JSB_PREFIX
}  // namespace toggle

#undef JSB_VISIBILITY_METHODS
#undef JSB_VISIBILITY_STATICS

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::Hide, Hide, {
    .name = "Hide",
    .parent = jsb::type<tessera::ActionInstant>,
    .constructor = jsb::strict<tessera::Hide>,
    .methods = hide::kMethods,
    .statics = hide::kStatics,
});

JSB_CLASS(tessera::Show, Show, {
    .name = "Show",
    .parent = jsb::type<tessera::ActionInstant>,
    .constructor = jsb::strict<tessera::Show>,
    .methods = show::kMethods,
    .statics = show::kStatics,
});

JSB_CLASS(tessera::ToggleVisibility, ToggleVisibility, {
    .name = "ToggleVisibility",
    .parent = jsb::type<tessera::ActionInstant>,
    .constructor = jsb::strict<tessera::ToggleVisibility>,
    .methods = toggle::kMethods,
    .statics = toggle::kStatics,
});
