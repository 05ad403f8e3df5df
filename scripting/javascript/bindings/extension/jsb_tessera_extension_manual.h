#pragma once
// Script objects as the delegates and data sources of scroll views, table views and edit boxes:
// the forwarding objects that call a script object's functions of fixed names, and the
// registration that gives the script classes setDelegate, setDataSource and cc.TableView.create.
#include <jsapi.h>

#include <optional>
#include <string>

#include "extensions/GUI/editbox/EditBox.h"
#include "extensions/GUI/scrollview/ScrollView.h"
#include "extensions/GUI/scrollview/TableView.h"
#include "os/foundation/Registration.h"
#include "tessera/base/Object.h"

// The script object a forwarder calls. The script object of a native is found again through that
// native's pair, which keeps it alive as long as the native lives; any other object is rooted here
// until the forwarder goes or the VM does.
class JSB_ScriptTarget {
public:
    void set(JSContext* cx, JS::HandleObject object);
    // Null once the object is gone (its native destroyed, or the VM torn down).
    JSObject* get() const;
    bool isRooted() const { return _rooted.has_value(); }

private:
    void* _pairKey = nullptr;
    std::optional<JS::PersistentRootedObject> _rooted;
    os::Registration _teardown;
};

// The base of the four forwarders: an engine object (held by the view's user object) with its target.
class JSB_Forwarder : public tessera::Object {
public:
    void setJSDelegate(JSContext* cx, JS::HandleObject object) { _target.set(cx, object); }
    const JSB_ScriptTarget& target() const { return _target; }

protected:
    JSB_ScriptTarget _target;
};

class JSB_ScrollViewDelegate : public JSB_Forwarder, public tessera::extension::ScrollViewDelegate {
public:
    void scrollViewDidScroll(tessera::extension::ScrollView* view) override;
    void scrollViewDidZoom(tessera::extension::ScrollView* view) override;
};

class JSB_TableViewDelegate : public JSB_Forwarder, public tessera::extension::TableViewDelegate {
public:
    void scrollViewDidScroll(tessera::extension::ScrollView* view) override;
    void scrollViewDidZoom(tessera::extension::ScrollView* view) override;
    void tableCellTouched(tessera::extension::TableView* table, tessera::extension::TableViewCell* cell) override;
    void tableCellHighlight(tessera::extension::TableView* table, tessera::extension::TableViewCell* cell) override;
    void tableCellUnhighlight(tessera::extension::TableView* table, tessera::extension::TableViewCell* cell) override;
    void tableCellWillRecycle(tessera::extension::TableView* table, tessera::extension::TableViewCell* cell) override;
};

class JSB_EditBoxDelegate : public JSB_Forwarder, public tessera::extension::EditBoxDelegate {
public:
    void editBoxEditingDidBegin(tessera::extension::EditBox* box) override;
    void editBoxEditingDidEnd(tessera::extension::EditBox* box) override;
    void editBoxTextChanged(tessera::extension::EditBox* box, const std::string& text) override;
    void editBoxReturn(tessera::extension::EditBox* box) override;
};

class JSB_TableViewDataSource : public JSB_Forwarder, public tessera::extension::TableViewDataSource {
public:
    void setTableViewDataSource(JSContext* cx, JS::HandleObject object) { setJSDelegate(cx, object); }
    tessera::Size tableCellSizeForIndex(tessera::extension::TableView* table, unsigned int idx) override;
    tessera::Size cellSizeForTable(tessera::extension::TableView* table) override;
    tessera::extension::TableViewCell* tableCellAtIndex(tessera::extension::TableView* table,
                                                        unsigned int idx) override;
    unsigned int numberOfCellsInTableView(tessera::extension::TableView* table) override;
};

// The registration of the natives above: setDelegate of ScrollView, TableView and EditBox,
// setDataSource of TableView, and cc.TableView.create. Runs after the extension classes.
void register_extension_manual(JSContext* cx, JS::HandleObject global);
