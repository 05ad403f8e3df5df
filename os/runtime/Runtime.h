#pragma once
// The object runtime the plugin framework calls by name: a registry of classes by name, the
// interfaces (protocols) each class adopts, and methods keyed by selector ("login", "pay:",
// "handleAuth:userInfo:": the number of colons is the number of object arguments, at most two),
// with typed results. A class unknown by name, or a selector an object does not implement, is
// answered (null, false, "not responding"), never a crash.
//
// C++ classes register themselves:
//   auto reg = ClassBuilder<UserTarvo>("UserTarvo")
//                  .conforms("InterfaceUser")
//                  .method("login", &UserTarvo::login)
//                  .method("isLogined", &UserTarvo::isLogined)      // a plain boolean answer
//                  .method("payForProduct:", &UserTarvo::payForProduct)
//                  .registerClass();
// A method's parameters may be Ref<Object>, Ref<T> of a value or other object type (another kind
// arrives as null), std::string (a string value's text, else empty), bool, integers and reals
// (read from a number or string argument); results may be void, Ref<T>, std::string, bool,
// integers and reals. Lookups are safe from any thread; calls run on the calling thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "os/foundation/Registration.h"
#include "os/values/Value.h"

namespace os::runtime {

// What a call by name answered.
class Result {
 public:
  enum class Kind { NotResponding, None, Object, Boolean, Integer, Real };

  static Result notResponding() { return Result(Kind::NotResponding); }
  static Result none() { return Result(Kind::None); }
  static Result object(Ref<Object> o);
  static Result boolean(bool b);
  static Result integer(std::int64_t n);
  static Result real(double d);

  Kind kind() const { return kind_; }
  bool responded() const { return kind_ != Kind::NotResponding; }
  // The object answered; plain (non-object) answers and no answer give none.
  const Ref<Object>& object() const { return object_; }
  // Plain answers read as themselves, object answers by the value readings; nothing reads 0.
  std::int32_t intValue() const;
  std::int64_t integerValue() const;
  double doubleValue() const;
  float floatValue() const { return static_cast<float>(doubleValue()); }
  bool boolValue() const;
  // The text of a string answer; empty otherwise.
  std::string stringValue() const { return stringOf(object_); }

 private:
  explicit Result(Kind k) : kind_(k) {}
  Kind kind_;
  Ref<Object> object_;
  std::int64_t integer_ = 0;
  double real_ = 0;
};

// The number of object arguments a selector takes: its count of ':'.
std::size_t selectorArity(std::string_view selector);

using Implementation = std::function<Result(Object& self, const Ref<Object>* args)>;

class Class;
namespace detail {
// Registers a finished class record; the handle removes it again.
Registration registerClass(std::shared_ptr<Class> cls);
}  // namespace detail

class Class {
 public:
  const std::string& name() const { return name_; }
  const std::string& superclassName() const { return superclass_; }
  std::shared_ptr<const Class> superclass() const;
  // Own and inherited interfaces.
  bool conformsTo(std::string_view protocol) const;
  // Own and inherited methods.
  bool instancesRespondTo(std::string_view selector) const;
  // A new instance; null when the class cannot be instantiated.
  Ref<Object> create() const;
  // The implementation of a selector, own or inherited; null when there is none.
  const Implementation* findMethod(std::string_view selector) const;

 private:
  template <class T>
  friend class ClassBuilder;
  friend Registration detail::registerClass(std::shared_ptr<Class> cls);

  std::string name_;
  std::string superclass_;
  std::type_index type_ = typeid(void);
  std::vector<std::string> protocols_;
  std::map<std::string, Implementation, std::less<>> methods_;
  std::function<Ref<Object>()> factory_;
};

// The registered class of that name, or null.
std::shared_ptr<const Class> classNamed(std::string_view name);
// The registered class of the object's dynamic type, or null.
std::shared_ptr<const Class> classOf(const Object* object);
bool conformsTo(const Object* object, std::string_view protocol);
bool respondsTo(const Object* object, std::string_view selector);
// Calls the method; missing arguments are null. A null target, an unregistered class or a
// selector it does not implement answers "not responding".
Result perform(Object* target, std::string_view selector);
Result perform(Object* target, std::string_view selector, const Ref<Object>& a);
Result perform(Object* target, std::string_view selector, const Ref<Object>& a, const Ref<Object>& b);

namespace detail {

[[noreturn]] void badMethod(const std::string& cls, const std::string& selector, std::size_t params);

template <class A>
struct Arg;
template <>
struct Arg<Ref<Object>> {
  static Ref<Object> from(const Ref<Object>& v) { return v; }
};
template <class U>
struct Arg<Ref<U>> {
  static Ref<U> from(const Ref<Object>& v) { return cast<U>(v); }
};
template <>
struct Arg<std::string> {
  static std::string from(const Ref<Object>& v) { return stringOf(v); }
};
template <>
struct Arg<bool> {
  static bool from(const Ref<Object>& v) { return boolValue(v); }
};
template <class A>
  requires(std::is_integral_v<A> && !std::is_same_v<A, bool>)
struct Arg<A> {
  static A from(const Ref<Object>& v) {
    std::int64_t n = integerValue(v);
    if constexpr (sizeof(A) < sizeof(std::int64_t) || std::is_unsigned_v<A>) {
      if (n < static_cast<std::int64_t>(std::numeric_limits<A>::min())) return std::numeric_limits<A>::min();
      if (static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(std::numeric_limits<A>::max()) && n > 0)
        return std::numeric_limits<A>::max();
    }
    return static_cast<A>(n);
  }
};
template <class A>
  requires std::is_floating_point_v<A>
struct Arg<A> {
  static A from(const Ref<Object>& v) { return static_cast<A>(doubleValue(v)); }
};

template <class R>
Result toResult(R&& r) {
  using D = std::decay_t<R>;
  if constexpr (std::is_same_v<D, bool>)
    return Result::boolean(r);
  else if constexpr (std::is_integral_v<D>)
    return Result::integer(static_cast<std::int64_t>(r));
  else if constexpr (std::is_floating_point_v<D>)
    return Result::real(static_cast<double>(r));
  else if constexpr (std::is_same_v<D, std::string>)
    return Result::object(String::make(std::forward<R>(r)));
  else
    return Result::object(Ref<Object>(std::forward<R>(r)));
}

template <class T, class F, class... A, std::size_t... I>
Result call(T& self, F fn, const Ref<Object>* args, std::index_sequence<I...>) {
  using R = decltype((self.*fn)(Arg<std::decay_t<A>>::from(args[I])...));
  if constexpr (std::is_void_v<R>) {
    (self.*fn)(Arg<std::decay_t<A>>::from(args[I])...);
    return Result::none();
  } else {
    return toResult((self.*fn)(Arg<std::decay_t<A>>::from(args[I])...));
  }
}

}  // namespace detail

template <class T>
class ClassBuilder {
  static_assert(std::is_base_of_v<Object, T>, "runtime classes derive from os::Object");

 public:
  explicit ClassBuilder(std::string name) : cls_(std::make_shared<Class>()) {
    cls_->name_ = std::move(name);
    cls_->type_ = typeid(T);
    if constexpr (std::is_default_constructible_v<T>) cls_->factory_ = [] { return Ref<Object>(new T()); };
  }

  // The registered class this one inherits methods and interfaces from (T derives from its type).
  ClassBuilder& superclass(std::string name) {
    cls_->superclass_ = std::move(name);
    return *this;
  }
  ClassBuilder& conforms(std::string protocol) {
    cls_->protocols_.push_back(std::move(protocol));
    return *this;
  }
  // How instances are made by name (null: the class is not instantiable by name).
  ClassBuilder& factory(std::function<Ref<T>()> make) {
    if (make)
      cls_->factory_ = [make = std::move(make)] { return Ref<Object>(make()); };
    else
      cls_->factory_ = nullptr;
    return *this;
  }

  template <class C, class R, class... A>
  ClassBuilder& method(std::string selector, R (C::*fn)(A...)) {
    return add<C, decltype(fn), A...>(std::move(selector), fn);
  }
  template <class C, class R, class... A>
  ClassBuilder& method(std::string selector, R (C::*fn)(A...) const) {
    return add<C, decltype(fn), A...>(std::move(selector), fn);
  }
  // A method given as a function of (T&, object arguments...).
  ClassBuilder& method(std::string selector, std::function<Result(T&, const Ref<Object>* args)> fn) {
    cls_->methods_[std::move(selector)] = [fn = std::move(fn)](Object& self, const Ref<Object>* args) {
      T* t = dynamic_cast<T*>(&self);
      return t ? fn(*t, args) : Result::notResponding();
    };
    return *this;
  }

  [[nodiscard]] Registration registerClass() { return detail::registerClass(std::move(cls_)); }

 private:
  template <class C, class F, class... A>
  ClassBuilder& add(std::string selector, F fn) {
    static_assert(std::is_base_of_v<C, T>, "the method belongs to the class or a base of it");
    if (sizeof...(A) != selectorArity(selector) || sizeof...(A) > 2)
      detail::badMethod(cls_->name_, selector, sizeof...(A));
    cls_->methods_[std::move(selector)] = [fn](Object& self, const Ref<Object>* args) {
      T* t = dynamic_cast<T*>(&self);
      if (!t) return Result::notResponding();
      return detail::call<C, F, A...>(*t, fn, args, std::index_sequence_for<A...>{});
    };
    return *this;
  }

  std::shared_ptr<Class> cls_;
};

}  // namespace os::runtime
