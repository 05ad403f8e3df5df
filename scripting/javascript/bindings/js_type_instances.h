#pragma once
// The proxy functions of the engine types the bindings hand to scripts are instantiated once, in
// js_type_instances.cpp; these declarations keep every binding unit from compiling its own copy.
// A type that a binding returns or takes as an object gets a line here and one there.
#include "scripting/javascript/bindings/js_type_class.h"

namespace tessera {
class Action;
class ActionManager;
class Camera;
class GLProgram;
class Label;
class Node;
class NodeRGBA;
class Object;
class Scheduler;
class Set;
class Touch;
}  // namespace tessera

#define JSB_EXTERN_PROXY_FUNCTIONS(T) \
    extern template js_proxy* js_get_or_create_proxy<T>(JSContext*, T*)

JSB_EXTERN_PROXY_FUNCTIONS(tessera::Object);
JSB_EXTERN_PROXY_FUNCTIONS(tessera::Action);
JSB_EXTERN_PROXY_FUNCTIONS(tessera::ActionManager);
JSB_EXTERN_PROXY_FUNCTIONS(tessera::Camera);
JSB_EXTERN_PROXY_FUNCTIONS(tessera::GLProgram);
JSB_EXTERN_PROXY_FUNCTIONS(tessera::Label);
JSB_EXTERN_PROXY_FUNCTIONS(tessera::Node);
JSB_EXTERN_PROXY_FUNCTIONS(tessera::NodeRGBA);
JSB_EXTERN_PROXY_FUNCTIONS(tessera::Scheduler);
JSB_EXTERN_PROXY_FUNCTIONS(tessera::Set);
JSB_EXTERN_PROXY_FUNCTIONS(tessera::Touch);
