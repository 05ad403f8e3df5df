/*
 * Carries the callbacks of scroll views, table views and edit boxes to script objects, and adds
 * the script members that connect the two. A setter wraps the script's object in a forwarder,
 * which is stored on the view and set as its delegate or data source. When the engine calls the
 * forwarder, it looks up its target afresh, turns the natives into their script objects and calls
 * the script function. Delegate results are ignored, while data-source results are converted and
 * fall back to a zero size, no cell or a count of 0. The classes must be registered before these
 * members are added.
 */
#include "scripting/javascript/bindings/extension/jsb_tessera_extension_manual.h"

#include <js/PropertyAndElement.h>

#include "scripting/javascript/bindings/ScriptCallGuard.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/js_proxy.h"
#include "scripting/javascript/bindings/jsb_conv.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "scripting/javascript/bindings/jsb_native.h"
#include "scripting/javascript/bindings/jsb_precondition.h"
#include "scripting/javascript/bindings/manual/jsb_manual.h"
#include "tessera/base/Dictionary.h"

using tessera::extension::EditBox;
using tessera::extension::ScrollView;
using tessera::extension::TableView;
using tessera::extension::TableViewCell;

namespace {

// A table has one user object but two forwarders to store, so both go in a dictionary under
// separate keys.
constexpr const char* kDelegateKey = "TableViewDelegate";
// Used by create and setDataSource alike, so a later setDataSource replaces the forwarder that
// create stored.
constexpr const char* kDataSourceKey = "TableViewDataSource";

// The script object paired with a native, or null.
template <class T>
JSObject* scriptObjectOf(T* native) {
    // Looks up an existing pairing and makes none: a native that no script has met gives null.
    js_proxy* proxy = native ? js_proxy_for_native(native) : nullptr;
    return proxy ? proxy->script_object.get() : nullptr;
}

// May be null, so each engine-side entry checks it before it touches the script engine.
JSContext* hostContext() { return ScriptingCore::getInstance()->getContext(); }

// Calls the delegate function `name` with `args`; a missing function is skipped silently.
void callDelegate(JSContext* cx, JS::HandleObject target, const char* name, const JS::HandleValueArray& args) {
    JS::RootedValue owner(cx, JS::ObjectValue(*target));
    // The outcome is dropped, so a delegate cannot change what the engine does next.
    ScriptingCore::getInstance()->callFunctionByName(owner, name, args);
}

// The delegate call for natives that must all have script objects: nothing when one has none.
template <class... N>
void forwardNatives(JSB_Forwarder* self, const char* name, N*... natives) {
    JSContext* cx = hostContext();
    if (!cx) return;
    // The script may replace this forwarder (and so destroy it) while it runs.
    tessera::Retained<tessera::Object> keep(self);
    // Rooted, because the script call below can run the garbage collector.
    JS::RootedObject target(cx, self->target().get());
    // The target is null when none was set, or when the native it was paired with no longer has a
    // proxy.
    if (!target) return;
    // One slot for each native: tableCellTouched passes a table and a cell, so there are two.
    JS::RootedValueArray<sizeof...(N)> args(cx);
    size_t i = 0;
    // The fold below goes left to right and stops looking after the first native without a script
    // object. With a paired table and an unpaired cell, args[0] is filled, complete turns false
    // and the script is not called.
    bool complete = true;
    ((complete = complete &&
                 [&] {
                     JSObject* object = scriptObjectOf(natives);
                     if (!object) return false;
                     // Stored in the rooted array at once, as a raw object pointer would not be
                     // updated if the collector moved the object.
                     args[i++].setObject(*object);
                     return true;
                 }()),
     ...);
    if (!complete) return;
    ScriptCallGuard guard(cx, target);
    callDelegate(cx, target, name, args);
}

// A result a data source gave that cannot be used is reported like a failed argument. Inside a
// script's own call into the engine (reloadData, setContentOffset, ...) the report is logged only:
// that call goes on and succeeds, and must not return with an error left pending.
void settleResultError(JSContext* cx, const ScriptCallGuard& guard) {
    if (!guard.isOutermost() && JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
}

// Asks the data source's function `name`; true when it answered (it exists and returned).
bool askDataSource(JSContext* cx, JS::HandleObject target, const char* name, const JS::HandleValueArray& args,
                   JS::MutableHandleValue result) {
    // After a failed call of a script's own nested call, nothing more is asked until it unwinds.
    if (JS_IsExceptionPending(cx)) return false;
    // The function is called as a method of the data source, so the script sees that object as
    // this.
    JS::RootedValue owner(cx, JS::ObjectValue(*target));
    return ScriptingCore::getInstance()->callFunctionByName(owner, name, args, result);
}

// The table's data-source arguments: (table) or (table, index); false when the table has no
// script object.
bool tableArguments(TableView* table, JS::MutableHandleValueVector args) {
    JSObject* object = scriptObjectOf(table);
    // Also false when the append runs out of memory, so callers need one check for both cases.
    return object && args.append(JS::ObjectValue(*object));
}

}  // namespace

// ---- the script target ----

void JSB_ScriptTarget::set(JSContext* cx, JS::HandleObject object) {
    // Both forms of target are cleared first, so at most one of the root and the pair key is ever
    // set. A null object then simply leaves the target empty.
    _rooted.reset();
    _teardown.reset();
    _pairKey = nullptr;
    if (!object) return;
    if (js_proxy* proxy = js_proxy_for_jsobject(object)) {
        // For an object with a native, just the key is kept and get() finds the object through the
        // proxy. Nothing is rooted, so this target does not keep the script object alive.
        _pairKey = proxy->native_key;
        return;
    }
    // A plain script object has no native to be found by, so it is rooted for as long as this
    // target holds it.
    _rooted.emplace(cx, object);
    // A persistent root must be gone before the script engine shuts down, hence the listener. It
    // captures a bare this, so the registration in _teardown must not outlive this object.
    _teardown = ScriptingCore::getInstance()->addTeardownListener([this] { _rooted.reset(); });
}

JSObject* JSB_ScriptTarget::get() const {
    if (_rooted) return _rooted->get();
    if (!_pairKey) return nullptr;
    // Looked up on each call, so once the native has lost its proxy the answer is null and callers
    // treat it as no target.
    js_proxy* proxy = js_proxy_for_native(_pairKey);
    return proxy ? proxy->script_object.get() : nullptr;
}

// ---- delegates ----

void JSB_ScrollViewDelegate::scrollViewDidScroll(ScrollView* view) {
    forwardNatives(this, "scrollViewDidScroll", view);
}
void JSB_ScrollViewDelegate::scrollViewDidZoom(ScrollView* view) { forwardNatives(this, "scrollViewDidZoom", view); }

void JSB_TableViewDelegate::scrollViewDidScroll(ScrollView* view) { forwardNatives(this, "scrollViewDidScroll", view); }
void JSB_TableViewDelegate::scrollViewDidZoom(ScrollView* view) { forwardNatives(this, "scrollViewDidZoom", view); }
// Both the table and the cell need script objects; if either has none, the script hears nothing of
// the touch.
void JSB_TableViewDelegate::tableCellTouched(TableView* table, TableViewCell* cell) {
    forwardNatives(this, "tableCellTouched", table, cell);
}
void JSB_TableViewDelegate::tableCellHighlight(TableView* table, TableViewCell* cell) {
    forwardNatives(this, "tableCellHighlight", table, cell);
}
void JSB_TableViewDelegate::tableCellUnhighlight(TableView* table, TableViewCell* cell) {
    forwardNatives(this, "tableCellUnhighlight", table, cell);
}
void JSB_TableViewDelegate::tableCellWillRecycle(TableView* table, TableViewCell* cell) {
    forwardNatives(this, "tableCellWillRecycle", table, cell);
}

void JSB_EditBoxDelegate::editBoxEditingDidBegin(EditBox* box) { forwardNatives(this, "editBoxEditingDidBegin", box); }
void JSB_EditBoxDelegate::editBoxEditingDidEnd(EditBox* box) { forwardNatives(this, "editBoxEditingDidEnd", box); }
void JSB_EditBoxDelegate::editBoxReturn(EditBox* box) { forwardNatives(this, "editBoxReturn", box); }

// Does the work of forwardNatives by hand, because the second argument is text and not a native
// with a script object.
void JSB_EditBoxDelegate::editBoxTextChanged(EditBox* box, const std::string& text) {
    JSContext* cx = hostContext();
    if (!cx) return;
    // The script may set another delegate from inside the callback; this reference keeps the
    // forwarder alive until the method ends.
    tessera::Retained<tessera::Object> keep(this);
    JS::RootedObject target(cx, _target.get());
    JSObject* boxObject = scriptObjectOf(box);
    if (!target || !boxObject) return;
    ScriptCallGuard guard(cx, target);
    JS::RootedValueArray<2> args(cx);
    args[0].setObject(*boxObject);
    // An emptied box gives null.
    if (!jsb::Conv<std::string>::to(cx, text, args[1])) return;
    callDelegate(cx, target, "editBoxTextChanged", args);
}

// ---- the data source ----

tessera::Size JSB_TableViewDataSource::tableCellSizeForIndex(TableView* table, unsigned int idx) {
    // Asks the script for a size by index first and for one common size second. For index 3 the
    // calls are tableCellSizeForIndex(table, 3) and then, if that gave no answer,
    // cellSizeForTable(table).
    JSContext* cx = hostContext();
    if (!cx) return tessera::Size::ZERO;
    tessera::Retained<tessera::Object> keep(this);
    JS::RootedObject target(cx, _target.get());
    if (!target) return tessera::Size::ZERO;
    ScriptCallGuard guard(cx, target);
    JS::RootedValueVector args(cx);
    if (!tableArguments(table, &args)) return tessera::Size::ZERO;
    JS::RootedValue result(cx);
    bool answered = false;
    {
        // A separate copy takes the index, so that args still holds just the table for the
        // fallback call.
        JS::RootedValueVector withIndex(cx);
        if (withIndex.appendAll(args) && withIndex.append(JS::NumberValue(idx)))
            answered = askDataSource(cx, target, "tableCellSizeForIndex", withIndex, &result);
    }
    // No answer means a missing function or a failed call. If the failure left an exception
    // pending, askDataSource refuses this second question too.
    if (!answered) answered = askDataSource(cx, target, "cellSizeForTable", args, &result);
    tessera::Size size = tessera::Size::ZERO;
    if (answered && !jsb::Conv<tessera::Size>::from(cx, result, &size)) {
        // The conversion may have written part of the size before it failed, so the value is set
        // back to zero.
        size = tessera::Size::ZERO;
        settleResultError(cx, guard);
    }
    return size;
}

// The single-size question without an index. A missing function gives a zero size with no report,
// and an unusable result gives the same size with one.
tessera::Size JSB_TableViewDataSource::cellSizeForTable(TableView* table) {
    JSContext* cx = hostContext();
    if (!cx) return tessera::Size::ZERO;
    tessera::Retained<tessera::Object> keep(this);
    JS::RootedObject target(cx, _target.get());
    if (!target) return tessera::Size::ZERO;
    ScriptCallGuard guard(cx, target);
    JS::RootedValueVector args(cx);
    if (!tableArguments(table, &args)) return tessera::Size::ZERO;
    JS::RootedValue result(cx);
    tessera::Size size = tessera::Size::ZERO;
    if (askDataSource(cx, target, "cellSizeForTable", args, &result) &&
        !jsb::Conv<tessera::Size>::from(cx, result, &size)) {
        size = tessera::Size::ZERO;
        settleResultError(cx, guard);
    }
    return size;
}

// The result must be an object whose native is a table view cell. A missing function gives null
// quietly, while an answer of another type gives null and a reported failure.
TableViewCell* JSB_TableViewDataSource::tableCellAtIndex(TableView* table, unsigned int idx) {
    JSContext* cx = hostContext();
    if (!cx) return nullptr;
    tessera::Retained<tessera::Object> keep(this);
    JS::RootedObject target(cx, _target.get());
    if (!target) return nullptr;
    ScriptCallGuard guard(cx, target);
    JS::RootedValueVector args(cx);
    if (!tableArguments(table, &args) || !args.append(JS::NumberValue(idx))) return nullptr;
    JS::RootedValue result(cx);
    if (!askDataSource(cx, target, "tableCellAtIndex", args, &result)) return nullptr;
    // The object check comes first because toObject may not be called on undefined, null or a
    // number. The cast then turns down natives of other classes.
    auto* cell =
        result.isObject() ? js_proxy_native_as<TableViewCell>(js_proxy_for_jsobject(&result.toObject())) : nullptr;
    if (!cell) {
        jsb_report_failure(cx, __FILE__, __LINE__, "tableCellAtIndex", jsb::kInvalidNative);
        settleResultError(cx, guard);
    }
    return cell;
}

// Each failure counts as 0, so a data source that cannot answer looks like an empty table.
unsigned int JSB_TableViewDataSource::numberOfCellsInTableView(TableView* table) {
    JSContext* cx = hostContext();
    if (!cx) return 0;
    tessera::Retained<tessera::Object> keep(this);
    JS::RootedObject target(cx, _target.get());
    if (!target) return 0;
    ScriptCallGuard guard(cx, target);
    JS::RootedValueVector args(cx);
    if (!tableArguments(table, &args)) return 0;
    JS::RootedValue result(cx);
    uint32_t count = 0;
    if (askDataSource(cx, target, "numberOfCellsInTableView", args, &result) &&
        !jsb::Conv<uint32_t>::from(cx, result, &count)) {
        // Drops whatever a failed conversion may have left, so that the table is not given a
        // made-up number of cells.
        count = 0;
        settleResultError(cx, guard);
    }
    return count;
}

// ---- the script members ----

namespace {

// The one delegate argument: a script object.
bool delegateArgument(JSContext* cx, const JS::CallArgs& args, const char* name, JS::MutableHandleObject out) {
    // Reads the first argument without a count check, so callers must have checked the number of
    // arguments before.
    if (!args[0].isObject()) {
        jsb_report_failure(cx, __FILE__, __LINE__, name, jsb::kErrorProcessing);
        return false;
    }
    out.set(&args[0].toObject());
    return true;
}

bool countIsOne(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() == 1) return true;
    // The error is raised here, so the caller just returns false.
    JS_ReportErrorUTF8(cx, "wrong number of arguments: %u, was expecting %d", args.length(), 1);
    return false;
}

// The table's user dictionary, made and set when the table has none.
tessera::Dictionary* tableUserDictionary(TableView* table) {
    // A null user object and one of another type both fail the cast. In the second case the new
    // dictionary takes the place of the object that was there.
    if (auto* dictionary = dynamic_cast<tessera::Dictionary*>(table->getUserObject())) return dictionary;
    tessera::Dictionary* dictionary = tessera::Dictionary::create();
    table->setUserObject(dictionary);
    return dictionary;
}

template <class Forwarder>
tessera::Retained<Forwarder> newForwarder(JSContext* cx, JS::HandleObject object) {
    // adoptRetained takes over the reference that new creates, so the forwarder is freed when its
    // last holder lets go.
    tessera::Retained<Forwarder> forwarder = tessera::adoptRetained(new Forwarder());
    forwarder->setJSDelegate(cx, object);
    return forwarder;
}

// setDelegate of a view whose forwarding delegate is its user object.
template <class View, class Forwarder, jsb::Name N>
bool setUserObjectDelegate(JSContext* cx, const JS::CallArgs& args) {
    View* view = jsb::manual::this_native<View>(cx, args);
    // Reached when the method is called on something that is not a View, for example through
    // call() with another object.
    if (!view) return JSB_MANUAL_FAIL(cx, N.text, jsb::kInvalidNative);
    if (!countIsOne(cx, args)) return false;
    JS::RootedObject object(cx);
    if (!delegateArgument(cx, args, N.text, &object)) return false;
    // This local reference covers the time until the view has the forwarder; after the return, the
    // view's references keep it.
    auto forwarder = newForwarder<Forwarder>(cx, object);
    view->setUserObject(forwarder);
    // A scroll view keeps it too: a script that replaces the user object must not free the
    // delegate the view still calls.
    if constexpr (requires { view->holdDelegate(forwarder.get(), forwarder.get()); }) {
        view->holdDelegate(forwarder.get(), forwarder.get());
    } else {
        // Chosen at compile time for a view type that has no holdDelegate.
        view->setDelegate(forwarder);
    }
    args.rval().setUndefined();
    return true;
}

bool tableViewSetDelegate(JSContext* cx, const JS::CallArgs& args) {
    constexpr const char* kName = "js_tessera_CCTableView_setDelegate";
    TableView* table = jsb::manual::this_native<TableView>(cx, args);
    if (!table) return JSB_MANUAL_FAIL(cx, kName, jsb::kInvalidNative);
    if (!countIsOne(cx, args)) return false;
    JS::RootedObject object(cx);
    if (!delegateArgument(cx, args, kName, &object)) return false;
    auto forwarder = newForwarder<JSB_TableViewDelegate>(cx, object);
    // Replaces an earlier delegate under this key and leaves a data source in the same dictionary
    // alone. Putting the forwarder straight in the user object, as the scroll view's setter does,
    // would push the data source out.
    tableUserDictionary(table)->setObject(forwarder, kDelegateKey);
    table->holdDelegate(forwarder.get(), forwarder.get());
    args.rval().setUndefined();
    return true;
}

bool tableViewSetDataSource(JSContext* cx, const JS::CallArgs& args) {
    constexpr const char* kName = "js_tessera_CCTableView_setDataSource";
    TableView* table = jsb::manual::this_native<TableView>(cx, args);
    if (!table) return JSB_MANUAL_FAIL(cx, kName, jsb::kInvalidNative);
    // Checked here and not with countIsOne, since the message has a different wording.
    if (args.length() != 1) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments");
        return false;
    }
    JS::RootedObject object(cx);
    if (!delegateArgument(cx, args, kName, &object)) return false;
    auto forwarder = newForwarder<JSB_TableViewDataSource>(cx, object);
    // Leaves the delegate's entry as it is, so the two setters can be called in either order.
    tableUserDictionary(table)->setObject(forwarder, kDataSourceKey);
    table->holdDataSource(forwarder, forwarder);
    args.rval().setUndefined();
    return true;
}

// cc.TableView.create(dataSource, size [, container]): a table over a script data source, its
// cells already asked for.
bool tableViewCreate(JSContext* cx, const JS::CallArgs& args) {
    constexpr const char* kName = "js_tessera_CCTableView_create";
    if (args.length() != 2 && args.length() != 3) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments");
        return false;
    }
    JS::RootedObject source(cx);
    if (!delegateArgument(cx, args, kName, &source)) return false;
    tessera::Size size;
    // The outcome is kept and judged after the container, so a call with both a bad size and a bad
    // container reports the container.
    const bool sizeConverted = jsb::Conv<tessera::Size>::from(cx, args[1], &size);
    tessera::Node* container = nullptr;
    if (args.length() == 3) {
        // An explicit null is no object and so fails the call below; a script that wants no
        // container must pass two arguments.
        container = args[2].isObject() ? js_proxy_native_as<tessera::Node>(js_proxy_for_jsobject(&args[2].toObject()))
                                       : nullptr;
        JSB_PRECONDITION3(container != nullptr, cx, false, kName, jsb::kInvalidNative);
    }
    // A size that did not convert fails the call with either count: a table of no size is no success.
    JSB_PRECONDITION3(sizeConverted, cx, false, kName, jsb::kErrorProcessing);

    auto forwarder = newForwarder<JSB_TableViewDataSource>(cx, source);
    auto* table = new TableView();
    // The autorelease pool now owns the first reference, so the early returns below need no
    // release of their own.
    table->autorelease();
    // Set before the table is initialised and loaded, because both steps may ask for sizes and
    // cells.
    table->holdDataSource(forwarder, forwarder);
    // The script object must exist before reloadData: the data source gets the table as its first
    // argument, and without one tableArguments fails and every answer is the empty default.
    js_proxy* proxy = js_get_or_create_proxy<TableView>(cx, table);
    if (!proxy) return false;
    // Rooted because loading the cells runs script, which may collect garbage before the object is
    // returned.
    JS::RootedObject tableObject(cx, proxy->script_object.get());
    tessera::Dictionary* user = tessera::Dictionary::create();
    user->setObject(forwarder, kDataSourceKey);
    table->setUserObject(user);
    if (!table->initWithViewSize(size, container)) {
        JS_ReportErrorUTF8(cx, "TableView could not be initialised");
        return false;
    }
    table->reloadData();
    // An exception still pending from the data source fails create, since a native must not report
    // success with an error pending.
    if (JS_IsExceptionPending(cx)) return false;
    args.rval().setObject(*tableObject);
    return true;
}

bool defineMember(JSContext* cx, JSObject* proto, const char* name, JSNative native, unsigned length) {
    // A class with no prototype is skipped without an error.
    if (!proto) return false;
    JS::RootedObject object(cx, proto);
    // Read-only and permanent, so scripts can neither replace nor delete the member. The length is
    // just the function's length property; the natives check their argument counts themselves.
    return JS_DefineFunction(cx, object, name, native, length, JSPROP_READONLY | JSPROP_PERMANENT) != nullptr;
}

}  // namespace

// Extends prototypes that already exist, so it must run after the extension classes are
// registered.
void register_extension_manual(JSContext* cx, JS::HandleObject global) {
    defineMember(
        cx, jsb::prototype<ScrollView>(), "setDelegate",
        jsb::native<setUserObjectDelegate<ScrollView, JSB_ScrollViewDelegate, "js_tessera_CCScrollView_setDelegate">>,
        1);
    // Hides the scroll view's setDelegate, which a table would otherwise inherit and which would
    // overwrite the user dictionary.
    defineMember(cx, jsb::prototype<TableView>(), "setDelegate", jsb::native<tableViewSetDelegate>, 1);
    defineMember(cx, jsb::prototype<TableView>(), "setDataSource", jsb::native<tableViewSetDataSource>, 1);
    defineMember(cx, jsb::prototype<EditBox>(), "setDelegate",
                 jsb::native<setUserObjectDelegate<EditBox, JSB_EditBoxDelegate, "js_tessera_CCEditBox_setDelegate">>,
                 1);

    JS::RootedObject ns(cx, jsb::namespace_object(cx, global, "cc"));
    if (!ns) return;
    JS::RootedValue tableClass(cx);
    if (!JS_GetProperty(cx, ns, "TableView", &tableClass) || !tableClass.isObject()) {
        // Covers both a failed lookup and a value that is not an object, so that no exception is
        // left for whatever runs next.
        JS_ClearPendingException(cx);
        return;
    }
    // Goes on the class object and not on the prototype, as create is called without an instance.
    // The length of 3 counts the optional container.
    defineMember(cx, &tableClass.toObject(), "create", jsb::native<tableViewCreate>, 3);
}
