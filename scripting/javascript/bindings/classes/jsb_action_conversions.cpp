// The conversions only the grid, camera and spline actions need: grid sizes checked against the
// meshes a grid can make, and results shown under a declared class when their own has none.
#include <cmath>

#include "scripting/javascript/bindings/jsb_conv.h"
#include "tessera/base/TypeInfo.h"
#include "tessera/effects/GridBase.h"

namespace jsb {

bool grid_size_fits(const tessera::Size& size, GridKind kind) {
    const double w = size.width, h = size.height;
    // Compared as doubles first, so NaN and huge sizes never reach the integer arithmetic.
    constexpr double most = static_cast<double>(tessera::GridBase::kMaxVertices);
    if (!(w >= 1 && h >= 1 && w <= most && h <= most) || std::trunc(w) != w || std::trunc(h) != h) {
        return false;
    }
    const auto columns = static_cast<long long>(w), rows = static_cast<long long>(h);
    const long long vertices = kind == GridKind::tiles ? 4 * columns * rows : (columns + 1) * (rows + 1);
    return vertices <= tessera::GridBase::kMaxVertices;
}

js_proxy* detail::proxy_shown_as(JSContext* cx, tessera::Object* native, uint32_t fallback_type) {
    if (native == nullptr) {
        return nullptr;
    }
    if (js_proxy* existing = js_proxy_for_native(native)) {
        return existing;
    }
    js_type_class* type = js_find_type_class(type_name_hash(typeid(*native).name()));
    if (type == nullptr) {
        if (auto* info = dynamic_cast<tessera::TypeInfo*>(native)) {
            type = js_find_type_class(info->getClassTypeInfo());
        }
    }
    if (type == nullptr) {
        type = js_find_type_class(fallback_type);
    }
    if (type == nullptr) {
        return nullptr;
    }
    JS::RootedObject prototype(cx, type->prototype);
    JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, type->script_class, prototype));
    if (!object) {
        return nullptr;
    }
    // Paired as a plain engine object: every method checks its class by its dynamic type.
    return js_new_proxy_pair(native, object);
}

}  // namespace jsb
