// "Repeat" and "RepeatForever": an action run a number of times, or again and again. A new one
// made by `new` has no inner action until it is initialised.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/Repeat.h"
#include "tessera/actions/RepeatForever.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

namespace repeat {
using Self = tessera::Repeat;
// Adjacent string literals join at compile time, so the create entry below is named
// "js_tessera_Repeat_create". The macro is undefined at the end of this namespace because the next
// one gives it another value.
#define JSB_PREFIX "js_tessera_Repeat_"
// JS_FS_END marks the end of the table and must stay last, since an entry placed after it would
// not be read.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(setInnerAction),
    JSB_METHOD(startWithTarget),
    JSB_METHOD(reverse),
    JSB_METHOD(clone),
    JSB_METHOD(stop),
    JSB_METHOD(update),
    JSB_METHOD(initWithAction),
    JSB_METHOD(getInnerAction),
    JSB_METHOD(isDone),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace repeat

namespace forever {
using Self = tessera::RepeatForever;
#define JSB_PREFIX "js_tessera_RepeatForever_"
// Self, kMethods and kStatics can be reused here because each class has its own namespace. This
// table binds step, while Repeat's binds stop and update instead.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(setInnerAction),
    JSB_METHOD(startWithTarget),
    JSB_METHOD(reverse),
    JSB_METHOD(clone),
    JSB_METHOD(step),
    JSB_METHOD(initWithAction),
    JSB_METHOD(getInnerAction),
    JSB_METHOD(isDone),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace forever

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::Repeat, Repeat, {
    .name = "Repeat",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::plain<tessera::Repeat>,
    .methods = repeat::kMethods,
    .statics = repeat::kStatics,
});

// Both namespaces define kMethods and kStatics, so the qualifier decides which class's functions
// are bound; it has to agree with the engine type named in the first argument.
JSB_CLASS(tessera::RepeatForever, RepeatForever, {
    .name = "RepeatForever",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::strict<tessera::RepeatForever>,
    .methods = forever::kMethods,
    .statics = forever::kStatics,
});
