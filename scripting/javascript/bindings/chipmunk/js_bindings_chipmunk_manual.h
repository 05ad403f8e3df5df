#pragma once
// The hand-written members of the cp classes, entered in the classes' method tables
// (js_bindings_chipmunk_auto_classes.cpp) at their places.
#include <jsapi.h>

namespace cpjs::manual {

bool baseConstructor(JSContext* cx, unsigned argc, JS::Value* vp);
bool baseGetHandle(JSContext* cx, unsigned argc, JS::Value* vp);
bool baseSetHandle(JSContext* cx, unsigned argc, JS::Value* vp);

bool spaceAddBody(JSContext* cx, unsigned argc, JS::Value* vp);
bool spaceAddConstraint(JSContext* cx, unsigned argc, JS::Value* vp);
bool spaceAddShape(JSContext* cx, unsigned argc, JS::Value* vp);
bool spaceAddStaticShape(JSContext* cx, unsigned argc, JS::Value* vp);
bool spaceRemoveBody(JSContext* cx, unsigned argc, JS::Value* vp);
bool spaceRemoveConstraint(JSContext* cx, unsigned argc, JS::Value* vp);
bool spaceRemoveShape(JSContext* cx, unsigned argc, JS::Value* vp);
bool spaceRemoveStaticShape(JSContext* cx, unsigned argc, JS::Value* vp);
bool spaceAddCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp);
bool spaceRemoveCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp);

bool arbiterGetBodies(JSContext* cx, unsigned argc, JS::Value* vp);
bool arbiterGetShapes(JSContext* cx, unsigned argc, JS::Value* vp);

bool bodyConstructor(JSContext* cx, unsigned argc, JS::Value* vp);
bool bodyGetUserData(JSContext* cx, unsigned argc, JS::Value* vp);
bool bodySetUserData(JSContext* cx, unsigned argc, JS::Value* vp);

bool polyShapeConstructor(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace cpjs::manual
