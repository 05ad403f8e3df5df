/*
 * Keeps the class records in two indexes, by name and by C++ type, and dispatches calls through
 * them. perform fills an argument array, invoke finds the record by the target's type, findMethod
 * walks up the superclass names, and the stored implementation runs. Readers share the registry's
 * lock and registration takes it alone; each lookup releases it on return, so no lock is held
 * while a method runs and a method may itself look up or register classes.
 */
#include "os/runtime/Runtime.h"

#include <algorithm>
#include <shared_mutex>
#include <unordered_map>

#include "os/foundation/Log.h"

namespace os::runtime {

namespace {

struct Registry {
  std::shared_mutex mutex;
  // std::less<> lets a string_view be looked up without building a string.
  std::map<std::string, std::shared_ptr<const Class>, std::less<>> byName;
  std::unordered_map<std::type_index, std::shared_ptr<const Class>> byType;
};

// Never destroyed: registrations made at static initialisation may be undone during exit.
Registry& registry() {
  static Registry* r = new Registry();
  return *r;
}

}  // namespace

Result Result::object(Ref<Object> o) {
  Result r(Kind::Object);
  r.object_ = std::move(o);
  return r;
}

Result Result::boolean(bool b) {
  Result r(Kind::Boolean);
  r.integer_ = b ? 1 : 0;
  return r;
}

Result Result::integer(std::int64_t n) {
  Result r(Kind::Integer);
  r.integer_ = n;
  return r;
}

Result Result::real(double d) {
  Result r(Kind::Real);
  r.real_ = d;
  return r;
}

std::int32_t Result::intValue() const {
  switch (kind_) {
    case Kind::Boolean:
    case Kind::Integer:
      // Narrowing to 32 bits is left to Number, so a plain answer follows the same rule as a
      // number object.
      return Number::integer(integer_)->intValue();
    case Kind::Real:
      return Number::real(real_)->intValue();
    case Kind::Object:
      return os::intValue(object_);
    default:
      return 0;
  }
}

std::int64_t Result::integerValue() const {
  switch (kind_) {
    case Kind::Boolean:
    case Kind::Integer:
      return integer_;
    case Kind::Real:
      return Number::real(real_)->integerValue();
    case Kind::Object:
      return os::integerValue(object_);
    default:
      return 0;
  }
}

double Result::doubleValue() const {
  switch (kind_) {
    case Kind::Boolean:
    case Kind::Integer:
      // Integers beyond 2^53 can lose their last digits: 9007199254740993 reads as
      // 9007199254740992.
      return static_cast<double>(integer_);
    case Kind::Real:
      return real_;
    case Kind::Object:
      return os::doubleValue(object_);
    default:
      return 0;
  }
}

bool Result::boolValue() const {
  switch (kind_) {
    case Kind::Boolean:
    case Kind::Integer:
      return integer_ != 0;
    case Kind::Real:
      // Compared without truncating first, so 0.5 is true.
      return real_ != 0;
    case Kind::Object:
      return os::boolValue(object_);
    default:
      return false;
  }
}

std::size_t selectorArity(std::string_view selector) {
  return static_cast<std::size_t>(std::count(selector.begin(), selector.end(), ':'));
}

std::shared_ptr<const Class> Class::superclass() const {
  // Resolved by name on each call, so a superclass may be registered after its subclass. This
  // takes the registry lock; don't call it while holding that lock.
  return superclass_.empty() ? nullptr : classNamed(superclass_);
}

bool Class::conformsTo(std::string_view protocol) const {
  if (std::find(protocols_.begin(), protocols_.end(), protocol) != protocols_.end()) return true;
  auto super = superclass();
  // The identity test ends the walk at a class that names itself as its superclass.
  return super && super.get() != this && super->conformsTo(protocol);
}

const Implementation* Class::findMethod(std::string_view selector) const {
  // The class's own methods are searched first, so they override inherited ones with the same
  // selector.
  auto it = methods_.find(selector);
  if (it != methods_.end()) return &it->second;
  // The superclass record stays alive while registered; a class that went away has no methods.
  auto super = superclass();
  return super && super.get() != this ? super->findMethod(selector) : nullptr;
}

bool Class::instancesRespondTo(std::string_view selector) const { return findMethod(selector) != nullptr; }

Ref<Object> Class::create() const { return factory_ ? factory_() : nullptr; }

std::shared_ptr<const Class> classNamed(std::string_view name) {
  auto& r = registry();
  std::shared_lock<std::shared_mutex> lock(r.mutex);
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

std::shared_ptr<const Class> classOf(const Object* object) {
  if (!object) return nullptr;
  auto& r = registry();
  std::shared_lock<std::shared_mutex> lock(r.mutex);
  // The match is on the exact dynamic type: an object of an unregistered subclass finds nothing,
  // even when its base is registered.
  auto it = r.byType.find(std::type_index(typeid(*object)));
  return it == r.byType.end() ? nullptr : it->second;
}

bool conformsTo(const Object* object, std::string_view protocol) {
  auto cls = classOf(object);
  return cls && cls->conformsTo(protocol);
}

bool respondsTo(const Object* object, std::string_view selector) {
  auto cls = classOf(object);
  return cls && cls->instancesRespondTo(selector);
}

namespace {

Result invoke(Object* target, std::string_view selector, const Ref<Object>* args) {
  auto cls = classOf(target);
  if (!cls) return Result::notResponding();
  const Implementation* impl = cls->findMethod(selector);
  if (!impl) return Result::notResponding();
  // Keeps the target alive through a method that lets go of the last other reference.
  Ref<Object> hold(target);
  return (*impl)(*target, args);
}

}  // namespace

Result perform(Object* target, std::string_view selector) {
  // Implementations are told no count, so there are two slots whatever the selector's arity. A
  // two-argument method performed with one argument reads null from the second slot, and "login"
  // ignores anything passed.
  const Ref<Object> args[2];
  return invoke(target, selector, args);
}

Result perform(Object* target, std::string_view selector, const Ref<Object>& a) {
  const Ref<Object> args[2] = {a, nullptr};
  return invoke(target, selector, args);
}

Result perform(Object* target, std::string_view selector, const Ref<Object>& a, const Ref<Object>& b) {
  const Ref<Object> args[2] = {a, b};
  return invoke(target, selector, args);
}

namespace detail {

// Reached while a class is being built, when a method's parameter count differs from its
// selector's colons or exceeds two. Binding "pay:" to a two-parameter method reports 2 and 1.
void badMethod(const std::string& cls, const std::string& selector, std::size_t params) {
  fatal(format("runtime: method '%s' of class '%s' takes %zu arguments, its selector %zu (at most 2)",
               selector.c_str(), cls.c_str(), params, selectorArity(selector)));
}

Registration registerClass(std::shared_ptr<Class> cls) {
  auto& r = registry();
  // The record is const from here on, which is why readers can use its methods after releasing the
  // lock.
  std::shared_ptr<const Class> record = std::move(cls);
  {
    // The duplicate check and both inserts share one exclusive lock, so no reader finds a class by
    // name but not yet by type.
    std::unique_lock<std::shared_mutex> lock(r.mutex);
    if (r.byName.count(record->name())) fatal("runtime: a class named '" + record->name() + "' is already registered");
    r.byName.emplace(record->name(), record);
    // Unlike a name, a type may repeat: the latest record replaces the earlier one for classOf,
    // while both names stay findable.
    r.byType[record->type_] = record;
  }
  return Registration([record] {
    auto& reg = registry();
    std::unique_lock<std::shared_mutex> lock(reg.mutex);
    auto it = reg.byName.find(record->name());
    // Erases an entry only if it still holds this record. If one type is registered as "A" and
    // then as "B", undoing "A" removes that name but leaves the type entry, which belongs to "B".
    if (it != reg.byName.end() && it->second == record) reg.byName.erase(it);
    auto t = reg.byType.find(record->type_);
    if (t != reg.byType.end() && t->second == record) reg.byType.erase(t);
  });
}

}  // namespace detail

}  // namespace os::runtime
