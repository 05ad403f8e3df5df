// "TransitionProgress" and its six reveals. None has methods of its own; the reveals construct
// from any arguments (the arguments are ignored and nothing is initialised).
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/transitions/TransitionProgress.h"

// TransitionProgress becomes kTransitionProgressStatics with the native name
// "js_tessera_TransitionProgress_create". The macro opens and closes an unnamed namespace, so it
// can be used only at namespace scope.
#define JSB_PROGRESS_STATICS(Progress)                                                     \
    namespace {                                                                            \
    const JSFunctionSpec k##Progress##Statics[] = {                                        \
        JSB_FN("create", jsb::StaticChecked, "js_tessera_" #Progress "_create",           \
               &tessera::Progress::create),                                                \
        JS_FS_END,                                                                         \
    };                                                                                     \
    }

// The base class is written out by hand because it differs from the reveals in two ways: its
// parent is TransitionScene and its constructor is jsb::strict.
JSB_PROGRESS_STATICS(TransitionProgress)

JSB_CLASS(tessera::TransitionProgress, TransitionProgress, {
    .name = "TransitionProgress",
    .parent = jsb::type<tessera::TransitionScene>,
    .constructor = jsb::strict<tessera::TransitionProgress>,
    .statics = kTransitionProgressStatics,
});

// The statics table has to be expanded first, since the class description below names it. The
// reveals take jsb::plain as their constructor, unlike their parent, and get initWithDuration
// through TransitionProgress from TransitionScene.
#define JSB_REVEAL_CLASS(Progress)                                   \
    JSB_PROGRESS_STATICS(Progress)                                   \
    JSB_CLASS(tessera::Progress, Progress, {                         \
        .name = #Progress,                                           \
        .parent = jsb::type<tessera::TransitionProgress>,            \
        .constructor = jsb::plain<tessera::Progress>,          \
        .statics = k##Progress##Statics,                             \
    })

// The six reveals are siblings, so their order here is free; what counts is that
// TransitionProgress precedes them in the core class list.
JSB_REVEAL_CLASS(TransitionProgressRadialCCW);
JSB_REVEAL_CLASS(TransitionProgressRadialCW);
JSB_REVEAL_CLASS(TransitionProgressHorizontal);
JSB_REVEAL_CLASS(TransitionProgressVertical);
JSB_REVEAL_CLASS(TransitionProgressInOut);
JSB_REVEAL_CLASS(TransitionProgressOutIn);
