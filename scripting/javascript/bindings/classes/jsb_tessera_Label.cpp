// "Label": a plain engine object; no methods, no static functions, no "ctor".
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/base/Label.h"

JSB_CLASS(tessera::Label, Label, {
    .name = "Label",
    .constructor = jsb::plain<tessera::Label>,
});
