// "EaseElastic" and its eases "EaseElasticIn", "EaseElasticOut" and "EaseElasticInOut": decaying
// waves of a period, 0.3 unless given.
#include "scripting/javascript/bindings/classes/jsb_ease_leaf.h"
#include "tessera/actions/EaseElastic.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

using Self = tessera::EaseElastic;
using jsb::pick;
#define JSB_PREFIX "js_tessera_EaseElastic_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(clone),
    JSB_FN("initWithAction", jsb::Method, JSB_PREFIX "initWithAction", &Self::initWithAction, 0.3f),
    JSB_METHOD(setPeriod),
    JSB_METHOD(getPeriod),
    JSB_METHOD(reverse),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::EaseElastic, EaseElastic, {
    .name = "EaseElastic",
    .parent = jsb::type<tessera::ActionEase>,
    .methods = kMethods,
});

// Two engine forms, with and without the period: a failed conversion in either is the overload
// miss.
#define JSB_ELASTIC_CREATE(T)                                              \
    jsb::pick<tessera::T*(tessera::ActionInterval*)>(&tessera::T::create), \
        jsb::pick<tessera::T*(tessera::ActionInterval*, float)>(&tessera::T::create)
JSB_EASE_LEAF(EaseElasticOut, EaseElastic, jsb::Static, JSB_ELASTIC_CREATE(EaseElasticOut));
JSB_EASE_LEAF(EaseElasticInOut, EaseElastic, jsb::Static, JSB_ELASTIC_CREATE(EaseElasticInOut));
JSB_EASE_LEAF(EaseElasticIn, EaseElastic, jsb::Static, JSB_ELASTIC_CREATE(EaseElasticIn));
#undef JSB_ELASTIC_CREATE
