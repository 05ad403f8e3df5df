// The six flip transitions: "TransitionFlipX", "TransitionFlipY", "TransitionFlipAngular" and
// their zooming forms. None has methods of its own; `create` takes an orientation or uses the
// class's default one.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/transitions/TransitionFlip.h"

// Flip is pasted and turned into strings: TransitionFlipX gives the table kTransitionFlipXStatics,
// the native name "js_tessera_TransitionFlipX_create" and the script name "TransitionFlipX". The
// class name inside the table name lets the six tables share one unnamed namespace. That namespace
// closes before JSB_CLASS, which stands at global scope. With no method table here,
// initWithDuration and ctor come from the TransitionSceneOriented parent.
#define JSB_FLIP_CLASS(Flip)                                                                      \
    namespace {                                                                                   \
    const JSFunctionSpec k##Flip##Statics[] = {                                                   \
        JSB_FN("create", jsb::Static, "js_tessera_" #Flip "_create",                             \
               jsb::pick<tessera::Flip*(float, tessera::Scene*, int)>(&tessera::Flip::create),    \
               jsb::pick<tessera::Flip*(float, tessera::Scene*)>(&tessera::Flip::create)),        \
        JS_FS_END,                                                                                \
    };                                                                                            \
    }                                                                                             \
    JSB_CLASS(tessera::Flip, Flip, {                                                              \
        .name = #Flip,                                                                            \
        .parent = jsb::type<tessera::TransitionSceneOriented>,                                    \
        .constructor = jsb::strict<tessera::Flip>,                                              \
        .statics = k##Flip##Statics,                                                              \
    })

// The macro body ends without a semicolon, so each use supplies its own. A class added here also
// needs its place in the core class list, after TransitionSceneOriented.
JSB_FLIP_CLASS(TransitionFlipX);
JSB_FLIP_CLASS(TransitionFlipY);
JSB_FLIP_CLASS(TransitionFlipAngular);
JSB_FLIP_CLASS(TransitionZoomFlipX);
JSB_FLIP_CLASS(TransitionZoomFlipY);
JSB_FLIP_CLASS(TransitionZoomFlipAngular);
